#include "core/text/check_digit.h"

QChar WeightedCheckDigit(const QString& digits, const std::array<int, 4>& weights)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += std::max(0, digits[i].digitValue()) * weights[i % weights.size()];
    return QChar(u'0' + sum % 10);
}

QString WithCheckDigit(const QString& digits)
{
    return digits + WeightedCheckDigit(digits);
}
