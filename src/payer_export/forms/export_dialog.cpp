/*
 * Runs the export of one message or of the full set and reports its course. IntActInitiateExecute
 * prepares the exporter, options and filters; Export then checks the file and the offered update,
 * and goes to ExportOne or ExportAll. Both describe their work as ExportEntry items, hand them to
 * RunEntries of the base and close with report lines. A null exporter_ with kind 0 means the full
 * export, while with another kind it means that no exporter could be made. busy_ governs which
 * actions are enabled during a run.
 */
#include "payer_export/forms/export_dialog.h"

#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/latest_version.h"
#include "declarations/logic/declarations.h"
#include "dictionaries/controls/words.h"
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/logic/pipeline/export_steps.h"
#include "platform/values/scoped.h"

#include <QFileInfo>
#include <QProgressBar>

using namespace ui;

namespace {

/// The full export: each message in turn, those of a contract once for every such contract of the working year.
struct FullExportPart {
    const char* type;
    /// The contracts to export one by one; none for a single export with the path as entered.
    QStringList (*contracts)();
    /// The report's line before each contract's export.
    const char* contractLine;
};

// Gives the contracts of the working year with service kind '01'; with none, the full export gets
// no entry for this message.
QStringList PozServiceContracts()
{
    const std::vector<QString> contracts = db::Column<QString>(R"sql(
        SELECT umowa_nr FROM ps_umowy WHERE umowa_rok = :0 AND rodzaj_swiadcz = '01' ORDER BY umowa_nr)sql",
                                                               AppCtxGeneral().GetWorkYear());
    return QStringList(contracts.begin(), contracts.end());
}

// The messages run in this order. A part with a contract list needs an exporter that has the
// kContractFilter filter, or ExportAll raises an error.
const FullExportPart kFullExport[] = {
    {"SWIAD", nullptr, ""},
    {"DEKL", TPF_Dekl_FunDod::GetPozContractNumbers, "Eksport deklaracji POZ z umowy "},
    {"ZBPOZ", PozServiceContracts, "Eksport świadczeń udzielonych w ramach POZ z umowy "},
};

/// The filter that each contract's export takes the contract from.
constexpr auto kContractFilter = "NR_UMOWY";

/// The messages whose single export makes no backup.
bool BacksUp(const QString& type)
{
    // True means that a backup is made, so the three types named here give false.
    return type != u"REF" && type != u"LIOCZ" && type != u"ZBPOZ";
}

} // namespace

TfRN_Eksport::TfRN_Eksport() : scheduled_(*this, 500, [this] { ScheduledRun(); }) {}

TfRN_Eksport::~TfRN_Eksport() = default;

int TfRN_Eksport::Kind() const
{
    return GetKeyValue(0).AsInt();
}

QString TfRN_Eksport::GetFormTitle()
{
    return QString("%1 - %2").arg(GetKeyValue(1).AsString()).arg(AppCtxGeneral().GetWorkYear()).toHtmlEscaped();
}

void TfRN_Eksport::Build()
{
    SetCaption("Eksport");
    // Without an exporter only kind 0 can run, since ExportAll makes its own exporters.
    Action& run = AddAction("Eksportuj", [this] { Export(); })
                      .Icon("document-send")
                      .EnabledWhen([this] { return !busy_ && (exporter_ || Kind() == 0); });
    Action& cancel = AddAction("Anuluj eksport", [this] { CancelExport(); })
                         .Icon("process-stop")
                         .EnabledWhen([this] { return busy_; });
    Action& save = AddAction("Zapisz raport", [this] { SaveReport(GetExportTypeCode(Kind())); })
                       .Icon("document-save")
                       .EnabledWhen([this] { return !busy_ && HasReport(); });
    // The filters also show while busy: the full export has no exporter_, but displays the filters
    // of each message as its turn comes.
    SetContent(Column{
        Row{Column{PathAndOptions("Ścieżka pliku eksportu:")}.Stretch(), Label{[this] { return version_.toHtmlEscaped().replace("\r\n", "<br>"); }}},
        Group{"Parametry eksportu", FilterRoom()}.VisibleWhen([this] { return exporter_ || busy_; }),
        Row{Button{run}, Button{cancel}, Button{save}, Spacer{}},
        ReportRoom(),
        StatusLines(),
    });
    SetPreferredSize(820, 640);
    progress_->setRange(0, 100);
    // A range of 0 to 0 makes a QProgressBar show endless movement instead of a percentage.
    backupBusy_->setRange(0, 0);
    backupBusy_->setVisible(false);
}

