/*
 * Looks up a typed coupon number in the stays and in the coupon register, by exact match and
 * without changing anything.
 */
#include "settlement/logic/visits/coupon_checks.h"

#include "data/db.h"

namespace VisitCompletion {

bool IsStayCoupon(const QString& coupon)
{
    return db::Exists(R"sql(SELECT 1 FROM opieka WHERE kupon_rum_nr = :0 AND r_wizyty = 'H')sql", coupon);
}

bool IsCouponRegistered(const QString& coupon)
{
    // A coupon that is in the register without a patient does not count here, though FindCoupon
    // returns it.
    return db::Exists(R"sql(SELECT 1 FROM rum_kupon WHERE nr_kuponu = :0 AND id_pac IS NOT NULL)sql", coupon);
}

std::optional<RegisteredCoupon> FindCoupon(const QString& coupon)
{
    const auto row =
        db::FirstRow(R"sql(SELECT status_real, status_pers, id_pac FROM rum_kupon WHERE nr_kuponu = :0)sql", coupon);
    // Nothing means that the register lacks the number.
    if (!row)
        return std::nullopt;
    return RegisteredCoupon{.status = (*row)["status_real"].AsString(),
                            .personalisation = (*row)["status_pers"].AsString(),
                            .patient = (*row)["id_pac"].AsString()};
}

} // namespace VisitCompletion
