// The marks of a run, journalled in the database with what the marked columns held before (76_export_journal.sql).
// A batch journals its marks in the transaction that sets them, so a run that fails, is stopped or whose station dies
// is undone from the journal, never from memory; the next run of a format first undoes the runs of its type that
// their stations left unfinished, and removes their files once that undo is stored.
#pragma once

#include "payer_export/logic/framework/export_format.h"
#include "platform/values/error.h"

#include <QString>
#include <QStringList>

#include <map>

/// The rows that one mark sets in a batch: keys, and for each of the mark's values a column of texts.
struct MarkRows {
    std::vector<int> keys;
    std::vector<QStringList> values;
};

/// By the mark's name.
using PendingMarks = std::map<QString, MarkRows>;

/// A run that another station has undone as abandoned while this one could not reach the server.
class RunTakenOver : public Error {
public:
    using Error::Error;
};

/// Rows of a mark that tells its units when it does not find them as they were read; nothing of the batch is marked.
class MarksRefused : public Error {
public:
    MarksRefused(const MarkSpec& mark, std::vector<int> keys)
        : Error(QString::fromUtf8(mark.changed)), mark(&mark), keys(std::move(keys))
    {
    }
    const MarkSpec* mark;
    std::vector<int> keys;
};

namespace ExportJournal {

/// Opens the run's entry: the file it writes and this station's session. Joins the transaction of the run's row.
void Open(int run, const QString& path);
/// Inside a batch's transaction, before its marks: the run must still be this station's, whose session is noted
/// again, since a reopened connection has a new one. Raises RunTakenOver when it is not.
void Claim(int run);
/// On a reopened connection, as Claim; a run that its own last status has ended already has nothing to take back.
void Retake(int run);
/// One statement a mark, in the open transaction; gives how many rows of the journal it wrote. Raises MarksRefused for
/// the rows of a mark with `changed` that it did not find as they were read.
int Apply(const ExportFormat& format, int run, const PendingMarks& marks);
/// How many rows the run's journal holds: of a batch whose commit the server could not confirm, more than before it
/// means that its marks landed, all of them. Raises RunTakenOver when the run is no longer running.
int Journalled(int run);
/// The run's last status, and the end of its entry and journal, as one statement. False when the run was no longer
/// running (another station undid it) or its entry does not name this session.
bool Finish(int run, const char* status, const char* confirmation = nullptr);
/// Takes back every mark of the run and ends its entry, giving it `status` when it is still running; all or nothing.
void Undo(const ExportFormat& format, int run, const char* status = "B", const char* confirmation = nullptr);
/// Undoes the unfinished runs of the format's type whose station is gone (or is this one), and once that is stored
/// removes their files. Gives a line for each run undone; raises, undoing nothing, when a run cannot be undone, and
/// when a file cannot be removed, whose run the next run of the type takes up again.
QStringList UndoAbandoned(const ExportFormat& format);

} // namespace ExportJournal
