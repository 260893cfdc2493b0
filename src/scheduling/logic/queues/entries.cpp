/*
 * Reads and changes the waiting entries in plan_przyjecie. Most changes go through ChangeEntries,
 * whose statement returns the queues it touched so that their versions are bumped in the same
 * transaction. Moving an entry to another queue is the exception: it either repoints the row or
 * copies it and strikes off the old one, and bumps both queues itself. Closing sets status '3'
 * together with a removal reason, and the queries here test one or the other, so the two must
 * change together.
 */
#include "scheduling/logic/queues/entries.h"

#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/logic/queues/queues.h"

#include <set>

namespace TPF_Kolejki_FunDod {
namespace {

/// Runs a statement that returns the queue of each entry it changes, and bumps those queues. Returns the number of
/// entries.
template <class Sql, class... Values>
int ChangeEntries(const Sql& sql, const Values&... values)
{
    // One id comes back for each changed row, so the vector counts entries while the set names
    // each queue once: 12, 5, 12 bumps queues 5 and 12 and returns 3. When no row matches, nothing
    // is bumped. A statement passed here must end in RETURNING id_kolejki.
    return db::InTransaction([&] {
        const std::vector<int> queues = db::Column<int>(sql, values...);
        for (const int queueId : std::set(queues.begin(), queues.end()))
            BumpQueueVersion(queueId);
        return static_cast<int>(queues.size());
    });
}

/// Records the date, accuracy and category that the entry has now.
void AddEntryHistory(int entryId)
{
    db::Execute(R"sql(
        INSERT INTO plan_przyj_hist (id_plan_przyj, id_kolejki, dt_przes, data_na, doklad_plan, kat_medyczna, powod_zmiany)
        SELECT id_plan_przyj, id_kolejki, dt_przes, data_na, doklad_plan, kat_medyczna, powod_zmiany
          FROM plan_przyjecie WHERE id_plan_przyj = :0)sql",
                entryId);
}

// What RepointEntry and RecreateEntry need to know of a move. The number is the entry's position
// in the target queue; an invalid date means that none was given.
struct Move {
    int entryId;
    int sourceQueueId;
    int targetQueueId;
    int number;
    QDate date;
};

// The row keeps its id, so links to the entry still hold. Its history rows follow it to the new
// queue and are flagged as moved. Neither statement bumps a version; MoveEntryToQueue does that.
void RepointEntry(const Move& move)
{
    db::Execute(R"sql(
        UPDATE plan_przyjecie SET id_kolejki = :1, kol_nr_poz = :2, dt_rozp = coalesce(:3, dt_rozp) WHERE id_plan_przyj = :0)sql",
                move.entryId, move.targetQueueId, move.number, move.date);
    db::Execute(R"sql(UPDATE plan_przyj_hist SET id_kolejki = :1, czy_zmiana_kol = '1' WHERE id_plan_przyj = :0)sql",
                move.entryId, move.targetQueueId);
}

/// The copy of a closed entry is closed in the same way, so that a patient who was served does not wait again.
void CopyEntry(const Move& move)
{
    db::Execute(R"sql(
        INSERT INTO plan_przyjecie (id_kolejki, kol_nr_poz, kol_rok, ks_ocz_rok, ks_ocz_nr, dt_rozp, doklad_plan, data_na,
                                    kat_medyczna, kod_ch, id_lek_plan, kontakt_inny, id_pac, pac_id_os, pac_typ_id, status,
                                    powod_dezakt, powod_dezakt_opis, powod_dezakt_inny_kod, data_dezakt, id_opi_realiz)
        SELECT :1, :2, p.kol_rok, p.kol_rok, nextval('sysdbsequence'), coalesce(:3, p.dt_rozp), p.doklad_plan, p.data_na,
               p.kat_medyczna, p.kod_ch, p.id_lek_plan, p.kontakt_inny, p.id_pac, p.pac_id_os, p.pac_typ_id,
               coalesce(closed.status, '0'), coalesce(closed.powod_dezakt, '0'), closed.powod_dezakt_opis,
               closed.powod_dezakt_inny_kod, closed.data_dezakt, closed.id_opi_realiz
          FROM plan_przyjecie p
          LEFT JOIN plan_przyjecie closed ON closed.id_plan_przyj = p.id_plan_przyj AND closed.status = '3'
         WHERE p.id_plan_przyj = :0)sql",
                move.entryId, move.targetQueueId, move.number, move.date);
}

void RecreateEntry(const Move& move, const db::Row& entry)
{
    // No visit is set, so striking off clears the old row's visit link; the copy of a closed entry
    // has taken it over by then.
    Removal removal{.reason = RemovalReason::kMoved, .date = move.date.isValid() ? move.date.startOfDay() : Now()};
    // With a later date the statistics would count a closed entry as waiting in between.
    if (entry["status"] == QueueEntryStatus::kClosed && entry["data_dezakt"].HasValue())
        removal.date = entry["data_dezakt"].AsDateTime();
    if (IsProcedureQueue(move.sourceQueueId, ProcedureScope::K, Today()))
        removal.description = Format("Przeniesienie do kolejki: %d", move.targetQueueId);
    // The copy must come first: once struck off, the source has status '3', and an open entry
    // would be copied as closed.
    CopyEntry(move);
    StrikeOffEntry(move.entryId, removal);
}

} // namespace

