// The register of the payer's coupons (rum_kupon). Every visit and every referral takes one.
//
// A coupon is T temporary until its printing is confirmed, then P issued; in use it is R realised, Z given with a
// referral or H realised by a hospital stay; A is cancelled. A patient of 0 means none.
#pragma once

#include "patients/logic/coupon_numbers.h"
#include "platform/values/error.h"

class EKuponyException : public Error {
public:
    using Error::Error;
};

namespace TKupony {

/// rum_kupon.status_pers
enum class Source : char { Card = 'S', Free = 'V', Blank = 'W' };
enum class Printed { No, Here };

/// Registers a new temporary coupon and gives its number. A blank one belongs to no patient.
QString CreateCoupon(Source source, int patient, const QString& unit = {}, Printed printed = Printed::Here);

/// Issues the temporary coupons that the user has made today for the patient.
void CommitPrintedCoupons(int patient);
/// Asks whether they came out right, and issues or cancels them by the answer.
bool ConfirmCouponsPrinted(int patient);

/// Assigns a coupon or a prescription number to the patient, entering it when it is new. False when it is spent or
/// somebody else's; raises when the text is no such number.
bool RegisterCouponNumber(const QString& number, int patient, const QString& unit = {});

/// False unless the coupon is issued and unused.
bool CancelCoupon(const QString& number);
/// False unless the coupon is cancelled or temporary.
bool RestoreCoupon(const QString& number);

/// Marks the coupon as realised by a hospital stay.
void OznaczJakoZrealizowany(const QString& number, const QString& unit, int stay);
/// Makes the coupon unused again.
void ResetRealisation(const QString& number);

} // namespace TKupony
