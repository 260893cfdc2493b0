/*
 * Rounds decimal amounts and writes them, and discounts, as text.
 */
#include "commercial/logic/amounts.h"

#include "platform/values/format.h"

Decimal RoundHalfToEven(const Decimal& value, int places)
{
    // For 0.125 the neighbours are 0.13 and 0.12; 0.13 / 0.02 is 6.5, not whole, so 0.12 is
    // returned. An exact value passes the half test too, but both neighbours equal it.
    const Decimal away = value.Rounded(places);
    const Decimal toward = value.Truncated(places);
    const bool half = away - value == value - toward;
    const bool awayIsEven = (away / Decimal::FromUnits(2, places)).IsInteger();
    return half && !awayIsEven ? toward : away;
}

QString AmountText(const Decimal& amount)
{
    return FormatNumber(amount, ",0.00");
}

QString DiscountText(const Variant& percent, const Variant& amount)
{
    if (percent.HasValue())
        return AmountText(percent.AsDecimal()) + "%";
    return amount.HasValue() ? AmountText(amount.AsDecimal()) : QString();
}
