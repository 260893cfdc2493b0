#include "settlement/logic/visits/visit_search.h"

#include "data/db.h"

namespace VisitCompletion {

int FindDoctorVisitOnDay(int patient, int doctor, const QDate& day)
{
    if (patient == 0 || doctor == 0 || !day.isValid())
        return 0;
    const std::vector<int> visits = db::Column<int>(R"sql(
        SELECT id_opi FROM opieka
         WHERE id_pac = :0 AND id_lek_prow = :1 AND czy_aktualna AND r_wizyty IS DISTINCT FROM 'H'
           AND dt_od >= :2::date AND dt_od < :2::date + 1
         LIMIT 2)sql",
                                                    patient, doctor, day);
    if (visits.size() > 1)
        return -1;
    return visits.empty() ? 0 : visits.front();
}

bool IsCouponUsedByVisit(const QString& coupon, int visit)
{
    return !coupon.isEmpty() &&
           db::Exists(R"sql(SELECT 1 FROM opieka WHERE kupon_rum_nr = :0 AND id_opi <> :1)sql", coupon, visit);
}

} // namespace VisitCompletion
