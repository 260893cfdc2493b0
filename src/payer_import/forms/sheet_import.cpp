/*
 * Builds the import window and runs one import at a time. The chosen path and the two check boxes
 * become a list of files and a set of options, and ImportFiles gets callbacks for report lines and
 * for the cancel flag. The run is synchronous, so the window can react during it because
 * AddReportLine handles pending events. Meanwhile running_ disables the controls that would start
 * a second run, and cancelled_ carries the click on the cancel button back to the import. Build
 * must have created the controls before the handlers use them.
 */
#include "payer_import/forms/sheet_import.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/check_box.h"
#include "forms/controls/words.h"
#include "forms/reports/run_report.h"
#include "payer_import/logic/spreadsheet_rows.h"
#include "platform/ui/outside/desktop.h"
#include "platform/ui/report_pane.h"
#include "platform/values/scoped.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

using namespace ui;

void TfRN_ImportKamsoftXLS::Build()
{
    SetCaption("Import pacjentów i deklaracji z plików XLS (format Kamsoft)");
    const auto idle = [this] { return !running_; };
    Action& importing =
        AddAction("Importuj", [this] { ActImportExecuteExecute(); }).Icon("document-import").EnabledWhen(idle);
    Action& cancel =
        AddAction("Anuluj import", [this] { ActCancelImportExecute(); }).Icon("process-stop").EnabledWhen([this] {
            return running_;
        });
    Action& save =
        AddAction("Zapisz raport", [this] { ActSaveReportExecute(); }).Icon("document-save").EnabledWhen([this] {
            // Nothing can be saved while lines are still being added, or when there are none.
            return !running_ && !Report().isEmpty();
        });
    SetContent(Column{
        Form{{"Ścieżka pliku importu:",
              Row{Text{}.As(edPlik).Stretch(), Button{"...", [this] { ActImportOpenFileExecute(); }}
                                                   .Icon("document-open")
                                                   .IconOnly()
                                                   .Hint("Wybierz plik")
                                                   .EnabledWhen(idle)}}},
        Row{Check{"Importuj dane z pozostałych plików XLS"}.As(cbImportujInnePliki).EnabledWhen(idle),
            Check{"Importuj tylko dane pacjentów"}.As(cbImportujTylkoPacjentow).EnabledWhen(idle), Spacer{}},
        Row{Button{importing}, Button{cancel}, Button{save}, Spacer{}},
        Custom<ReportPane>(ReportPane::Wrapping::None).As(memRaport).Stretch(),
    });
    SetPreferredSize(760, 520);
}

QString TfRN_ImportKamsoftXLS::Report() const
{
    // A missing pane counts as an empty report, so the condition of the save button may be
    // evaluated before SetContent has created it.
    return memRaport ? memRaport->Text() : QString();
}

// Every line lets the window take its events, which is how "Anuluj import" is heard between rows.
void TfRN_ImportKamsoftXLS::AddReportLine(const QString& text, bool showBox, bool addLine)
{
    if (addLine)
        memRaport->AddLine(text);
    // The line goes into the report first, so it is already there while the box waits for the
    // user.
    if (showBox)
        TMessageBox::Info(text);
    UpdateWindows();
    QApplication::processEvents();
}

void TfRN_ImportKamsoftXLS::ActImportOpenFileExecute()
{
    if (const auto path = Outside<Desktop>::Get().ChooseFileToOpen(
            {.caption = "Plik do importu", .path = edPlik->text(), .filters = "Pliki XLS (*.xls)"}))
        edPlik->setText(*path);
}

void TfRN_ImportKamsoftXLS::ActImportExecuteExecute()
{
    // A path of nothing but spaces counts as empty.
    const QString path = edPlik->text().trimmed();
    if (path.isEmpty()) {
        edPlik->setFocus();
        TMessageBox::Info("Brak nazwy pliku do zaimportowania");
        return;
    }
    if (!QFileInfo(path).isFile()) {
        TMessageBox::Info("Plik o podanej nazwie nie istnieje");
        return;
    }
    if (!TMessageBox::Question("Wykonać import danych z plików XLS?"))
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared before finish and therefore destroyed after it: the state is reset first, then the
    // cursor is restored.
    const Finally restoreCursor(QGuiApplication::restoreOverrideCursor);
    memRaport->clear();
    running_ = true;
    cancelled_ = false;
    UpdateState();
    // Runs on a normal end and also when an exception leaves the handler, so the window can't stay
    // locked.
    const Finally finish([this] {
        running_ = false;
        cancelled_ = false;
        UpdateState();
    });
    const QStringList files = TPF_Komunikacja_ImportXLS::FilesOfRun(path, cbImportujInnePliki->isChecked());
    // The cancel callback reads the member when it is called, so a click handled inside
    // AddReportLine is seen at the next query.
    const TPF_Komunikacja_ImportXLS::RunOptions options{
        .onlyPatients = cbImportujTylkoPacjentow->isChecked(),
        .line = [this](const QString& line) { AddReportLine(line, false, true); },
        .cancelled = [this] { return cancelled_; }};
    bool succeeded = false;
    try {
        succeeded = TPF_Komunikacja_ImportXLS::ImportFiles(files, options);
    } catch (const std::exception&) {
        // The user is told first; the same exception then goes on to the caller, and finish resets
        // the state on the way.
        AddReportLine("Podczas importu danych z plików wystąpiły błędy", true, true);
        throw;
    }
    AddReportLine(succeeded ? "Import danych z plików zakończony" : "Podczas importu danych z plików wystąpiły błędy",
                  true, true);
}

void TfRN_ImportKamsoftXLS::ActSaveReportExecute()
{
    SaveRunReport({.offered = "ImportXLSRaport.txt",
                   .filters = "Pliki raportu (*.txt)",
                   .text = Report(),
                   .replaceQuestion = kReplaceSheetReportQuestion,
                   .failureIsError = true});
}
