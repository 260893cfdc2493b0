/*
 * Takes the import options from a form, checks them and loads one workbook, or all the .xls files
 * of its folder, inside a single database transaction. Import gathers the input and opens the
 * transaction, ImportFile handles one workbook and reports its counts, and Finish decides whether
 * anything is committed. The log is the state they share: its running, aborted, error and warning
 * flags steer the buttons, the closing of the window, the loop over files and the final decision.
 * Work runs on the interface's own thread and pumps events, so handlers can be entered while an
 * import is under way.
 */
#include "declarations/forms/schools/school_import.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "declarations/logic/declarations.h"
#include "dictionaries/controls/words.h"
#include "platform/files/workbook.h"
#include "platform/ui/markup.h"
#include "platform/ui/outside/desktop.h"
#include "platform/ui/report_pane.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

#include <optional>

using namespace ui;
using namespace TPF_Dekl_FunDod;

namespace {

QString Stamp()
{
    return FormatDateTime(Now(), "yyyy-mm-dd hh:nn:ss");
}

bool FacilityRequired()
{
    return IsFacilityValidated();
}

} // namespace

void TfImpDeklSzkolXLS::Build()
{
    SetCaption("Import deklaracji medycyny szkolnej z pliku XLS");
    // These conditions are evaluated long after Build has returned, so the later lambdas hold
    // their own copy of idle instead of a reference to this local.
    const auto idle = [this] { return !log_.Running(); };
    const auto declarations = [this, idle] { return idle() && Input("import_deklaracji").AsBool(); };
    const auto patients = [this, idle] { return idle() && Input("import_pacjentow").AsBool(); };
    Lookup facility{"placowka", "QOLT&JOS"};
    // Marks the field by the same test that Import uses for its refusal, so the form and the check
    // agree on when a facility is needed.
    if (FacilityRequired())
        facility.Required();
    SetContent(Column{
        Form{
            {"Numer instalacji:", Label{EscapeMarkup(OwnInstallation())}},
            {"Placówka:", facility.EnabledWhen(declarations)},
            {"Data podpisania deklaracji:", Date{"d_podpisania"}.Required().EnabledWhen(declarations)},
            {"Data wycofania deklaracji:", Date{"d_wycofania"}.Required().EnabledWhen(declarations)},
            {"Ścieżka do pliku XLS z danymi do importu:",
             Row{Text{"sciezka"}.Stretch().EnabledWhen(idle),
                 Button{"...", [this] { ChooseFile(); }}.EnabledWhen(idle)}},
            {"", Check{"importuj_inne", "Importuj też pozostałe pliki XLS znajdujące się w podanym katalogu"}.EnabledWhen(idle)},
            {"", Check{"import_pacjentow", "Import pacjentów"}.EnabledWhen(idle)},
            {"", Check{"uzupelnij_pacjentow", "Przy zgłaszaniu aktualizuj znalezionych pacjentów, przy aktualizacji "
                                              "dodaj brakujących pacjentów"}
                     .EnabledWhen(patients)},
            {"", Check{"adres_zamieszkania", "Przy zgłaszaniu i aktualizacji pacjentów ustaw adres zamieszkania taki "
                                             "jak zameldowania"}
                     .EnabledWhen(patients)},
            {"", Check{"import_deklaracji", "Import deklaracji"}.EnabledWhen(idle).OnChange([this] {
                 // With declarations switched off the signing date is emptied. Ticking the option
                 // again means entering the date anew, as Import refuses a blank one while
                 // declarations are on.
                 if (!Input("import_deklaracji").AsBool())
                     Input("d_podpisania").Clear();
             })},
            {"", Check{"uzupelnij_deklaracje", "Przy zgłaszaniu aktualizuj znalezione deklaracje, przy aktualizacji "
                                               "dodaj brakujące deklaracje"}
                     .EnabledWhen(declarations)},
            {"", Check{"wycofaj_dodaj", "Wycofaj i dodaj znalezione deklaracje zamiast akutalizacji"}.EnabledWhen(idle)},
            {"Status importu:", Label{[this] { return EscapeMarkup(status_); }}},
        }
            .Source(Inputs()),
        Fields{{"Raport importu:", Custom<ReportPane>().As(report_).Stretch()}},
        Custom<QProgressBar>().As(progress_),
    });
    // The idle condition matters beyond looks: the status callback pumps events during an import,
    // so without it a second F9 could start another import inside the first.
    AddAction("Zatwierdź", [this] { Import(); }).Shortcut("F9").EnabledWhen(idle);
    AddAction("Zapisz raport", [this] { log_.SaveReport(); }).Shortcut("Ctrl+S").EnabledWhen([this, idle] {
        return idle() && log_.HasEntries();
    });
    SetButtons(Row{Button{"Zapisz raport", [this] { log_.SaveReport(); }}.EnabledWhen([this, idle] {
                       return idle() && log_.HasEntries();
                   }),
                   Spacer{}, Button{"Zatwierdź", [this] { Import(); }}.Default().EnabledWhen(idle),
                   Button{"Anuluj", [this] { log_.Abort(); }}.EnabledWhen([this] { return log_.Running(); })});
    log_.SetLogComponent(report_);
    // Qt draws a bar with the range 0 to 0 as a busy indicator, so the resting state is 0 of 1, an
    // empty bar.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    // One step for each pupil's row of the file being read.
    log_.onPositionChange = [this] { progress_->setValue(std::min(log_.Position(), progress_->maximum())); };
}

