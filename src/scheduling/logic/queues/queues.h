// The payer's waiting queues: what is asked about a queue, and its versions.
#pragma once

#include <QDateTime>

#include <optional>

namespace TPF_Kolejki_FunDod {

bool IsQueueDeleted(int queueId);
bool QueueHasActiveEntries(int queueId);

enum class ProcedureScope { Any, K };
/// Whether the queue's procedure is on the payer's extended list on that day.
bool IsProcedureQueue(int queueId, ProcedureScope scope, QDate day);

/// The earliest future date planned for a stable case; the end of the calendar when there is none.
QDateTime FirstStableCaseDate(int queueId);
/// The latest date planned for the year's active entries of a category, and never before now.
QDateTime LastPlannedDate(int queueId, int year, const QString& category);
/// Locks the queue until the transaction ends, so draw the number in the transaction that stores the entry.
int NextPositionNumber(int queueId, int year);

struct ResortCodes {
    QString partVII;
    QString partVIII;
};
/// Year 0 is the working year.
std::optional<ResortCodes> GetResortCodesOfCell(const QString& cellCode, int year = 0);

/// Starts a new version if the current one has been reported to the payer. Every change of a queue's definition,
/// entries or statistics calls it.
void BumpQueueVersion(int queueId);
/// Makes it the queue's date of assessment, unless that is later.
void AdvanceAssessmentDate(int queueId, QDate reportingDate);
/// A queue that was ever reported, or has entries, is only marked as deleted.
void DeleteQueue(int queueId);

} // namespace TPF_Kolejki_FunDod
