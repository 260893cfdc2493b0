/*
 * Runs an import from an XLS workbook in a modal window and keeps a report of it. Import checks
 * the path, creates the importer for the kind and lets it write either to the given dataset or,
 * for a direct import, without one. It runs on the window's own thread: the importer's callbacks
 * add report lines or change the status and then process pending events, so clicks arrive in the
 * middle of an import. running_ marks that time and decides which buttons work and whether the
 * window may close.
 */
#include "commercial/forms/imports/workbook_import_dialog.h"

#include "commercial/logic/workbook_import/workbook_import.h"
#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "forms/reports/run_report.h"
#include "platform/files/workbook.h"
#include "platform/ui/outside/desktop.h"
#include "platform/ui/report_pane.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

using namespace ui;

namespace {

QString Stamp()
{
    return FormatDateTime(Now(), "dd-mm-yyyy hh:nn:ss");
}

} // namespace

// Nothing is checked here: a kind of 0, or a null target without `direct`, is refused when Import
// runs.
TfKomImportXLS::TfKomImportXLS(int kind, Dataset* target, bool direct) : kind_(kind), target_(target), direct_(direct)
{
}

TfKomImportXLS::~TfKomImportXLS() = default;

void TfKomImportXLS::Build()
{
    const QString title = komimport::KindTitle(kind_);
    SetCaption(title.isEmpty() ? QString("Import z plików XLS") : Format("Import %s z pliku XLS", title));
    SetContent(Column{
        Form{{"Ścieżka pliku importu:",
              Row{Text{}.As(path_).Stretch(), Button{"...", [this] { ChooseFile(); }}
                                                  .Icon("document-open")
                                                  .IconOnly()
                                                  .Hint("Wybierz plik")
                                                  .EnabledWhen([this] { return !running_; })}}},
        Custom<ReportPane>(ReportPane::Wrapping::None).As(report_).Stretch(),
        Label{[this] { return status_; }},
    });
    // Cancelling is possible during an import and the other buttons outside it. As events are
    // handled between rows, a second click on "Importuj" would otherwise start an import inside
    // the running one.
    SetButtons(Row{
        Button{"Importuj", [this] { Import(); }}.Icon("document-import").Default().EnabledWhen([this] {
            return !running_;
        }),
        Button{"Anuluj import", [this] { CancelImport(); }}.EnabledWhen([this] { return running_; }),
        Button{"Zapisz raport", [this] { SaveReport(); }}.Icon("document-save").EnabledWhen([this] {
            return !running_;
        }),
        Spacer{},
        Button{"Wyjście", ModalResult::Cancel}.EnabledWhen([this] { return !running_; }),
    });
    SetPreferredSize(720, 480);
}

bool TfKomImportXLS::FormCloseQuery(ModalResult)
{
    // Import is still on the stack while events are processed, and it goes on using the window's
    // members when they return.
    return !running_;
}

QString TfKomImportXLS::Report() const
{
    // Empty until Build has made the pane.
    return report_ ? report_->Text() : QString();
}

void TfKomImportXLS::ChooseFile()
{
    if (const auto path = Outside<Desktop>::Get().ChooseFileToOpen(
            {.caption = "Plik do importu", .path = path_->text(), .filters = "Pliki XLS (*.xls)"}))
        path_->setText(*path);
}

// Every line lets the window take its events, which is how "Anuluj import" is heard between rows.
void TfKomImportXLS::Log(const QString& line)
{
    report_->AddLine(line);
    UpdateWindows();
    QApplication::processEvents();
}

void TfKomImportXLS::CancelImport()
{
    // This is called from within the running import, by way of processEvents; the importer is told
    // to cancel, and Import ends when the importer returns.
    if (importer_)
        importer_->Cancel();
}

void TfKomImportXLS::Import()
{
    const QString path = path_->text().trimmed();
    // The checks up to the cursor change throw to the caller and leave the previous report and the
    // window's state untouched.
    if (kind_ == 0)
        throw Error("Nie zdefiniowano typu importu");
    if (path.isEmpty())
        throw Error("Brak nazwy pliku do zaimportowania");
    if (!QFileInfo(path).isFile()) {
        path_->setFocus();
        throw Error("Plik o podanej nazwie nie istnieje");
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Finally restoreCursor(QGuiApplication::restoreOverrideCursor);
    report_->clear();
    // Set before the first Log, which already processes events.
    running_ = true;
    bool succeeded = false;
    // Runs on each way out, including an exception that the catch below does not take. The failure
    // line is added here unless the import reached its end, so it follows the error's own message.
    const Finally finish([&] {
        importer_ = nullptr;
        if (!succeeded)
            report_->AddLine("\nPodczas importu danych z plików wystąpiły błędy");
        running_ = false;
        status_.clear();
        UpdateState();
    });
    Log(Format("[%s] Rozpoczęcie importu pliku: %s", Stamp(), QFileInfo(path).fileName()));
    try {
        Workbook workbook(path);
        const std::unique_ptr<komimport::TKomImportXLS> importer =
            komimport::CreateImporter(komimport::Kind(kind_), workbook,
                                      {.line = [this](const QString& line) { Log(line); },
                                       .status =
                                           [this](const QString& status) {
                                               // The status replaces the one before it, unlike a
                                               // line, which stays in the report.
                                               status_ = status;
                                               UpdateWindows();
                                               QApplication::processEvents();
                                           }});
        // From here an Error is caught below and written into the report, not thrown to the
        // caller.
        if (!importer)
            throw Error("Błędny typ importu");
        if (!target_ && !direct_)
            throw Error("Nie przekazano zbioru danych, do którego ma być wykonany import");
        importer_ = importer.get();
        // A workbook whose structure is refused never reaches Import. A false from either step
        // leaves `succeeded` unset, and the report then closes with the failure line. For a direct
        // import the target passed may be null.
        if (importer->VerifyStructure() && importer->Import(target_)) {
            Log({});
            Log(Format("[%s] Zakończenie importu pliku: %s", Stamp(), QFileInfo(path).fileName()));
            succeeded = true;
        }
    } catch (const Error& error) {
        Log(error.Message());
    }
}

void TfKomImportXLS::SaveReport()
{
    SaveRunReport({.offered = "Import_Komercja.txt",
                   .filters = "Pliki raportu (*.txt)",
                   .text = Report(),
                   .replaceQuestion = kReplaceSheetReportQuestion,
                   .failureIsError = true});
}
