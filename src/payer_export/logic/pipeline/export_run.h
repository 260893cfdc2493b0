// The one loop by which the export window, its full export and the export manager send their messages: each export
// runs and its file is encrypted and packed, then the database is backed up, then the files are mailed. The rules of
// a failed, stopped or empty export are here and nowhere else:
//
// - an export that failed keeps no file, and nothing more is done with it: neither encrypted, packed nor mailed;
// - an export that wrote no file (nothing to send, or stopped before it wrote anything) goes no further;
// - the steps after an export run in order while none fails: a failure is never undone by a later success, and
//   a file whose encryption or packing failed is never mailed, whether or not a stop was asked for;
// - after a stop no further export starts, and, unless the run finishes after a stop, nothing is backed up or mailed;
// - a failed backup mails nothing;
// - an obligatory export that fails, or whose file cannot be mailed, ends the run.
#pragma once

#include "payer_export/logic/framework/exporter.h"

#include <functional>
#include <memory>
#include <vector>

/// The exporter of that type and version ("DEFAULT": the one that the settings choose), or null with the reason in
/// `missing` for a message that the system does not write. Every window of the pipeline makes its exporters here.
std::unique_ptr<IRN_Eksporty> MakeExporter(const QString& type, const QString& version, int exportId,
                                           QString& missing);

/// One export of a run, and what became of it.
struct ExportEntry {
    enum class State { Waiting, Running, Done, Empty, Stopped, Failed };

    /// Null when the system writes no such message; `missing` then says so.
    IRN_Eksporty* exporter = nullptr;
    QString missing;
    /// A folder ending in a separator, or a file name; after the run the last good file.
    QString path;
    /// Its failure ends the run.
    bool obligatory = false;
    /// Checked by PrepareExportFile before it runs.
    bool prepare = false;
    /// Just before it runs, unless the run was stopped: its lines, its filters. May raise, which ends the run.
    std::function<void(ExportEntry&)> before;

    State state = State::Waiting;
    /// Its file goes on to the backup and the mail.
    bool kept = false;
};

struct ExportRunOptions {
    bool encrypt = false;
    bool compress = false;
    bool send = false;
    bool validate = false;
    /// Whether the kept files are backed up before the mail.
    bool backup = true;
    /// A single export still backs up and mails the part that it wrote before a stop.
    bool finishAfterStop = false;
};

class ExportRun {
public:
    enum class End { Done, Failed, Stopped };

    ExportRun(ExportRunOptions options, TProgressCallback progress);

    /// The mailbox import that precedes the exports; `cancel` is what a stop calls while it runs.
    void ImportMail(const std::function<void(std::function<void()>& cancel)>& import);
    End Run(std::vector<ExportEntry>& entries);
    /// Stops the export running and keeps the next from starting.
    void Stop();
    bool StopRequested() const { return stopped_; }

    /// After each export has run, with its state.
    std::function<void(const ExportEntry&)> afterEntry;
    /// Before the backup and before the mail, when they run.
    std::function<void()> beforeBackup;
    std::function<void()> afterBackup;
    std::function<void()> beforeMail;

private:
    void RunEntry(ExportEntry& entry);
    bool Finishing() const { return !stopped_ || options_.finishAfterStop; }

    ExportRunOptions options_;
    TProgressCallback progress_;
    IRN_Eksporty* current_ = nullptr;
    std::function<void()> cancelImport_;
    bool stopped_ = false;
};
