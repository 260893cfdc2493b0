// Amounts as bills and receipts spell them.
#pragma once

#include "platform/values/decimal.h"

/// "sto dwadzieścia trzy złote 45/100". The sign and fractions of a grosz are not written.
QString AmountInWords(const Decimal& amount);
