// Amounts of money as the cash desk counts and writes them.
#pragma once

#include "platform/values/variant.h"

/// Halves go to the even neighbour, as fiscal devices round them.
Decimal RoundHalfToEven(const Decimal& value, int places);

/// "1 234,50"
QString AmountText(const Decimal& amount);
/// "10,00%" for a percent, else the amount; empty without a discount.
QString DiscountText(const Variant& percent, const Variant& amount);