// Starts with the fullest treatment of a single file: patients and declarations are both imported
// and completed, and found declarations are withdrawn and added again. Taking in the whole folder
// has to be chosen.
void TfImpDeklSzkolXLS::IntActInitiateExecute()
{
    for (const char* option : {"import_pacjentow", "uzupelnij_pacjentow", "adres_zamieszkania", "import_deklaracji",
                               "uzupelnij_deklaracje", "wycofaj_dodaj"})
        Input(option) = true;
    Input("importuj_inne") = false;
}

// Closing is refused during a run. A close request can arrive through the pumped events while
// Import is still on the stack and using the log, the status and the progress bar.
bool TfImpDeklSzkolXLS::FormCloseQuery(ModalResult)
{
    return !log_.Running();
}

// The dialog starts from the current path, and giving it up leaves that path as it was.
void TfImpDeklSzkolXLS::ChooseFile()
{
    if (const auto path = Outside<Desktop>::Get().ChooseFileToOpen(
            {.caption = "Wybierz plik do importu", .path = Input("sciezka").AsString(),
             .filters = "Pliki programu Microsoft Excel (*.xls)"}))
        Input("sciezka") = *path;
}

void TfImpDeklSzkolXLS::Import()
{
    // A shortcut such as F9 does not move the focus, so a value still being typed has to be handed
    // over before the inputs are read.
    FlushFocusedEditor();
    const QString path = Input("sciezka").AsString().trimmed();
    // All refusals come before the log is started and the transaction opened, so a rejected form
    // leaves no run behind. The file must exist for a folder import too, since the folder is
    // derived from it.
    Refuse(path.isEmpty(), "sciezka", "Nie wybrano pliku do importu");
    Refuse(!QFileInfo(path).isFile(), "sciezka", "Plik do importu nie istnieje");
    const bool declarations = Input("import_deklaracji").AsBool();
    Refuse(declarations && Input("d_podpisania").IsBlank(), "d_podpisania", "Pole \"Data podpisania\" jest wymagane");
    Refuse(declarations && Input("d_wycofania").IsBlank(), "d_wycofania", "Pole \"Data wycofania\" jest wymagane");
    Refuse(FacilityRequired() && Input("placowka").IsBlank(), "placowka", "Placówka jest wymagana");

    // Built once and passed on by const reference, so the files of a folder are all read with the
    // same settings, whatever happens to the form meanwhile.
    const SchoolImportOptions options{.importPatients = Input("import_pacjentow").AsBool(),
                                      .completePatients = Input("uzupelnij_pacjentow").AsBool(),
                                      .residenceAsRegistered = Input("adres_zamieszkania").AsBool(),
                                      .importDeclarations = declarations,
                                      .completeDeclarations = Input("uzupelnij_deklaracje").AsBool(),
                                      .withdrawAndAdd = Input("wycofaj_dodaj").AsBool(),
                                      .installation = OwnInstallation(),
                                      .facility = Input("placowka").AsString(),
                                      .signedOn = Input("d_podpisania").AsDate(),
                                      .withdrawnOn = Input("d_wycofania").AsDate(),
                                      .status = [this](const QString& line) {
                                          // The label reads status_ when the state is updated.
                                          // Pumping events afterwards lets the window repaint and
                                          // lets a click on the abort button reach the log in the
                                          // middle of a file.
                                          status_ = line;
                                          UpdateState();
                                          QApplication::processEvents();
                                      },
                                      .progress = [this](int rows) {
                                          // A file with 120 rows gives 0 to 120, and one with none
                                          // gives 0 to 1 instead of the busy indicator. The value
                                          // is reset as well, because a previous file's position,
                                          // say 50, would still fit the new range and stay on
                                          // show.
                                          progress_->setRange(0, std::max(rows, 1));
                                          progress_->setValue(0);
                                      }};
    log_.Start();
    log_.Info("Import deklaracji rozpoczęty: " + Stamp() + ", wersja: " + QApplication::applicationVersion());
    // One transaction spans the whole run, so a folder is accepted or dropped as a unit. Finish
    // holds the only calls to Commit.
    db::Transaction transaction;
    if (Input("importuj_inne").AsBool()) {
        // The listing covers this folder without its subfolders. The chosen file gets no turn of
        // its own: it is read when the listing reaches it.
        const QDir folder = QFileInfo(path).dir();
        log_.Info("Rozpoczęto import katalogu " + QDir::toNativeSeparators(folder.path() + "/"));
        log_.Indent();
        for (const QFileInfo& file : folder.entryInfoList({"*.xls"}, QDir::Files)) {
            // Tested before each file, so an abort during one file keeps the next from being
            // opened.
            if (log_.Aborted())
                break;
            ImportFile(file.filePath(), options);
            // Answering no leaves the loop with the error still in the log, which sends Finish to
            // its failure branch unless the run is a trial. Answering yes resumes the log for the
            // next file.
            if (log_.HasErrors()) {
                if (!TMessageBox::Question("Przy imporcie wystąpił błąd. Czy kontynuować import?"))
                    break;
                log_.Resume();
            }
        }
        log_.Unindent();
    } else {
        ImportFile(path, options);
    }
    Finish(transaction, options);
}

