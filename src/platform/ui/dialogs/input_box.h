// A small dialog that asks for one number or one text. The result is empty when the user cancels.
#pragma once

#include "platform/values/decimal.h"

namespace TInputDataBox {

std::optional<Decimal> InputFloatBox(const QString& caption, const QString& prompt, int decimalPlaces,
                                     const Decimal& value = {});
std::optional<QString> InputStringBox(const QString& caption, const QString& prompt, const QString& text = {});

} // namespace TInputDataBox
