// What the visit completion form asks of a typed coupon number before it takes it: whether a hospital stay used it,
// whether it is registered to a patient, and the state in which a visit without coupon may take it.
#pragma once

#include <QString>

#include <optional>

namespace VisitCompletion {

/// A hospital stay carries the number; its data are seen in the list of visits, not here.
bool IsStayCoupon(const QString& coupon);

/// Registered to some patient.
bool IsCouponRegistered(const QString& coupon);

/// The coupon as the register holds it.
struct RegisteredCoupon {
    /// rum_kupon.status_real: P issued and unused, A annulled, any other letter used.
    QString status = {};
    /// rum_kupon.status_pers: W is a blank coupon, whose patient is not compared.
    QString personalisation = {};
    QString patient = {};
};
std::optional<RegisteredCoupon> FindCoupon(const QString& coupon);

} // namespace VisitCompletion
