/*
 * Shows a patient's results as a list, with the description and attachments of the chosen one, and
 * prints it. A kind calls BuildResults with its query and grid; the attachments are linked to the
 * list's id_wyniku, and the strip is reloaded when they open or close. The print action and the
 * button's menu both end in PrintFormat, the first with the format that ApplySettings read. Coming
 * to a row with a notification marks it as read.
 */
#include "office/forms/records/results/result_tab.h"

#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "office/logic/result_notifications.h"
#include "platform/ui/grid/grid.h"
#include "templates/logic/print_templates.h"

using namespace ui;

namespace {

// The ids are the positions of the codes in ApplySettings and the numbers PrintFormat takes, so
// the three must be changed together.
const std::vector<TouchButton::Item> kPrintItems{
    {.id = 0, .name = "Format A4"},
    {.id = 1, .name = "Format A5"},
    {.id = 2, .name = "Format recepty"},
    {.id = 3, .name = "Szablony wydruku"},
};

} // namespace

bool IsNotified(const DataRow& row)
{
    return row["czy_powiadomienie"].AsBool();
}

// A default of -1, meaning none known, prints as item 0, A4.
TfDaneMedWynikiBadanBase::TfDaneMedWynikiBadanBase()
    : ActPrint(AddAction("Drukuj", [this] { PrintFormat(defaultFormat_ < 0 ? 0 : defaultFormat_); })),
      actOtworzZalacznik(AddAction("Otwórz załącznik", [this] { strip_.OpenCurrent(); })),
      actZapiszZalacznik(AddAction("Zapisz załącznik", [this] { strip_.SaveCurrent(); }))
{
    const auto hasAttachments = [this] { return attachments_.Active() && !attachments_.IsEmpty(); };
    // The conditions look at printable_ each time they are asked, so a kind can still clear it in
    // its Build, after this constructor has run.
    ActPrint.Hint("Drukuj...").Icon("document-print").EnabledWhen([this] { return HasRow() && printable_; });
    ActPrint.VisibleWhen([this] { return printable_; });
    actOtworzZalacznik.Icon("document-open").EnabledWhen(hasAttachments);
    actZapiszZalacznik.Icon("document-save-as").EnabledWhen(hasAttachments);
    ActNew.Hint("Dodaj wynik...");
    ActShow.Hint("Edytuj wynik");
    ActDelete.Hint("Usuń wynik");
}

void TfDaneMedWynikiBadanBase::BuildResults(const QString& sql, const Element& grid)
{
    FormQuery list = Query(sql);
    list.Link("idpac", Key{0}).Id("id_wyniku");
    // Bound only when the query names it, since not every kind filters by the cell in key 2.
    if (sql.contains(":idkjos"))
        list.Link("idkjos", Key{2});
    // Only the pictures' content is read, for their thumbnails; the rest comes when it is opened.
    Query(attachments_, R"sql(
        SELECT data_wpisu, id_zalacznika, nazwa, opis, rodzaj, sciezka,
               CASE WHEN rodzaj IN ('JPG', 'JPEG', 'GIF', 'PNG', 'TIF', 'TIFF', 'BMP') AND COALESCE(sciezka, '') = ''
                    THEN zawartosc END AS zawartosc
          FROM wyniki_zalaczniki
         WHERE id_wyniku = :id
         ORDER BY data_wpisu DESC, upper(nazwa))sql")
        .Link("id", "id_wyniku");
    attachments_.afterOpen = [this] { strip_.Load(); };
    // Closing reloads the strip too, so that it does not go on showing pictures of a dataset that
    // is no longer open.
    attachments_.afterClose = [this] { strip_.Load(); };
    // This only rereads the list. A kind whose records need deleting in their own way sets its
    // handler after calling BuildResults, or this one would replace it.
    datamgrMain.onDeleteData = [this] { RefreshData(); };

    const Element attachmentsPart = Column{
        Label{"Załączniki"}.Bold(),
        Row{
            strip_.View(),
            Column{Button{actOtworzZalacznik}.IconOnly(), Button{actZapiszZalacznik}.IconOnly(), Spacer{}},
            Memo{"opis"}.Source(attachments_.source).ReadOnly().Lines(5).Stretch(),
        },
    };
    SetContent(Split{
        Row{Split{grid, Memo{"opis"}.ReadOnly().Lines(6)}.Vertical().Stretch(),
            ListButtons({PrintButton()})}
            .Stretch(3),
        attachmentsPart,
    }
                   .Vertical());
}

Element TfDaneMedWynikiBadanBase::PrintButton()
{
    return TouchButton{"", kPrintItems, [this](const TouchButton::Item& item) { PrintFormat(item.id); }}
        .Icon("document-print")
        .Split([this] { ActPrint.Execute(); })
        .Hint("Drukuj...")
        .EnabledWhen([this] { return ActPrint.enabled; })
        .VisibleWhen([this] { return printable_; })
        .As(printButton_)
        .With([this](TtvTouchComboGlowButton& button) {
            // The default is marked here and in ApplySettings, so it shows whichever comes first,
            // the button or the settings.
            for (TouchButton::Item& item : button.items)
                item.isDefault = item.id == defaultFormat_;
        });
}

void TfDaneMedWynikiBadanBase::ApplySettings()
{
    const QString format = ReadSetting("ORGANIZACJA." + GetPrintFormatKey(), "USX", "A4");
    const QStringList formats{"A4", "A5", "REC", "SZAB"};
    // "REC" gives 2; a code not in the list gives -1, which marks no item.
    defaultFormat_ = static_cast<int>(formats.indexOf(format));
    if (printButton_)
        for (TouchButton::Item& item : printButton_->items)
            item.isDefault = item.id == defaultFormat_;
}

void TfDaneMedWynikiBadanBase::PrintFormat(int item)
{
    if (!HasRow())
        return;
    if (item == 3) {
        // A setting that is not a number becomes 0 through toInt.
        const int view = ReadSetting("ORGANIZACJA." + GetTemplateViewKey(), "USX", "0").toInt();
        TPF_WykPis::PrintTemplateForView(QString::number(view), {Field("id_wyniku").Value()});
        return;
    }
    // A kind without a printout in this format returns null, and nothing happens.
    if (const auto report = CreateResultReport(item, Field("id_wyniku").AsInt()))
        report->Execute();
}

void TfDaneMedWynikiBadanBase::dsMainDataChange(::Field* field)
{
    TfDaneMedListaBase::dsMainDataChange(field);
    // A call that names a field concerns one value, not a newly chosen row, so it does not count
    // as seeing the result.
    if (field || !HasRow() || !Field("czy_powiadomienie").AsBool())
        return;
    const int result = Field("id_wyniku").AsInt();
    // insert tells whether the id is new to the set, so coming back to the same result does not
    // mark it twice. The set is needed because the row's own flag is not changed here.
    if (markedRead_.insert(result).second)
        TPowiadomienieWyniku::MarkRead(result);
}
