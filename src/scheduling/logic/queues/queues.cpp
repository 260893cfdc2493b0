/*
 * Reads facts about waiting queues from kolejka and plan_przyjecie, and changes a queue's version,
 * assessment date and deletion state. NextPositionNumber and DeleteQueue take the lock on the
 * queue's row first, so two of them working on the same queue run one after the other. An entry
 * with status '3' does not count as active here. DeleteQueue falls back to a mark and then passes
 * through BumpQueueVersion.
 */
#include "scheduling/logic/queues/queues.h"

#include "core/app_context.h"
#include "data/db.h"
#include "platform/values/clock.h"

namespace TPF_Kolejki_FunDod {
namespace {

/// A statement of its own, so that the next one sees what the previous holder of the lock stored.
void LockQueue(int queueId)
{
    // In PostgreSQL this lock excludes other holders of it and updates of the row, but not the
    // weaker key lock that foreign key checks take.
    db::Execute(R"sql(SELECT 1 FROM kolejka WHERE id_kolejki = :0 FOR NO KEY UPDATE)sql", queueId);
}

} // namespace

// Each value other than 'N' counts as deleted, so both 'T' and 'U' do. A queue that does not exist
// gives false.
bool IsQueueDeleted(int queueId)
{
    return db::Exists(R"sql(SELECT 1 FROM kolejka WHERE id_kolejki = :0 AND czy_usuniete <> 'N')sql", queueId);
}

bool QueueHasActiveEntries(int queueId)
{
    return db::Exists(R"sql(SELECT 1 FROM plan_przyjecie WHERE id_kolejki = :0 AND status <> '3' LIMIT 1)sql", queueId);
}

bool IsProcedureQueue(int queueId, ProcedureScope scope, QDate day)
{
    // The queue's kod_kol_proc goes before its kod_proc. Both ends of the validity period belong
    // to it, and for `Any` the parameter :2 is true, which switches the test of zakres_spraw off.
    return db::Exists(R"sql(
        SELECT 1 FROM kolejka k JOIN ps_sl_kol_proc_ext x ON x.kod_kol_proc = coalesce(k.kod_kol_proc, k.kod_proc)
         WHERE k.id_kolejki = :0 AND :1 BETWEEN x.dt_od AND x.dt_do AND (:2 OR x.zakres_spraw = 'K'))sql",
                      queueId, day, scope == ProcedureScope::Any);
}

QDateTime FirstStableCaseDate(int queueId)
{
    // An aggregate without matching rows still returns one row holding NULL, hence the optional
    // and its fallback.
    const QDateTime endOfCalendar({9999, 12, 31}, {23, 59, 59, 999});
    return db::Scalar<std::optional<QDateTime>>(R"sql(
        SELECT min(data_na) FROM plan_przyjecie
         WHERE id_kolejki = :0 AND status <> '3' AND kat_medyczna = 'S' AND data_na >= :1)sql",
                                                queueId, Now())
        .value_or(endOfCalendar);
}

QDateTime LastPlannedDate(int queueId, int year, const QString& category)
{
    // PostgreSQL's greatest skips NULL, so without matching entries the result is the current
    // time.
    return db::Scalar<QDateTime>(R"sql(
        SELECT greatest(max(data_na), :3) FROM plan_przyjecie
         WHERE id_kolejki = :0 AND kol_rok = :1 AND kat_medyczna = :2 AND status <> '3')sql",
                                 queueId, year, category, Now());
}

int NextPositionNumber(int queueId, int year)
{
    // The lock must come before the maximum is read, or two callers could draw the same number.
    // Entries of every status count, so with 41 as the highest the next is 42 even if entry 41 is
    // inactive.
    LockQueue(queueId);
    return 1 +
           db::Scalar<int>(R"sql(SELECT max(kol_nr_poz) FROM plan_przyjecie WHERE id_kolejki = :0 AND kol_rok = :1)sql",
                           queueId, year);
}

std::optional<ResortCodes> GetResortCodesOfCell(const QString& cellCode, int year)
{
    // Only part VII has a default: NULL and an empty text both become '000'.
    const auto row = db::FirstRow(R"sql(
        SELECT coalesce(nullif(kod_res_7, ''), '000'), kod_res_8 FROM komorki_swiadcz WHERE kod_nfz = :0 AND rok = :1)sql",
                                  cellCode, year != 0 ? year : AppCtxGeneral().GetWorkYear());
    if (!row)
        return std::nullopt;
    return ResortCodes{.partVII = (*row)[0].AsString(), .partVIII = (*row)[1].AsString()};
}

void BumpQueueVersion(int queueId)
{
    // With akt_nr_wersji and eksp_nr_wersji both 4, the first call makes the current version 5;
    // further calls find 4 against 5 and change nothing until 5 is exported.
    db::Execute(R"sql(
        UPDATE kolejka SET akt_nr_wersji = akt_nr_wersji + 1, nr_generacji = NULL
         WHERE id_kolejki = :0 AND coalesce(eksp_nr_wersji, 0) = akt_nr_wersji AND czy_usuniete <> 'U')sql",
                queueId);
}

void AdvanceAssessmentDate(int queueId, QDate reportingDate)
{
    // A queue that has no date yet takes the reporting date, as greatest skips NULL.
    db::Execute(R"sql(UPDATE kolejka SET data_oceny = greatest(data_oceny, :1) WHERE id_kolejki = :0)sql", queueId,
                reportingDate);
}

void DeleteQueue(int queueId)
{
    db::InTransaction([&] {
        LockQueue(queueId);
        const int removed = db::Execute(R"sql(
            DELETE FROM kolejka k
             WHERE id_kolejki = :0 AND eksp_nr_wersji IS NULL AND data_eksportu_ost IS NULL
               AND NOT EXISTS (SELECT FROM plan_przyjecie p WHERE p.id_kolejki = k.id_kolejki))sql",
                                        queueId);
        // This leaves only the lambda; with the row gone there is nothing to mark.
        if (removed > 0)
            return;
        // Only 'N' becomes 'T', so a queue marked 'U' keeps its mark.
        db::Execute(R"sql(UPDATE kolejka SET czy_usuniete = 'T' WHERE id_kolejki = :0 AND czy_usuniete = 'N')sql",
                    queueId);
        BumpQueueVersion(queueId);
    });
}

} // namespace TPF_Kolejki_FunDod
