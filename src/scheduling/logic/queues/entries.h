// The entries of patients in waiting queues. Every routine that changes an entry joins the open transaction and bumps
// the version of the entry's queue: the caller need not.
#pragma once

#include "platform/postgres/statement.h"
#include "scheduling/logic/queues/codes.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace TPF_Kolejki_FunDod {

bool IsEntryStatusReported(int entryId);
/// Also true for an entry that no longer exists.
bool IsEntryDeactivated(int entryId);
/// Whether the patient has an active entry; with `plannedBy`, only one planned at or before it counts.
bool IsPatientInQueue(int patientId, int queueId, const QDateTime& plannedBy = {});
/// False when merging the two would leave one patient twice in a queue.
bool PatientsShareNoQueue(int patientId, int otherPatientId);

struct EntryDetails {
    QString queueName;
    /// The queues, not deleted, of the same cell.
    int queuesInCell = 0;
    QDateTime plannedDate;
    QString procedureCode;
    QString procedureName;
};
std::optional<EntryDetails> GetEntryDetails(int entryId);

/// The ids of the patient's active entries, made by `moment`, in the queues of an organisational unit.
std::vector<int> FindActiveEntryInUnit(int patientId, const QString& unit, const QDateTime& moment);

struct Rescheduling {
    QDateTime plannedDate;
    QString reason;
    /// Left as it is when empty.
    QString accuracy = {};
    /// Left as it is when empty.
    QString category = {};
};
/// Writes the entry and its history. Does nothing for a removed entry.
void RescheduleEntry(int entryId, const Rescheduling& change);

struct Removal {
    /// One of RemovalReason, or another code of the payer's dictionary.
    QString reason;
    QDateTime date;
    QString description = {};
    QString otherReasonCode = {};
    int visitId = 0;
};
void StrikeOffEntry(int entryId, const Removal& removal);
/// Closes an active entry as of the visit's start.
void MarkEntryRealised(int entryId, int visitId);
/// Closes those of the entries that are still active and planned by `moment`, each as of its planned date, in one
/// statement. `listed` is a query, such as that of a list with its conditions, whose column id_plan_przyj names the
/// entries. Returns how many.
int MarkOverdueEntriesRealised(const db::Statement& listed, const QDateTime& moment);
/// After an edit of its data. A closed entry stays closed.
void MarkEntryChanged(int entryId);
/// Makes a closed entry active again.
void RestoreEntry(int entryId);
void DeleteEntry(int entryId);
/// For the merging of two patients.
void MovePatientEntries(int targetPatientId, int sourcePatientId);

/// An entry that the payer knows is closed and made anew in the target queue; any other just changes its queue.
/// Nothing happens when the patient already waits there. `moveDate`, when given, is the new date of entry.
void MoveEntryToQueue(int entryId, int targetQueueId, QDate moveDate = {});

} // namespace TPF_Kolejki_FunDod
