/*
 * Lists the settings with their values side by side and lets the user search and edit them. Build
 * runs one query that turns the stored values into a column for each scope, and ValueColumn
 * decides how a value reads in the grid. ActEditExecute hands the current row to the dialog and,
 * only after a stored change, marks the activity's output, tells the subscribers and rereads the
 * list.
 */
#include "admin/forms/settings_list.h"

#include "admin/forms/setting_dialog.h"
#include "admin/logic/configuration_hooks.h"
#include "core/activities/flow.h"
#include "core/app_context.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"
#include "data/settings/kfg.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/layout.h"
#include "platform/ui/markup.h"

using namespace ui;

namespace {

// A blank value stays blank, even for a secret setting, so the user sees whether one has been set.
// The mask has a fixed length and does not show that of the value.
Col ValueColumn(const QString& field, const QString& title)
{
    return Col{field, 14, title}.Text([field](const DataRow& row) -> QString {
        if (row[field].IsBlank())
            return {};
        if (IsSecretSetting(row["klucz"].AsString()))
            return "••••••";
        // A value from a short list reads as its name.
        const QString value = row[field].AsString();
        // Only a dictionary without a first parameter is looked up. When it gives no names, or the
        // value is not among them, the raw value is shown.
        if (!row["slownik"].IsBlank() && row["slow_par1"].IsBlank())
            if (const auto names = Slu().GetDict(row["slownik"].AsString()).AllNames(); names && names->contains(value))
                return names->value(value);
        return value;
    });
}

} // namespace

void TfKonfiguracja::Build()
{
    SetCaption("Konfiguracja");
    // The aggregates return one row even where nothing matches, so a setting without values stays
    // in the list with empty columns. Each FILTER picks the value of one scope.
    Query(R"sql(
        SELECT p.*, p.sekcja_kfg || '.' || p.kod_par_kfg AS klucz, w.*
          FROM kfg_parametr p, LATERAL (
               SELECT max(wartosc) FILTER (WHERE r_obiektu = 'U' AND id_obiektu = :uzytkownik) AS wart_u,
                      max(wartosc) FILTER (WHERE r_obiektu = 'S' AND id_obiektu = :stacja) AS wart_s,
                      max(wartosc) FILTER (WHERE r_obiektu = 'X') AS wart_x
                 FROM kfg_wart_param
                WHERE (kod_systemu, sekcja_kfg, kod_par_kfg) = (p.kod_systemu, p.sekcja_kfg, upper(p.kod_par_kfg))) w
         ORDER BY p.nazwa)sql");
    dsetMain.SetParam("uzytkownik", AppCtxGeneral().GetUserId()).SetParam("stacja", AppCtxGeneral().GetStationId());

    Elements checks;
    for (const ConfigurationCheck& check : ConfigurationChecks())
        checks.push_back(Button{check.caption, check.run}.Icon("network-connect"));
    // The spacer is always added, so a size of 1 means that there are no checks, and the row of
    // buttons is left out below.
    checks.push_back(Spacer{});

    Grid settings{
        {"nazwa", 60, "Ustawienie"},         ValueColumn("wart_u", "Użytkownik"),  ValueColumn("wart_s", "Stanowisko"),
        ValueColumn("wart_x", "Instalacja"), ValueColumn("def_wart", "Domyślnie"),
    };
    SetContent(Column{
        settings.Proportional().WhenEmpty("Nie znaleziono ustawienia.").OnActivate(ActEdit),
        Group{"Opis", Label{[this] { return Explanation(); }}.Wrapped().Height(3)},
        checks.size() > 1 ? Element(Row(checks)) : Element(),
    });
}

QString TfKonfiguracja::Explanation() const
{
    return Markup("<B>%1</B><BR>%2<BR>%3", Field("nazwa").AsString(), Field("klucz").AsString(),
                  Field("opis").AsString());
}

void TfKonfiguracja::SearchRow(const QString& text)
{
    // The words may stand in any order and be spread over name, key and description. Text without
    // words keeps every row, as all_of is true for an empty list.
    dsetMain.SetFilter([words = text.split(u' ', Qt::SkipEmptyParts)](const DataRow& row) {
        const QString about = row["nazwa"].AsString() + ' ' + row["klucz"].AsString() + ' ' + row["opis"].AsString();
        return std::all_of(words.begin(), words.end(),
                           [&](const QString& word) { return about.contains(word, Qt::CaseInsensitive); });
    });
    dsetMain.First();
}

void TfKonfiguracja::ActEditExecute()
{
    if (TfUstawienie(dsetMain.CurrentRow()).ShowModal(Backdrop::Grayed) != ModalResult::Ok)
        return;
    if (TBryRunningActivity* activity = Flow().ActivityOf(*this))
        activity->output = {"konfig", true};
    // Subscribers are told before the list is read again, so what they change in the settings
    // shows in it too.
    ConfigurationSaved()();
    RefreshData();
}
