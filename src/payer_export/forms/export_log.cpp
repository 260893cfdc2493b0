/*
 * Shows the register of exports with filters, a coloured grid and the full error text of the
 * current row. Build sets up the query, filters and columns; IntActInitiateExecute chooses the
 * order and loads the first list. Each time the filter is applied, qbldrMainApply adds a condition
 * that depends on the dates. The folder action works apart from the list and uses only the export
 * settings.
 */
#include "payer_export/forms/export_log.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "payer_export/logic/pipeline/export_settings.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/outside/desktop.h"

#include <QDir>

using namespace ui;

void TfRN_EksportyLog::Build()
{
    SetCaption("Eksporty");
    // Both markers are SQL comments, so the statement is valid with nothing put in their place,
    // and WHERE 1 = 1 lets conditions follow with AND.
    Query(R"sql(SELECT * FROM ps_eksporty WHERE 1 = 1 --WHERE_COND
                 --ORDER_PHRASE)sql");
    Selects({"ps_eksporty/nr_eksportu"});
    // The end date is inclusive: 31 March becomes "before 1 April", so exports made late on that
    // day are still found.
    SetFilter(Fields{
        {"Kolejność:", Choice{"ORDER_EXPR", {{"wg Nr eksportu", "nr_eksportu desc"},
                                             {"wg Daty eksportu", "komunikat_data desc"}}}},
        {"Zakończone od:", Date{"dt_od"}.Where("komunikat_data >= CAST('#dt_od#' AS date)")},
        {"do", Date{"dt_do"}.Where("komunikat_data < CAST('#dt_do#' AS date) + 1")},
        {"Typ eksportu:", Combo{"komunikat_typ__EQ", "QOLT&EKSPORT_RODZ"}},
        {"Status:", Combo{"status__EQ", "QOLT&EKSPORT_STATUS"}},
        {"Status potwierdzenia:", Combo{"potw_status__EQ", "QOLT&EKSPORT_STATUS_POT"}},
        {"Użytkownik eksportujący:", Lookup{"oper_eksp__EQ", "QOLT&UZYTK"}},
        {"Użytkownik potwierdzający:", Lookup{"oper_potw__EQ", "QOLT&UZYTK"}},
        {"Numer umowy:", Lookup{"umowa_nr__EQ", "QOLT&PS_UMOWY"}.Params(QString::number(AppCtxGeneral().GetWorkYear()))},
        {"Miesiąc:", Combo{"miesiac__EQ", "QOLT&MIESIACE"}},
        {"Rok:", Number{"umowa_rok__EQ"}.Width(6)},
    });

    Grid log{
        Col{"nr_eksportu", 8, "Id eksportu"}.Align(Qt::AlignLeft),
        {"status", 10, "Status eksportu", "QOLT&EKSPORT_STATUS"},
        {"komunikat_typ", 14, "Typ komunikatu", "QOLT&EKSPORT_RODZ"},
        {"komunikat_wersja", 8, "Wersja komunikatu"},
        {"komunikat_data", 16, "Data komunikatu"},
        {"miesiac", 7, "Miesiąc eksportu"},
        {"oper_eksp", 14, "Użytkownik eksportujący", "QOLT&UZYTK"},
        {"kod_bledu", 8, "Kod błędu"},
        {"opis_bledu", 30, "Opis błędu"},
        {"potw_status", 10, "Status potwierdzenia", "QOLT&EKSPORT_STATUS_POT"},
        {"potw_dt_gen", 16, "Generacja potwierdzenia"},
        {"potw_dt_imp", 16, "Data potwierdzenia"},
        {"oper_potw", 14, "Użytkownik importujący", "QOLT&UZYTK"},
        {"nazwa_pliku", 30, "Nazwa pliku"},
        {"umowa_rok", 6, "Rok"},
        {"umowa_nr", 14, "Numer umowy"},
    };
    // Rows with status "B" are red; an invalid QColor leaves the others in the usual colour. The
    // label below repeats the error wrapped, as the column may be too narrow, and escapes it so
    // that characters such as < appear as text.
    SetContent(Column{
        log.Style([](const DataRow& row) {
               return CellStyle{.text = row["status"] == "B" ? QColor(Qt::red) : QColor()};
           })
            .WhenEmpty("Brak eksportów.")
            .Stretch(),
        Group{"Opis błędu",
              Label{[this] { return Field("opis_bledu").AsString().toHtmlEscaped(); }}.Wrapped().Height(3)},
    });
    AddAction("Folder eksportów", [this] { OpenExportFolder(); })
        .Tag(export_log_tag::kExportFolder)
        .Icon("folder-open");
}

void TfRN_EksportyLog::IntActInitiateExecute()
{
    // Highest export number first. The order must be set before ApplyFilter, which loads the list.
    Filter("ORDER_EXPR") = "nr_eksportu desc";
    ApplyFilter();
}

void TfRN_EksportyLog::qbldrMainApply()
{
    // Without a date only the exports that have one are shown.
    const bool dated = !qbldrMain["dt_od"].IsBlank() || !qbldrMain["dt_do"].IsBlank();
    // Either date is enough to drop the condition, since a comparison with a null komunikat_data
    // already leaves such rows out. It must be added before the base class applies the filter.
    qbldrMain.AddField("bez_dat_EXPR") = dated ? QString() : QString("komunikat_data IS NOT NULL");
    TfBFDSetsBrw::qbldrMainApply();
}

void TfRN_EksportyLog::OpenExportFolder()
{
    const QString folder = kExportFolder();
    // An empty path needs its own test: QDir takes it for the current directory, which would pass
    // the check for existence below.
    if (folder.isEmpty())
        return TMessageBox::Error("Nie podano ścieżki do folderu eksportu");
    if (!QDir(folder).exists())
        return TMessageBox::Error("Niepoprawna ścieżka do folderu eksportu");
    Outside<Desktop>::Get().Open(QUrl::fromLocalFile(folder));
}
