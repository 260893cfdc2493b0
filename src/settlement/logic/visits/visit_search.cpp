/*
 * Looks up visits in opieka that meet given days or already hold a given coupon, without writing
 * anything. Both day searches leave out rows that are not current or are of kind H, and find
 * nothing when there is no start. An open end counts as the first day.
 */
#include "settlement/logic/visits/visit_search.h"

#include "data/db.h"

namespace VisitCompletion {

bool FindOverlappingVisit(int patient, const VisitDays& days)
{
    if (!days.from.isValid())
        return false;
    // The added day makes the stored last day count: a visit of 1 to 3 March spans up to 4 March,
    // so a search on 3 March meets it.
    return db::Exists(R"sql(
        SELECT 1 FROM opieka
         WHERE id_pac = :0 AND czy_aktualna AND r_wizyty <> 'H' AND (kupon_rum_nr IS NULL OR NOT :3::boolean)
           AND (date_trunc('day', dt_od), date_trunc('day', coalesce(dt_do, dt_od)) + interval '1 day')
               OVERLAPS (date_trunc('day', CAST(:1 AS timestamp)), date_trunc('day', CAST(:2 AS timestamp))))sql",
                      patient, days.from, days.to.isValid() ? days.to : days.from, days.realisation);
}

DoctorVisit FindDoctorVisitOnDays(int patient, int doctor, const VisitDays& days)
{
    if (!days.from.isValid())
        return {};
    // The count and the visit of the first day in one statement.
    const auto row = db::FirstRow(R"sql(
        SELECT count(*) AS visits,
               min(id_opi) FILTER (WHERE date_trunc('day', dt_od) = date_trunc('day', CAST(:2 AS timestamp))) AS id_opi,
               min(dt_od) FILTER (WHERE date_trunc('day', dt_od) = date_trunc('day', CAST(:2 AS timestamp))) AS dt_od
          FROM opieka
         WHERE id_pac = :0 AND id_lek_prow = :1 AND czy_aktualna AND r_wizyty <> 'H'
           AND (kupon_rum_nr IS NULL OR NOT :4::boolean)
           AND (date_trunc('day', dt_od), date_trunc('day', coalesce(dt_do, dt_od)) + interval '1 day')
               OVERLAPS (date_trunc('day', CAST(:2 AS timestamp)), date_trunc('day', CAST(:3 AS timestamp))))sql",
                                  patient, doctor, days.from, days.to.isValid() ? days.to : days.from,
                                  days.realisation);
    // An aggregate without GROUP BY gives one row even when no visit matches, so the count can be
    // read.
    const int count = (*row)["visits"].AsInt();
    if (count > 1)
        return {.visit = -1};
    // A single visit that began before the first day is counted but has no id_opi here, so it
    // gives 0.
    if (count == 0 || (*row)["id_opi"].IsNull())
        return {};
    return {.visit = (*row)["id_opi"].AsInt(), .start = (*row)["dt_od"].AsDateTime()};
}

bool IsCouponUsedByVisit(const QString& coupon, int visit)
{
    return !coupon.isEmpty() &&
           db::Exists(R"sql(SELECT 1 FROM opieka WHERE kupon_rum_nr = :0 AND id_opi <> :1)sql", coupon, visit);
}

} // namespace VisitCompletion
