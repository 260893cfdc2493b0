// The layouts of a coupon's number. Each has 20 digits:
//
//     free         installation (8), serial (8), "900", check digit
//     from a card  payer's branch (2), PESEL (11), the card's counter (5), "1", check digit
//     personal     PESEL (11), and its series in digits 17 and 18
#pragma once

#include <QString>

namespace TKupony {

/// The eight digits that begin this installation's free coupons.
QString GetInstallationCode();
/// One that is not in the register, and that no other station will get.
QString GenerateFreeNumber();
/// Reads the inserted card and raises its counter.
QString GenerateCardNumber();

bool IsFreeKindNumber(const QString& number);
bool IsCardCouponNumber(const QString& number);
bool IsPeselNumber(const QString& number);
bool IsPeselNumber53(const QString& number);
bool IsPeselNumber22(const QString& number);

} // namespace TKupony
