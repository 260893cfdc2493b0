/*
 * Runs an import from files, mail or FTP and shows it in a report pane, a status text and two
 * bars. The three sources share Run, which clears the report, sets busy_, calls the source and
 * saves the report if that is switched on. The import itself is the work of road_, whose callbacks
 * lead back to ReportProgress and Line. While busy_ is set, the import buttons are disabled and
 * the cancel button is enabled.
 */
#include "payer_import/forms/import_window.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/words.h"
#include "forms/reports/run_report.h"
#include "payer_export/logic/pipeline/export_settings.h"
#include "platform/ui/outside/desktop.h"
#include "platform/ui/report_pane.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"
#include "settlement/logic/payer_codes.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>

using namespace ui;

namespace {

constexpr auto kOpenFilter =
    "Pliki XML (*.xml);;Pliki BZ2 (*.bz2);;Pliki PTZ (*.ptz);;Pliki SWZ (*.swz);;Pliki WSZ (*.wsz);;"
    "Pliki UMX (umowa) (*.umx);;Pliki XLS (*.xls);;Plik PZW (*.pzw);;Pliki PZR (*.pzr);;Pliki JGZ (*.jgz);;"
    "Pliki PGJ (*.pgx);;Pliki LKZ (*.lkz);;Pliki UBM (*.ubm);;Wszystkie pliki (*)";

} // namespace

void TfRN_Importy::Build()
{
    SetCaption("Importy");
    OnProgress = [this](ProgressKind kind, const QString& text, int value) { ReportProgress(kind, text, value); };
    // Going through OnProgress, which is looked up at each call, keeps the messages of road_ and
    // of this window on one route.
    road_.OnProgress = [this](ProgressKind kind, const QString& text, int value) { OnProgress(kind, text, value); };
    road_.onFileBar = [this](int position, int maximum) {
        // The maximum goes first because the bar ignores a value outside its range: at 250 of 400,
        // a bar still ending at 100 would drop the 250.
        download_->setMaximum(maximum);
        download_->setValue(position);
        pump_();
    };
    road_.onLineOk = [this] { Line("Ok."); };

    Action& fromFile = AddAction("Import z pliku", [this] { FromFiles(); }).Icon("document-open");
    Action& fromMail = AddAction("Import z poczty", [this] { FromMail(); }).Icon("mail-receive");
    Action& fromFtp = AddAction("Import z FTP", [this] { FromFtp(); }).Icon("folder-remote");
    Action& cancel = AddAction("Anuluj import", [this] { CancelImport(); }).Icon("process-stop");
    Action& save = AddAction("Zapisz raport", [this] { SaveReport(); }).Icon("document-save");
    fromFile.EnabledWhen([this] { return !busy_; });
    fromMail.EnabledWhen([this] { return !busy_ && bothSources_; }).VisibleWhen([this] { return bothSources_; });
    fromFtp.EnabledWhen([this] { return !busy_ && bothSources_; }).VisibleWhen([this] { return bothSources_; });
    cancel.EnabledWhen([this] { return busy_; });
    // The pointer test covers the time before SetContent has created the pane.
    save.EnabledWhen([this] { return !busy_ && report_ && !report_->IsEmpty(); });

    SetContent(Column{
        Row{Button{fromFile}, Button{fromMail}, Button{fromFtp}, Button{cancel}, Button{save}, Spacer{},
            Label{[this] { return lastImport_; }}},
        Custom<ReportPane>().As(report_).Stretch(),
        Custom<QProgressBar>().As(download_),
        Custom<QProgressBar>().As(progress_),
        Row{Label{"Status:"}, Label{[this] { return status_.toHtmlEscaped(); }}, Spacer{}},
    });
    SetPreferredSize(760, 520);
    // The bars exist only once SetContent has filled their pointers, so these settings cannot move
    // above it.
    download_->setVisible(false);
    progress_->setRange(0, 100);
}

void TfRN_Importy::IntActInitiateExecute()
{
    // In the KS family the mail and FTP buttons are hidden. Their conditions read the flag when
    // they are evaluated, so it can be set after Build.
    bothSources_ = TRNFun::GetBranchSystemFamily() != u"KS";
    autoSave_ = kAutoSaveReport();
    // An empty log gives a null maximum, shown as "Brak". Only the database's text is escaped, as
    // the line break before it must remain markup.
    lastImport_ = "Ostatni import wykonano w dniu:<br>" +
                  db::Scalar<QString>(R"sql(
                      SELECT COALESCE(CAST(max(date_trunc('seconds', data_importu)) AS text), 'Brak') FROM ps_importy_log)sql")
                      .toHtmlEscaped();
}

// The exact text "Ok." completes the line before it; any other text starts a new one.
void TfRN_Importy::Line(const QString& line)
{
    if (line == u"Ok.")
        report_->AddToLastLine(line);
    else
        report_->AddLine(line);
    pump_();
}

// Texts of the first four kinds go to the report, a status replaces the last one, and the two bar
// kinds use the number alone. Callers therefore pass 0 or an empty text for the part that is not
// used.
void TfRN_Importy::ReportProgress(ProgressKind kind, const QString& text, int value)
{
    switch (kind) {
    case ProgressKind::Error:
    case ProgressKind::Warning:
    case ProgressKind::Information:
    case ProgressKind::Plain:
        report_->AddLine(ReportLine(kind, text));
        break;
    case ProgressKind::Status:
        status_ = text;
        break;
    case ProgressKind::Percent:
        if (progress_->value() != value)
            progress_->setValue(value);
        break;
    case ProgressKind::Download:
        download_->setValue(value);
        break;
    }
    pump_();
}

