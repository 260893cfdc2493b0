#include "scheduling/logic/queues/statistics.h"

#include "data/db.h"
#include "platform/values/clock.h"
#include "scheduling/logic/queues/codes.h"

namespace TPF_Kolejki_FunDod {
namespace {

// A queue whose procedure is on the payer's extended list is counted alone, any other with its whole cell: such a
// queue's unit is the first queue of its cell that is not on the list. A patient who waits both in the cell's own queue
// and for one of its procedures is counted once, with the procedure. Only the entries of a cell's own queue look for
// the patient's other entries, through the patient's index; without the fence (OFFSET 0) the server would rather hash
// every entry that waits for a procedure. Each queue and category is counted on its own, from the index of its entries
// alone, and the units sum the queues up: grouping all the half-year's entries by unit, the server would sort them. The
// categories are named again as the index names them, or the server could not use it for a category given by a row.
constexpr auto kWaiting = R"sql(
    WITH queue AS MATERIALIZED (
        SELECT id_kolejki, rodzaj_kolejki, is_active, is_listed,
               CASE WHEN is_listed THEN id_kolejki
                    WHEN cell IS NOT NULL THEN min(id_kolejki) OVER (PARTITION BY cell, is_listed) END AS unit
          FROM (SELECT id_kolejki, rodzaj_kolejki, kod_tech_komor_new AS cell, czy_usuniete = 'N' AS is_active,
                       EXISTS (SELECT FROM ps_sl_kol_proc_ext x
                                WHERE x.kod_kol_proc = coalesce(k.kod_kol_proc, k.kod_proc)
                                  AND :next_month BETWEEN x.dt_od AND x.dt_do) AS is_listed
                  FROM kolejka k) k
    ), asked AS (
        SELECT id_kolejki AS asked, unit FROM queue WHERE id_kolejki = ANY(:queues)
    ), counted AS MATERIALIZED (
        SELECT id_kolejki, unit, rodzaj_kolejki, (rodzaj_kolejki = 'P') IS NOT TRUE AND NOT is_listed AS looks_further
          FROM queue
         WHERE is_active AND unit IN (SELECT unit FROM asked)
    ), total AS (
        SELECT q.unit, c.kat_medyczna, sum(waiting) AS waiting, sum(planned) AS planned,
               extract(epoch FROM sum(planned_wait)) AS planned_seconds, sum(served) AS served,
               sum(served_days) AS served_days
          FROM counted q
         CROSS JOIN (VALUES ('P'), ('S')) c (kat_medyczna)
         CROSS JOIN LATERAL (
                SELECT count(*) FILTER (WHERE waits) AS waiting,
                       count(data_na) FILTER (WHERE waits) AS planned,
                       sum(data_na - dt_rozp) FILTER (WHERE waits) AS planned_wait,
                       count(*) FILTER (WHERE was_served) AS served,
                       sum(data_dezakt::date - dt_rozp::date) FILTER (WHERE was_served) AS served_days
                  FROM (SELECT data_na, dt_rozp, data_dezakt,
                               data_dezakt IS NULL OR data_dezakt >= :next_month AS waits,
                               powod_dezakt = '1' AND dt_rozp >= '2007-01-01' AND data_dezakt < :next_month
                                   AS was_served
                          FROM plan_przyjecie e
                         WHERE id_kolejki = q.id_kolejki
                           AND kat_medyczna = c.kat_medyczna AND kat_medyczna IN ('P', 'S')
                           AND coalesce(data_dezakt, 'infinity') >= :half_year AND dt_rozp < :next_month
                           AND (NOT q.looks_further
                                OR NOT EXISTS (SELECT FROM plan_przyjecie p JOIN counted pq USING (id_kolejki)
                                                WHERE p.id_pac = e.id_pac AND pq.unit = q.unit
                                                  AND pq.rodzaj_kolejki = 'P' AND p.dt_rozp < :next_month
                                                  AND (p.data_dezakt IS NULL OR p.data_dezakt >= :next_month)
                                                OFFSET 0))) e
                HAVING count(*) > 0) n
         GROUP BY q.unit, c.kat_medyczna
    )
    SELECT asked, kat_medyczna, waiting::int AS waiting,
           greatest(round(served_days::numeric / nullif(served, 0)), 0)::int AS real_wait,
           greatest(ceil(planned_seconds / nullif(planned, 0) / 86400), 0)::int AS planned_wait
      FROM asked JOIN total USING (unit))sql";

// The queue of a cell takes in the cell's other reported queues that are not on the extended list. A patient moved to
// another queue counts as removed. The scope is made first (each queue asked for, and a cell's queue with the others of
// its cell): joined by its condition, each removal of the clinic would be tried against each queue asked for. The
// removals are counted by queue and category, from the index of their moment alone, before the scope sums them up.
constexpr auto kRemovals = R"sql(
    WITH scope AS MATERIALIZED (
        SELECT id_kolejki AS asked, id_kolejki FROM kolejka WHERE id_kolejki = ANY(:queues)
        UNION
        SELECT asked.id_kolejki, q.id_kolejki
          FROM kolejka asked
          JOIN kolejka q ON q.kod_tech_komor_new = asked.kod_tech_komor_new
         WHERE asked.id_kolejki = ANY(:queues) AND asked.rodzaj_kolejki = 'K'
           AND q.czy_eksport IN ('1', 'T') AND q.czy_usuniete = 'N'
           AND NOT EXISTS (SELECT FROM ps_sl_kol_proc_ext x
                            WHERE x.kod_kol_proc = coalesce(q.kod_kol_proc, q.kod_proc)
                              AND :month BETWEEN x.dt_od AND x.dt_do)
    ), total AS (
        SELECT q.id_kolejki, c.kat_medyczna, n.*
          FROM (SELECT DISTINCT id_kolejki FROM scope) q
         CROSS JOIN (VALUES ('P'), ('S')) c (kat_medyczna)
         CROSS JOIN LATERAL (
                SELECT count(*) FILTER (WHERE moment >= :month) AS removed,
                       count(*) FILTER (WHERE is_realised AND moment >= :month) AS realised,
                       count(*) FILTER (WHERE is_realised) AS realised_in_half_year
                  FROM (SELECT powod_dezakt = '1' AS is_realised,
                               coalesce(data_dezakt, CASE WHEN powod_dezakt = '1' THEN data_na END) AS moment
                          FROM plan_przyjecie
                         WHERE id_kolejki = q.id_kolejki
                           AND kat_medyczna = c.kat_medyczna AND kat_medyczna IN ('P', 'S')
                           AND coalesce(data_dezakt, CASE WHEN powod_dezakt = '1' THEN data_na END) >= :half_year
                           AND coalesce(data_dezakt, CASE WHEN powod_dezakt = '1' THEN data_na END) < :next_month) e
                HAVING count(*) > 0) n
        UNION ALL
        SELECT id_kolejki, kat_medyczna, count(*) FILTER (WHERE moment >= :month), 0, 0
          FROM (SELECT h.id_kolejki, h.kat_medyczna, coalesce(h.dt_przes, h.data_na) AS moment
                  FROM plan_przyj_hist h JOIN plan_przyjecie p USING (id_plan_przyj)
                 WHERE h.czy_zmiana_kol = '1' AND p.id_kolejki <> h.id_kolejki) h
         WHERE moment >= :half_year AND moment < :next_month AND kat_medyczna IN ('P', 'S')
           AND id_kolejki IN (SELECT id_kolejki FROM scope)
         GROUP BY id_kolejki, kat_medyczna
    )
    SELECT asked, kat_medyczna, sum(removed)::int AS removed, sum(realised)::int AS realised,
           sum(realised_in_half_year)::int AS realised_in_half_year
      FROM scope JOIN total USING (id_kolejki)
     GROUP BY asked, kat_medyczna)sql";