bool IsEntryStatusReported(int entryId)
{
    return db::Exists(R"sql(SELECT 1 FROM plan_przyjecie WHERE id_plan_przyj = :0 AND status_ost IS NOT NULL)sql",
                      entryId);
}

// Looks for a row that is still active and negates the answer; a NULL reason counts as active,
// like '0'.
bool IsEntryDeactivated(int entryId)
{
    return !db::Exists(
        R"sql(SELECT 1 FROM plan_przyjecie WHERE id_plan_przyj = :0 AND coalesce(powod_dezakt, '0') = '0')sql",
        entryId);
}

// Without a date the last condition is switched off; with one, an entry that has no planned date
// does not count.
bool IsPatientInQueue(int patientId, int queueId, const QDateTime& plannedBy)
{
    return db::Exists(R"sql(
        SELECT 1 FROM plan_przyjecie WHERE id_pac = :0 AND id_kolejki = :1 AND status <> '3' AND (:2 IS NULL OR data_na <= :2))sql",
                      patientId, queueId, plannedBy);
}

// Groups the active entries of both patients by queue, so two entries in one queue give false even
// when both belong to the same patient. Deleted queues and closed entries are ignored.
bool PatientsShareNoQueue(int patientId, int otherPatientId)
{
    return !db::Exists(R"sql(
        SELECT 1 FROM plan_przyjecie JOIN kolejka USING (id_kolejki)
         WHERE id_pac IN (:0, :1) AND status <> '3' AND czy_usuniete = 'N'
         GROUP BY id_kolejki HAVING count(*) > 1)sql",
                       patientId, otherPatientId);
}

// The left join keeps entries whose queue has no procedure; their procedure name is then NULL. The
// count of queues in the cell includes the entry's own queue unless that is deleted.
std::optional<EntryDetails> GetEntryDetails(int entryId)
{
    const auto found = db::FirstRow(R"sql(
        SELECT k.nazwa, p.data_na, k.kod_kol_proc, s.nazwa AS procedure_name,
               (SELECT count(*) FROM kolejka c
                 WHERE c.kod_tech_komor_new = k.kod_tech_komor_new AND c.czy_usuniete = 'N') AS queues_in_cell
          FROM plan_przyjecie p JOIN kolejka k USING (id_kolejki) LEFT JOIN ps_sl_kolejka_proc s USING (kod_kol_proc)
         WHERE p.id_plan_przyj = :0)sql",
                                    entryId);
    if (!found)
        return std::nullopt;
    const db::Row& row = *found;
    return EntryDetails{.queueName = row["nazwa"].AsString(),
                        .queuesInCell = row["queues_in_cell"].AsInt(),
                        .plannedDate = row["data_na"].AsDateTime(),
                        .procedureCode = row["kod_kol_proc"].AsString(),
                        .procedureName = row["procedure_name"].AsString()};
}

// The lowest id comes first. IN keeps an entry from being listed twice when the unit has several
// matching codes.
std::vector<int> FindActiveEntryInUnit(int patientId, const QString& unit, const QDateTime& moment)
{
    return db::Column<int>(R"sql(
        SELECT id_plan_przyj FROM plan_przyjecie JOIN kolejka USING (id_kolejki)
         WHERE id_pac = :0 AND status <> '3' AND dt_rozp <= :2 AND czy_usuniete = 'N'
           AND kod_tech_komor_new IN (SELECT kod_nfz FROM jos_kody_nfz WHERE idk_jos = :1)
         ORDER BY id_plan_przyj)sql",
                           patientId, unit, moment);
}

// The outer transaction holds the update and the history row together, since ChangeEntries alone
// would commit before the history is written.
void RescheduleEntry(int entryId, const Rescheduling& change)
{
    db::InTransaction([&] {
        const int changed = ChangeEntries(R"sql(
            UPDATE plan_przyjecie
               SET data_na = :1, powod_zmiany = :2, doklad_plan = coalesce(:3, doklad_plan),
                   kat_medyczna = coalesce(:4, kat_medyczna), dt_przes = localtimestamp,
                   data_modyf = DEFAULT, uzy_modyf = DEFAULT
             WHERE id_plan_przyj = :0 AND powod_dezakt = '0' RETURNING id_kolejki)sql",
                                          entryId, change.plannedDate, change.reason, change.accuracy, change.category);
        // Zero means that the entry is removed or missing, and then there is nothing to record.
        // The history is copied from the row after the update, so it holds the new date, not the
        // one replaced.
        if (changed > 0)
            AddEntryHistory(entryId);
    });
}

