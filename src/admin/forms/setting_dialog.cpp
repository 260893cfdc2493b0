/*
 * Edits one setting in a modal window, with an editor for each scope that its row allows. Build
 * lays out the rows, and each editor starts from the value that Stored reads and is registered in
 * editors_ under its scope. Save walks that map, compares each editor with the same stored value
 * and writes the differences in one transaction.
 */
#include "admin/forms/setting_dialog.h"

#include "core/rights.h"
#include "data/db.h"
#include "data/settings/kfg.h"
#include "data/settings/secret_setting.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/leaving.h"
#include "platform/ui/markup.h"

using namespace ui;

namespace {

constexpr int kEditorWidth = 45;
// The order is that of the form's rows, and so the order of precedence that the label in Build
// tells the user.
constexpr std::pair<char16_t, const char*> kScopes[] = {
    {u'U', "Dla użytkownika:"},
    {u'S', "Dla stanowiska:"},
    {u'X', "Dla instalacji:"},
};

} // namespace

void TfUstawienie::Build()
{
    SetCaption("Ustawienie");
    std::vector<FormLine> values;
    // r_obiektow holds the letters of the allowed scopes: "UX" gives a row for the user and one
    // for the installation, and none for the station.
    for (const auto& [scope, caption] : kScopes)
        if (setting_["r_obiektow"].AsString().contains(scope))
            values.push_back({caption, Editor(scope)});

    const QString description = setting_["opis"].AsString();
    SetContent(Column{
        Label{EscapeMarkup(setting_["nazwa"].AsString())}.Bold().Wrapped(),
        description.isEmpty() ? Element() : Label{EscapeMarkup(description)}.Wrapped(),
        Form(values),
        Label{"Obowiązuje pierwsza od góry podana wartość, a bez niej domyślna."}.Muted(),
        setting_["restart"].AsBool() ? Label{"Zmiana zadziała po ponownym zalogowaniu."}.Warning() : Element(),
    });
    SetButtons(Row{
        Spacer{},
        Button{AddAction("Zatwierdź", [this] { Save(); }).Shortcut("F9")}.Default(),
        Button{"Anuluj", ModalResult::Cancel},
    });
}

Element TfUstawienie::Editor(QChar scope)
{
    // Takes any kind of editor, so the dictionary list and the plain text share the start value,
    // the registration in editors_ and the rule that the installation's value needs the
    // ConfigureSystem right.
    const auto finished = [&](auto word) -> Element {
        return word.Initial(Stored(scope)).As(editors_[scope]).Width(kEditorWidth).ReadOnlyWhen([scope] {
            return scope == u'X' && !Rights().HasRight(Right::ConfigureSystem);
        });
    };
    const auto text = [this](const char* column) { return setting_[column].AsString(); };
    if (!text("slownik").isEmpty())
        return finished(
            Combo{{}, text("slownik")}.Params(text("slow_par1"), text("slow_par2"), text("slow_par3")).AllowEmpty());
    return finished(IsSecretSetting(text("klucz")) ? Text{}.Password() : Text{});
}

QString TfUstawienie::Stored(QChar scope) const
{
    return setting_[QString("wart_") + scope].AsString();
}

void TfUstawienie::Save()
{
    // F9 can fire while the user is still typing, so the focused editor is left first and its text
    // counts in the comparison below.
    LeaveFocusedEditor();
    bool changed = false;
    db::InTransaction([&] {
        for (const auto& [scope, editor] : editors_) {
            // Scopes whose text is as stored are skipped, so an untouched value is not written
            // again.
            if (editor->Value().AsString() != Stored(scope)) {
                const QString key = setting_["klucz"].AsString();
                WriteSetting(key, scope,
                             IsEncipheredSetting(key) ? Variant(EncipherSetting(key, editor->Value().AsString()))
                                                      : editor->Value());
                changed = true;
            }
        }
    });
    Close(changed ? ModalResult::Ok : ModalResult::Cancel);
}