void TfRN_Eksport::IntActInitiateExecute()
{
    TfRN_EksportBase::IntActInitiateExecute();
    const QString type = GetExportTypeCode(Kind());
    QString missing;
    if (Kind() != 0)
        exporter_ = MakeExporter(type, "DEFAULT", -1, missing);
    // Without an exporter the window shows the text that MakeExporter left in missing; for kind 0
    // that text stays empty.
    version_ = exporter_ ? DescribeLastExport(exporter_.get()) : missing;
    // These two types are not sent from here, so the option is switched off and also withdrawn
    // from the window.
    if (type == u"REF" || type == u"JGP") {
        options.send = false;
        sendOffered_ = false;
    }
    // For REF, key value 2 is the id of the source to export; ScheduledRun reads the same key
    // value for "ALL".
    if (exporter_ && type == u"REF") {
        exporter_->SetSourceId(GetKeyValue(2), "0");
        textFile_ = exporter_->GetVersion() == u"txt";
        // Any version but "txt" is always compressed and never encrypted, and the user is not
        // offered the choice.
        if (!textFile_) {
            options.compress = true;
            options.encrypt = false;
            compressOffered_ = encryptOffered_ = false;
        }
    }
    // Comes after the changes above, so that the window shows the final options and leaves out the
    // withdrawn ones.
    ShowOptions();
    ShowFilters(exporter_ ? &exporter_->GetFilters() : nullptr);
    scheduled_.Restart();
}

// The timer fires for every opened window, but only key value 2 equal to "ALL" starts an export.
// The activity is then finished even if Export returned early; an error raised by Export passes on
// before that.
void TfRN_Eksport::ScheduledRun()
{
    if (GetKeyValue(2).AsString() != u"ALL")
        return;
    Export();
    Flow().FinishActivity();
}

void TfRN_Eksport::Export()
{
    if (busy_)
        return;
    // A local copy of the entered path, used by a single export only; ExportAll reads the path or
    // folder itself.
    QString file = Path();
    if (!PrepareExportFile(file, options.send, exporter_.get(), Progress()))
        return;
    // Answering no leaves the previous report untouched, because ClearReport comes later.
    if (TtvLatestVerInfo::IsUpdateAvailable() &&
        !TMessageBox::Question("Dostępna jest aktualizacja systemu do wersji " +
                                   TtvLatestVerInfo::GetAvailableVersion() + ".\r\nPrzed eksportem danych zalecamy "
                                   "wykonać aktualizację do najnowszej wersji.\r\nCzy napewno chcesz eksportować?",
                               {}, Message::Icon::Information))
        return;
    {
        // Restores busy_ when the block is left, also by an exception, so the actions become
        // available again.
        const ScopedValue busy(busy_, true);
        try {
            ClearReport();
            progressCount_ = 0;
            if (exporter_)
                ExportOne(file);
            else
                ExportAll();
        } catch (...) {
            // An error skips the save at the end of the method, so the report is saved here before
            // the error goes on.
            if (autoSaveReport_)
                SaveReport(GetExportTypeCode(Kind()));
            throw;
        }
    }
    // The run has just become the last export.
    if (exporter_)
        version_ = DescribeLastExport(exporter_.get());
    if (autoSaveReport_)
        SaveReport(GetExportTypeCode(Kind()));
}

void TfRN_Eksport::RunStarted()
{
    const QString version = AppCtxGeneral().GetAppVersion(4);
    ReportProgress(ProgressKind::Information, ExportStamp() + " Eksport rozpoczęty, wersja " + version + ".", 0);
    ReportProgress(ProgressKind::Status, "Eksport rozpoczęty, wersja " + version + ".", 0);
}

void TfRN_Eksport::ExportOne(const QString& file)
{
    // A single export is a run with one entry. Its state and path are read back from that entry
    // afterwards.
    std::vector<ExportEntry> entries{{.exporter = exporter_.get(), .path = file, .obligatory = true}};
    ExportRunOptions run = RunOptions();
    run.backup = BacksUp(exporter_->GetMessageType());
    run.finishAfterStop = true;
    const ExportRun::End end = RunEntries(entries, run);
    // With nothing to export the run closes here, without a line naming a file.
    if (entries[0].state == ExportEntry::State::Empty) {
        ReportProgress(ProgressKind::Information, "Brak poprawnych danych do wyeksportowania.", 0);
        ReportProgress(ProgressKind::Information, "Eksport zakończony.", 0);
        ReportProgress(ProgressKind::Status, "Eksport zakończony.", 0);
        return;
    }
    End(end, entries[0].path, QFileInfo(entries[0].path).isFile());
}

