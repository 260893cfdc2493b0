/*
 * Runs a list of exports in turn and carries their files through encryption, packing, backup and
 * mail. RunEntry takes one entry to its final state and decides `kept`; Run loops over the
 * entries, then makes one backup for the whole list and mails the kept files. Stop only sets a
 * flag and cancels what is running, and the other methods read that flag between their steps.
 */
#include "payer_export/logic/pipeline/export_run.h"

#include "payer_export/logic/exporter_factory.h"
#include "payer_export/logic/pipeline/export_steps.h"
#include "platform/postgres/database_error.h"
#include "platform/values/scoped.h"

#include <QFileInfo>

std::unique_ptr<IRN_Eksporty> MakeExporter(const QString& type, const QString& version, int exportId, QString& missing)
{
    try {
        missing.clear();
        return CreateExporter(type, version, exportId);
    } catch (const db::DatabaseError&) {
        // A database failure goes on to the caller, while another Error raised here is taken as a
        // message that cannot be made and its text becomes `missing`.
        throw;
    } catch (const Error& unlisted) {
        missing = unlisted.Message();
        return nullptr;
    }
}

ExportRun::ExportRun(ExportRunOptions options, TProgressCallback progress)
    : options_(options), progress_(std::move(progress))
{
}

void ExportRun::ImportMail(const std::function<void(std::function<void()>& cancel)>& import)
{
    // Gives Stop a callable that does nothing until `import` puts its own in place through the
    // reference it gets.
    const ScopedValue<std::function<void()>> cancel(cancelImport_, [] {});
    import(cancelImport_);
}

void ExportRun::Stop()
{
    stopped_ = true;
    if (current_)
        current_->Cancel();
    if (cancelImport_)
        cancelImport_();
}

void ExportRun::RunEntry(ExportEntry& entry)
{
    using State = ExportEntry::State;
    if (!entry.exporter) {
        progress_(ProgressKind::Error, entry.missing, 0);
        entry.state = State::Failed;
        return;
    }
    entry.exporter->SetValidateXml(options_.validate);
    if (entry.prepare && !PrepareExportFile(entry.path, options_.send, entry.exporter, progress_)) {
        entry.state = State::Failed;
        return;
    }
    entry.state = State::Running;
    bool written = false;
    {
        const ScopedValue<IRN_Eksporty*> running(current_, entry.exporter);
        written = entry.exporter->Execute(entry.path, progress_);
    }
    // The file on the disk decides, not the result alone: true without a file is Empty, false
    // without one is Failed, and a stop outranks both.
    const bool hasFile = QFileInfo(entry.path).isFile();
    if (!hasFile) {
        entry.state = stopped_ ? State::Stopped : written ? State::Empty : State::Failed;
        return;
    }
    bool failed = !written;
    if (!failed && options_.encrypt)
        failed = !EncryptExportFile(entry.path, progress_);
    if (!failed && options_.compress)
        failed = !CompressExportFile(entry.path, entry.exporter, progress_);
    // With a file on the disk a failed step outranks a stop, the reverse of the case without one.
    entry.state = failed ? State::Failed : stopped_ ? State::Stopped : State::Done;
    entry.kept = !failed && Finishing();
}

ExportRun::End ExportRun::Run(std::vector<ExportEntry>& entries)
{
    bool ended = false;
    for (ExportEntry& entry : entries) {
        if (stopped_) {
            entry.state = ExportEntry::State::Stopped;
            continue;
        }
        if (entry.before)
            entry.before(entry);
        RunEntry(entry);
        if (afterEntry)
            afterEntry(entry);
        if (entry.state == ExportEntry::State::Failed && entry.obligatory) {
            ended = true;
            break;
        }
    }

    const bool anyKept = std::ranges::any_of(entries, &ExportEntry::kept);
    if (!ended && anyKept && Finishing() && options_.backup) {
        if (beforeBackup)
            beforeBackup();
        ended = !BackupDatabaseForExport(progress_);
        if (afterBackup)
            afterBackup();
    }
    if (!ended && anyKept && Finishing() && options_.send) {
        if (beforeMail)
            beforeMail();
        for (ExportEntry& entry : entries) {
            if (!entry.kept)
                continue;
            if (!SendExportFileByMail(entry.path, entry.exporter->GetMailAddressKey(), progress_)) {
                // The state stays as RunEntry left it; only `kept` tells that the mail failed.
                entry.kept = false;
                if (entry.obligatory) {
                    ended = true;
                    break;
                }
            }
        }
    }
    // A stop outranks a failure in the result, even when an obligatory export had already failed.
    if (stopped_)
        return End::Stopped;
    return ended ? End::Failed : End::Done;
}
