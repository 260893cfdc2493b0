/*
 * Turns identification numbers into digit strings of fixed width and has the check digit computed
 * over that string, not over the raw input.
 */
#include "office/logic/barcode_texts.h"

#include "core/text/check_digit.h"

namespace TPF_Gabinet_FunDod {

QChar PeselBarcodeCheckDigit(const QString& pesel)
{
    constexpr int kPeselLength = 11;
    return WeightedCheckDigit(pesel.left(kPeselLength));
}

QString NpwzBarcodeText(const QString& number)
{
    constexpr int kLength = 7;
    QString digits = number.trimmed();
    if (digits.isEmpty())
        return {};
    digits.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    return WithCheckDigit("30" + digits.rightJustified(kLength, u'0'));
}

QString RegonBarcodeText(const QString& regon)
{
    constexpr int kOldLength = 7;
    constexpr int kLength = 9;
    if (regon.trimmed().isEmpty() || regon.size() < kOldLength)
        return {};
    // Seven characters get two zeros in front, so 1234567 becomes 001234567; of a 14-character
    // number only the first nine count.
    const QString digits = regon.size() == kOldLength ? regon.rightJustified(kLength, u'0') : regon.left(kLength);
    return WithCheckDigit("2" + digits + "000");
}

} // namespace TPF_Gabinet_FunDod