// There is no condition on the status: an entry already closed gets the new reason and date.
// RecreateEntry relies on this when it moves a closed entry.
void StrikeOffEntry(int entryId, const Removal& removal)
{
    ChangeEntries(R"sql(
        UPDATE plan_przyjecie
           SET status = '3', powod_dezakt = :1, powod_dezakt_opis = :2, powod_dezakt_inny_kod = :3, data_dezakt = :4,
               id_opi_realiz = :5, data_modyf = DEFAULT, uzy_modyf = DEFAULT
         WHERE id_plan_przyj = :0 RETURNING id_kolejki)sql",
                  entryId, removal.reason, removal.description, removal.otherReasonCode, removal.date,
                  Variant(removal.visitId).NullIfZero());
}

// The status condition protects an entry closed earlier: its reason, date and visit stay, and its
// queue is not bumped.
void MarkEntryRealised(int entryId, int visitId)
{
    ChangeEntries(R"sql(
        UPDATE plan_przyjecie
           SET status = '3', powod_dezakt = '1', id_opi_realiz = :1, data_dezakt = (SELECT dt_od FROM opieka WHERE id_opi = :1),
               data_modyf = DEFAULT, uzy_modyf = DEFAULT
         WHERE id_plan_przyj = :0 AND status <> '3' RETURNING id_kolejki)sql",
                  entryId, visitId);
}

int MarkOverdueEntriesRealised(const db::Statement& listed, const QDateTime& moment)
{
    // The list's query becomes a subquery, so it may return other columns besides id_plan_przyj.
    // The closing date is read from each row: an entry planned for 3 May is closed as of 3 May,
    // whatever the moment passed.
    db::Statement update(R"frag(
        UPDATE plan_przyjecie
           SET status = '3', powod_dezakt = '1', data_dezakt = data_na, data_modyf = DEFAULT, uzy_modyf = DEFAULT
         WHERE data_na <= :0 AND status <> '3' AND id_plan_przyj IN (SELECT listed.id_plan_przyj FROM ()frag",
                         moment);
    update.Append(listed);
    // The list's text may end in a comment.
    update.Append(R"frag(
        ) AS listed) RETURNING id_kolejki)frag");
    return ChangeEntries(update);
}

// An open entry goes to status '1', a closed one keeps '3'. The queue is bumped in both cases, as
// the data shown for the entry have changed.
void MarkEntryChanged(int entryId)
{
    ChangeEntries(R"sql(
        UPDATE plan_przyjecie SET status = CASE status WHEN '3' THEN '3' ELSE '1' END, data_modyf = DEFAULT, uzy_modyf = DEFAULT
         WHERE id_plan_przyj = :0 RETURNING id_kolejki)sql",
                  entryId);
}

// Resetting the reason to '0' matters as much as the status, because RescheduleEntry and
// IsEntryDeactivated go by the reason.
void RestoreEntry(int entryId)
{
    ChangeEntries(R"sql(
        UPDATE plan_przyjecie
           SET status = '1', powod_dezakt = '0', id_opi_realiz = NULL, data_dezakt = NULL,
               data_modyf = DEFAULT, uzy_modyf = DEFAULT
         WHERE id_plan_przyj = :0 RETURNING id_kolejki)sql",
                  entryId);
}

// RETURNING still gives the queue of a deleted row, so it can be bumped afterwards.
void DeleteEntry(int entryId)
{
    ChangeEntries(R"sql(DELETE FROM plan_przyjecie WHERE id_plan_przyj = :0 RETURNING id_kolejki)sql", entryId);
}

// Closed entries move as well. Nothing here prevents two active entries in one queue;
// PatientsShareNoQueue tells beforehand whether that would happen.
void MovePatientEntries(int targetPatientId, int sourcePatientId)
{
    ChangeEntries(R"sql(UPDATE plan_przyjecie SET id_pac = :0 WHERE id_pac = :1 RETURNING id_kolejki)sql",
                  targetPatientId, sourcePatientId);
}

void MoveEntryToQueue(int entryId, int targetQueueId, QDate moveDate)
{
    db::InTransaction([&] {
        // The row lock lasts until the commit, so no other desk can change the entry between the
        // choice of method below and the writing.
        const auto found = db::FirstRow(R"sql(
            SELECT id_kolejki, id_pac, kol_rok, status, status_ost, data_dezakt
              FROM plan_przyjecie WHERE id_plan_przyj = :0 FOR NO KEY UPDATE)sql",
                                        entryId);
        if (!found)
            return;
        const db::Row& entry = *found;
        const Move move{.entryId = entryId,
                        .sourceQueueId = entry["id_kolejki"].AsInt(),
                        .targetQueueId = targetQueueId,
                        .number = NextPositionNumber(targetQueueId, entry["kol_rok"].AsInt()),
                        .date = moveDate};
        // The entry itself counts too, so moving an active entry to the queue it is already in
        // does nothing.
        if (IsPatientInQueue(entry["id_pac"].AsInt(), targetQueueId))
            return;
        if (entry["status_ost"].HasValue())
            RecreateEntry(move, entry);
        else
            RepointEntry(move);
        // Neither RepointEntry nor CopyEntry bumps a version, so both queues are bumped here: one
        // has lost an entry, the other has gained one.
        BumpQueueVersion(move.sourceQueueId);
        BumpQueueVersion(targetQueueId);
    });
}

} // namespace TPF_Kolejki_FunDod
