// The digits that prescriptions, coupons and referrals print as bar codes.
#pragma once

#include <QString>

namespace TPF_Gabinet_FunDod {

/// To be appended to the PESEL.
QChar PeselBarcodeCheckDigit(const QString& pesel);
/// Of a doctor's right-to-practise number; empty when that is blank.
QString NpwzBarcodeText(const QString& number);
/// Empty when the REGON is shorter than 7 characters.
QString RegonBarcodeText(const QString& regon);

} // namespace TPF_Gabinet_FunDod