void TfImpDeklSzkolXLS::ImportFile(const QString& path, const SchoolImportOptions& options)
{
    const QString name = QFileInfo(path).fileName();
    log_.Info("Import z pliku: " + name + " rozpoczęty " + Stamp());
    log_.Indent();
    SchoolImportCounts counts;
    // The optional lets the workbook be opened in a try block of its own and still live on for the
    // reading below.
    std::optional<Workbook> workbook;
    try {
        workbook.emplace(path);
    } catch (const Error& error) {
        log_.Error("Błąd przy otwieraniu pliku: " + path);
        log_.Info(error.Message());
        // Each way of returning from here has to undo the Indent above, or the entries of the
        // following files would sink one level deeper.
        log_.Unindent();
        return;
    }
    // What goes wrong once the file is open is told as it is, not as a file that would not open.
    try {
        status_ = "Import z pliku " + path;
        // A database failure is passed on to the caller, as it concerns the shared transaction and
        // not just this file. Its handler stands before the one for Error because handlers are
        // tried in order. Other errors are logged and end this file only.
        counts = ImportSchoolWorkbook(*workbook, path, options, log_);
    } catch (const db::DatabaseError&) {
        throw;
    } catch (const Error& error) {
        log_.Error(error.Message());
        log_.Unindent();
        return;
    }
    // An abort outranks errors in this line: a file that has both is reported as interrupted.
    status_ = "Import z pliku " + name +
              (log_.Aborted() ? " przerwany" : log_.HasErrors() ? " zakończony błędem." : " zakończony powodzeniem.");
    log_.Info(status_);
    // The counts are written for interrupted and faulty files too, and before any commit. They
    // tell what was done inside the transaction, not what was saved.
    log_.Info(Format("Pacjenci: liczba dodanych pozycji: %d", counts.patientsAdded));
    log_.Info(Format("Pacjenci: liczba zmienionych pozycji: %d", counts.patientsChanged));
    log_.Info(Format("Deklaracje: liczba dodanych pozycji: %d", counts.declarationsAdded));
    log_.Info(Format("Deklaracje: liczba zmienionych pozycji: %d", counts.declarationsChanged));
    log_.Info(Format("Deklaracje: liczba wycofancyh pozycji: %d", counts.declarationsWithdrawn));
    log_.Info(Format("Deklaracje: liczba błędnych pozycji: %d", counts.declarationsFailed));
    log_.Info(Format("  (w tym liczba pozycji, dla których znaleziono deklaracje w bazie: %d)",
                     counts.failedWithDeclaration));
    log_.Info(Format("  (w tym liczba pozycji, dla których brak deklaracji w bazie: %d)",
                     counts.failedWithoutDeclaration));
    log_.Unindent();
}

// The order of the branches is the rule. A trial never commits, even without errors. Errors come
// before an abort, so a run with both is reported as failed. A run without warnings commits at
// once, and one with warnings commits only if the user agrees.
void TfImpDeklSzkolXLS::Finish(db::Transaction& transaction, const SchoolImportOptions& options)
{
    if (options.IsTrial()) {
        log_.Info("Próbny import zakończony, dane nie zostały zapisane.");
    } else if (log_.HasErrors()) {
        log_.Info("Import deklaracji zakończony niepowodzeniem " + Stamp() + ". Deklaracje nie zostały zapisane.");
        // The closing entry is written and the log finished before the report is saved, so the
        // report holds the outcome. This branch returns early and therefore finishes the log
        // itself.
        log_.Finish();
        log_.SaveReport();
        return;
    } else if (log_.Aborted()) {
        log_.Info("Import został przerwany, zmiany nie będą zapisane");
    } else if (!log_.HasWarnings()) {
        transaction.Commit();
        log_.Info("Import deklaracji zakończony pomyślnie: " + Stamp());
    } else if (TMessageBox::Question("Przy imporcie wystąpiły ostrzeżenia. Czy zatwierdzić import?")) {
        transaction.Commit();
        log_.Info("Import deklaracji z ostrzeżeniami zakończony pomyślnie: " + Stamp());
        log_.Finish();
        log_.SaveReport();
        return;
    } else {
        log_.Info("Import anulowany.");
    }
    // Ends the run for the branches that did not return, which makes the form idle again.
    log_.Finish();
}