QDate FirstDayOfMonth(QDate day)
{
    return {day.year(), day.month(), 1};
}

} // namespace

std::map<int, QueueStatistics> ComputeStatistics(const std::vector<int>& queueIds, QDate reportingDate)
{
    const QDate month = FirstDayOfMonth(reportingDate);
    const db::Params params{
        {"queues", queueIds}, {"month", month}, {"next_month", month.addMonths(1)}, {"half_year", month.addMonths(-5)}};

    std::map<int, QueueStatistics> statistics;
    for (const int queueId : queueIds)
        statistics[queueId] = {};
    const auto casesOf = [&](const db::Row& row) -> CaseStatistics& {
        QueueStatistics& queue = statistics[row["asked"].AsInt()];
        return row["kat_medyczna"] == MedicalCategory::kUrgent ? queue.urgent : queue.stable;
    };

    for (const db::Row& row : db::Rows(kWaiting, params)) {
        CaseStatistics& cases = casesOf(row);
        cases.waiting = row["waiting"].AsInt();
        cases.realWaitDays = row["real_wait"].AsInt();
        cases.plannedWaitDays = row["planned_wait"].AsInt();
    }
    for (const db::Row& row : db::Rows(kRemovals, params)) {
        CaseStatistics& cases = casesOf(row);
        cases.removedInMonth = row["removed"].AsInt();
        cases.realisedInMonth = row["realised"].AsInt();
        cases.realisedInSixMonths = row["realised_in_half_year"].AsInt();
    }
    return statistics;
}

std::vector<QDate> LatestReportingDates(int count)
{
    const QDate firstUnfinished = FirstDayOfMonth(Today().addDays(1));
    std::vector<QDate> dates;
    for (int back = 0; back < count; ++back)
        dates.push_back(firstUnfinished.addMonths(-back).addDays(-1));
    return dates;
}

} // namespace TPF_Kolejki_FunDod