void TfRN_Importy::Run(bool ftp, const std::function<void()>& source)
{
    report_->clear();
    {
        // The flag is restored when the block ends, even if the source throws something other than
        // Abort. Such an exception leaves Run, and the automatic saving below is skipped.
        const ScopedValue busy(busy_, true);
        // A request left from before would otherwise count against the new import.
        road_.CancelRequested = false;
        ftpImport_ = ftp;
        OnProgress(ProgressKind::Information,
                   ReportStamp() + " Import rozpoczęty, wersja " + AppCtxGeneral().GetAppVersion(4) + ".", 0);
        // Abort ends the import quietly: the lines gathered so far stay in the report and can
        // still be saved.
        try {
            source();
        } catch (const Abort&) {
        }
    }
    // The request decides here, not the way the source ended, so this status also replaces a
    // closing one that the source has set.
    if (road_.CancelRequested) {
        OnProgress(ProgressKind::Status, "Import przerwany przez użytkownika.", 0);
        OnProgress(ProgressKind::Percent, {}, 0);
    }
    road_.CancelRequested = false;
    if (autoSave_)
        SaveReport();
}

void TfRN_Importy::FromFiles()
{
    QStringList files = Outside<Desktop>::Get().ChooseFilesToOpen({.caption = "Import z pliku", .filters = kOpenFilter});
    if (files.isEmpty())
        return;
    // The files are imported in text order of their paths, where "10.xml" comes before "2.xml".
    files.sort();
    Run(false, [&] {
        bool failed = false;
        // The import stands left of the ||, so each file is tried even after a failure; the other
        // way round, the first failure would skip the rest.
        for (const QString& file : files)
            failed = !road_.ImportFile(file) || failed;
        const QString end = failed ? "Import zakończony z błędami." : "Import zakończony pomyślnie.";
        OnProgress(ProgressKind::Status, end, 0);
        OnProgress(ProgressKind::Information, ReportStamp() + " " + end, 0);
    });
}

void TfRN_Importy::FromMail()
{
    // The right is checked before Run, so a refusal leaves the previous report on the screen.
    if (!Rights().HasRight(Right::ImportMessages, Refusal::Shown))
        return;
    Run(false, [&] {
        if (road_.ImportFromMail()) {
            OnProgress(ProgressKind::Status, "Import zakończony pomyślnie.", 0);
            OnProgress(ProgressKind::Information, ReportStamp() + " Import zakończony pomyślnie.", 0);
        } else {
            OnProgress(ProgressKind::Status, "Import zakończony z błędami.", 0);
            OnProgress(ProgressKind::Error, ReportStamp() + " Import zakończony z błędami.", 0);
            OnProgress(ProgressKind::Percent, {}, 0);
        }
    });
}

void TfRN_Importy::FromFtp()
{
    if (!Rights().HasRight(Right::ImportContracts, Refusal::Shown))
        return;
    TfRN_ImportFTP downloader;
    downloader.report = [this](const QString& line) { Line(line); };
    downloader.reportOk = [this] { Line("Ok."); };
    downloader.fileBar = [this](int percent) { OnProgress(ProgressKind::Download, {}, percent); };
    downloader.listBar = [this](int done, int total) {
        // A maximum of 0 would turn the bar into an endless busy indicator, so an empty list
        // counts as 1.
        progress_->setMaximum(std::max(total, 1));
        progress_->setValue(done);
        pump_();
    };
    // The member points to a local object, so it is put back when the function ends. Being
    // declared after the downloader, this guard is destroyed before it.
    const ScopedValue current(downloader_, &downloader);
    download_->setValue(0);
    progress_->setValue(0);
    download_->setVisible(true);
    Run(true, [&] { road_.ImportFromFtp(downloader); });
    download_->setVisible(false);
    // The list may have set another maximum, while the percent messages of the next import count
    // to 100.
    progress_->setMaximum(100);
}

void TfRN_Importy::CancelImport()
{
    // Only the request is made here; Run reports the interruption after the source has ended.
    OnProgress(ProgressKind::Status, "Przerywanie importu...", 0);
    road_.Cancel();
}

QString TfRN_Importy::BuildReportFileName(const QString& folder) const
{
    const QString base = QDir(folder).filePath(QString("Raport_importu_%1_%2")
                                                   .arg(ftpImport_ ? "FTP" : "XML")
                                                   .arg(Today().toString("yyyy-MM-dd")));
    QString name = base + ".CSV";
    // Takes the first free name, so an earlier report is not overwritten: if the plain name and
    // "_1" exist, the result ends in "_2".
    for (int number = 1; QFile::exists(name); ++number)
        name = QString("%1_%2.CSV").arg(base).arg(number);
    return name;
}

void TfRN_Importy::SaveReport()
{
    const QString text = report_->Text();
    // A run that fetched no messages leaves no file, even when saving by hand. The test depends on
    // the exact wording of that report line.
    if (text.contains("Pobierano 0 wiadomości."))
        return;
    const QString folder = kReportFolder();
    // A file name is built only for a folder that is set and exists. The text was taken
    // beforehand, so the note about saving appears in the pane but not in the saved text.
    SaveRunReport({.file = !folder.trimmed().isEmpty() && QDir(folder).exists() ? BuildReportFileName(folder) : QString(),
                   .text = text,
                   .automatic = autoSave_,
                   .savedTo = "Raport z importu zapisano do pliku",
                   .note = [this](const QString& line) { OnProgress(ProgressKind::Information, line, 0); }});
}