// Builds the whole list of entries first and runs it afterwards. With two contracts for DEKL and
// three for ZBPOZ that makes 1 + 2 + 3 = 6 entries, those of one message sharing one exporter.
void TfRN_Eksport::ExportAll()
{
    // Owns the exporters that the entries point to, so it must live until RunEntries is done.
    // Growth of the vector moves the pointers, not the exporters.
    std::vector<std::unique_ptr<IRN_Eksporty>> exporters;
    std::vector<ExportEntry> entries;
    for (const FullExportPart& part : kFullExport) {
        QString missing;
        IRN_Eksporty* exporter = exporters.emplace_back(MakeExporter(part.type, "DEFAULT", -1, missing)).get();
        // Copied into each entry's before step, which runs long after this turn of the loop has
        // ended.
        const auto show = [this](ExportEntry& entry) {
            ShowFilters(&entry.exporter->GetFilters());
            entry.exporter->GetFilters().LockChanges();
        };
        // A message without an exporter still gets one entry, which carries the reason in missing.
        if (!exporter || !part.contracts) {
            entries.push_back({.exporter = exporter, .missing = missing, .path = Path(), .before = [=](ExportEntry& entry) {
                                   if (entry.exporter)
                                       show(entry);
                               }});
            continue;
        }
        // Checked while the list is being built, so a missing filter stops the full export before
        // its first message runs.
        if (!exporter->GetFilters().Find(kContractFilter))
            throw Error("Wystąpił błąd podczas eksportu, proszę o kontakt z producentem oprogramowania.");
        for (const QString& contract : part.contracts())
            entries.push_back({.exporter = exporter, .before = [=, this, line = QString(part.contractLine)](ExportEntry& entry) {
                                   ReportProgress(ProgressKind::Plain, " ", 0);
                                   ReportProgress(ProgressKind::Information, line + contract, 0);
                                   ReportProgress(ProgressKind::Plain, " ", 0);
                                   show(entry);
                                   // Set just before the entry runs: the exporter is shared, and a
                                   // value set while building the list would be overwritten by the
                                   // next contract's.
                                   entry.exporter->GetFilters().Find(kContractFilter)->SetValue(contract);
                                   entry.path = PathFolder();
                               }});
    }
    const ExportRun::End end = RunEntries(entries, RunOptions());
    // The exporters end with this method, so the window must let go of their filters first.
    ShowFilters(nullptr);
    // A path that still names a folder is not a file and does not count.
    const bool anyFile = std::ranges::any_of(entries, [](const ExportEntry& entry) {
        return entry.exporter && entry.state != ExportEntry::State::Failed && QFileInfo(entry.path).isFile();
    });
    // Each message's failure is in the report; the full export itself ends unless it was stopped.
    End(end == ExportRun::End::Stopped ? end : ExportRun::End::Done, PathFolder(), anyFile);
}

void TfRN_Eksport::EntryDone(const ExportEntry& entry)
{
    // Only the full export names each file as it is made; a single export names its own at the end.
    if (!exporter_ && entry.state != ExportEntry::State::Failed && QFileInfo(entry.path).isFile())
        ReportProgress(ProgressKind::Information, "Plik: " + entry.path, 0);
}

// For the full export `file` is the folder. A failed or stopped run also clears the percentage,
// while a finished one leaves it standing.
void TfRN_Eksport::End(ExportRun::End end, const QString& file, bool hasFile)
{
    const QString fileLine = ExportStamp() + " Eksport zapisany do pliku \"" + file + "\".";
    switch (end) {
    case ExportRun::End::Failed:
        ReportProgress(ProgressKind::Error, ExportStamp() + " Eksport przerwany.", 0);
        ReportProgress(ProgressKind::Status, "Eksport przerwany.", 0);
        ReportProgress(ProgressKind::Percent, {}, 0);
        break;
    case ExportRun::End::Stopped:
        ReportProgress(ProgressKind::Information, ExportStamp() + " Eksport przerwany przez użytkownika.", 0);
        // A run stopped before it wrote anything has no file to name.
        if (hasFile)
            ReportProgress(ProgressKind::Information, fileLine, 0);
        ReportProgress(ProgressKind::Status, "Eksport przerwany przez użytkownika.", 0);
        ReportProgress(ProgressKind::Percent, {}, 0);
        break;
    case ExportRun::End::Done:
        ReportProgress(ProgressKind::Information, ExportStamp() + " Eksport zakończony.", 0);
        ReportProgress(ProgressKind::Information, fileLine, 0);
        ReportProgress(ProgressKind::Status, "Eksport zakończony.", 0);
        break;
    }
}
