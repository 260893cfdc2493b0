// The searches of the visit completion form for visits that a new one meets: any current visit of the patient on the
// same days, and the one visit of the same doctor that a new one completes instead of being created. A hospital stay
// never counts; for a realisation only visits that have no coupon yet do.
#pragma once

#include <QDateTime>

namespace VisitCompletion {

/// The days from `from` to `to`; both null when the visit has no start yet.
struct VisitDays {
    QDateTime from = {};
    QDateTime to = {};
    /// Of a realisation, not of a prescription or a referral.
    bool realisation = true;
};

bool FindOverlappingVisit(int patient, const VisitDays& days);

struct DoctorVisit {
    /// 0 when there is none, -1 when there are several on these days.
    int visit = 0;
    QDateTime start = {};
};

/// The one visit of the doctor (a user) on these days, when it starts on the first of them.
DoctorVisit FindDoctorVisitOnDays(int patient, int doctor, const VisitDays& days);

/// The valid PESEL that a card or a personal coupon number carries; empty for a free coupon, for a PESEL that is
/// wrong or all zeros, and for any other number.
QString PeselOfCoupon(const QString& coupon);

/// Whether another visit than `visit` has the coupon.
bool IsCouponUsedByVisit(const QString& coupon, int visit = 0);

} // namespace VisitCompletion
