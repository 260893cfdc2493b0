/*
 * Shows the imports in a filtered grid, with the error description of the current row beneath it.
 * Build sets up the query, the filter fields and the columns, and IntActInitiateExecute then
 * chooses an order and applies the filter for the first time. Before the base class applies a
 * filter, qbldrMainApply adds the condition on imports without a date.
 */
#include "payer_import/forms/import_log.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/outside/desktop.h"

#include <QDir>
#include <QRegularExpression>

using namespace ui;

namespace {

/// A number that the sender left at zero, as a message that answers no export does: nothing to show.
Col NumberOrNothing(const QString& field, int width, const QString& title)
{
    // The field name is captured by value because the column calls this after the function has
    // returned. Text with a digit from 1 to 9 is shown unchanged, so "105" stays, while "0" and
    // "000" become empty.
    return Col{field, width, title}.Right().Text([field](const DataRow& row) {
        static const QRegularExpression nonZero("[1-9]");
        const QString text = row[field].AsString();
        return text.contains(nonZero) ? text : QString();
    });
}

} // namespace

void TfRN_ImportyLog::Build()
{
    SetCaption("Importy");
    // The left join keeps imports that match no export; their export columns are null. The two
    // markers are SQL comments, so the statement is valid even where nothing is put in their
    // place.
    Query(R"sql(
        SELECT i.*, e.miesiac, e.komunikat_data, e.umowa_nr, e.umowa_rok
          FROM ps_importy_log i LEFT JOIN ps_eksporty e ON e.nr_eksportu = i.nr_generacji_odb
         WHERE 1 = 1 --WHERE_COND
         --ORDER_PHRASE)sql");
    Selects({"ps_importy_log/id_importu"});
    // The end date is inclusive: the 31st becomes "before the 1st of the next month", so imports
    // at any hour of the 31st match. A condition on an e. column drops the imports without an
    // export, since null equals nothing.
    SetFilter(Fields{
        {"Kolejność:", Choice{"ORDER_EXPR",
                              {{"wg Id importu", "id_importu DESC"},
                               {"wg Daty importu", "data_importu DESC"},
                               {"wg Typu komunikatu", "komunikat_typ"}}}},
        {"Zakończone od:", Date{"dt_od"}.Where("data_importu >= CAST('#dt_od#' AS date)")},
        {"do", Date{"dt_do"}.Where("data_importu < CAST('#dt_do#' AS date) + 1")},
        {"Typ komunikatu:", Combo{"i.komunikat_typ__EQ", "QOLT&IMPORT_RODZ"}},
        {"Status:", Combo{"status_importu__EQ", "QOLT&IMPORT_STATUS"}},
        {"Numer umowy eksportu:", Lookup{"e.umowa_nr__EQ", "QOLT&PS_UMOWY"}},
        {"Miesiąc eksportu:", Combo{"e.miesiac__EQ", "QOLT&MIESIACE"}},
        {"Rok eksportu:", Number{"e.umowa_rok__EQ"}.Width(6)},
    });

    Grid log{
        Col{"id_importu", 8, "Id importu"}.Align(Qt::AlignLeft),
        {"miesiac", 7, "Miesiąc"},
        {"komunikat_data", 16, "Data eksportu"},
        NumberOrNothing("nr_generacji_odb", 9, "Id eksportu"),
        {"data_importu", 16, "Data importu"},
        {"komunikat_typ", 10, "Typ komunikatu", "QOLT&IMPORT_RODZ"},
        {"komunikat_wersja", 8, "Wersja komunikatu"},
        {"status_importu", 10, "Status importu", "QOLT&IMPORT_STATUS"},
        NumberOrNothing("nr_generacji", 9, "Numer generacji"),
        {"czas_generacji", 16, "Czas generacji"},
        {"blad_kod", 8, "Kod błędu"},
        {"kod_swiadcz", 12, "Kod świadczeniodawcy"},
        {"kod_modulu", 10, "Kod modułu"},
        {"wersja_modulu", 10, "Wersja modułu"},
        {"oddzial_nfz", 4, "Oddział NFZ"},
        {"umowa_nr", 14, "Numer umowy eskportu"},
        {"umowa_rok", 6, "Rok eksportu"},
    };
    // A row with an error code is drawn in red; the empty colour sets none. The error description
    // is escaped because the label would otherwise read its characters as markup.
    SetContent(Column{
        log.Style([](const DataRow& row) {
               return CellStyle{.text = row["blad_kod"].IsNull() ? QColor() : QColor(Qt::red)};
           })
            .WhenEmpty("Brak importów.")
            .Stretch(),
        Group{"Opis błędu",
              Label{[this] { return Field("blad_opis").AsString().toHtmlEscaped(); }}.Wrapped().Height(3)},
    });
    AddAction("Folder importów", [this] { OpenAttachmentFolder(); })
        .Tag(import_log_tag::kImportFolder)
        .Icon("folder-open");
}

void TfRN_ImportyLog::IntActInitiateExecute()
{
    // The value has to be one of those listed in the order choice of Build.
    Filter("ORDER_EXPR") = "id_importu DESC";
    ApplyFilter();
}

void TfRN_ImportyLog::qbldrMainApply()
{
    // Without a date only the imports that have one are shown.
    const bool dated = !qbldrMain["dt_od"].IsBlank() || !qbldrMain["dt_do"].IsBlank();
    // The field is set on each call, with an empty text when a date is given, so that the
    // condition of an earlier call does not linger. A date range already leaves out rows whose
    // data_importu is null. The base call follows because it has to see this field.
    qbldrMain.AddField("bez_dat_EXPR") = dated ? QString() : QString("data_importu IS NOT NULL");
    TfBFDSetsBrw::qbldrMainApply();
}

void TfRN_ImportyLog::OpenAttachmentFolder()
{
    const QString folder = ReadSetting("SYSTEM.NFZMAIL\\KATALOGZAL", "SX");
    if (folder.isEmpty())
        return TMessageBox::Error("Nie podano ścieżki do folderu importu");
    // A path that leads to a file fails this test too, so only an existing folder is opened.
    if (!QDir(folder).exists())
        return TMessageBox::Error("Niepoprawna ścieżka do folderu importu");
    // The conversion matters for paths such as "C:/x", where plain URL parsing would take the
    // drive letter for a scheme.
    Outside<Desktop>::Get().Open(QUrl::fromLocalFile(folder));
}
