// Where the ordering data of the visit completion form come from: the referral of a stored visit, the booking that
// the visit realises, the prescription or referral issued on the coupon, and the identifiers by which the ordering
// institution and person are shown.
#pragma once

#include "platform/values/variant.h"

#include <QDateTime>

#include <optional>

namespace VisitCompletion {

/// The referral that a visit or a booking came with.
struct Referral {
    Variant date = {};
    /// typ_zlec
    Variant party = {};
    Variant institution = {};
    /// The referring staff member.
    Variant person = {};
    Variant resortCode7 = {};
    Variant resortCode8 = {};
};

struct VisitReferral {
    Referral referral = {};
    /// The visit's main final diagnosis; none when it has no such diagnosis.
    std::optional<Variant> mainDiagnosis = {};
};
std::optional<VisitReferral> ReferralOfVisit(int visit);

/// The patient's last current visit in the cell admitted on a referral dated before `day`: the one that a continued
/// referral continues.
std::optional<int> LastReferredVisit(int patient, const QDateTime& day, const QString& cell);

/// A booking of a person that is still to come.
struct BookingOrder {
    QDateTime start = {};
    QDateTime end = {};
    /// The user of the booked person.
    Variant doctor = {};
    QString cell = {};
    /// Only when the booking was made on a referral.
    std::optional<Referral> referral = {};
    Variant diagnosis = {};
};
std::optional<BookingOrder> ReadBookingOrder(int booking);

/// The prescription (numbered with the coupon) or the referral issued on the coupon.
struct CouponOrder {
    Variant document = {};
    Variant party = {};
    QDate date = {};
    /// A user.
    Variant issuer = {};
    Variant cell = {};
    Variant diagnosis = {};
    /// The visit that issued it.
    int visit = 0;
    Variant resortCode7 = {};
    Variant resortCode8 = {};
};
enum class CouponDocumentKind { Prescription, Referral };
std::optional<CouponOrder> ReadCouponOrder(const QString& coupon, CouponDocumentKind kind);

/// What an institution is known by besides its id.
struct InstitutionIdentifiers {
    QString code = {};
    QString regon = {};
    QString nip = {};
};
std::optional<InstitutionIdentifiers> FindInstitutionIdentifiers(const Variant& institution);

/// What a staff member is known by besides the id.
struct StaffIdentifiers {
    QString licence = {};
    QString pesel = {};
};
std::optional<StaffIdentifiers> FindStaffIdentifiers(const Variant& staff);

} // namespace VisitCompletion
