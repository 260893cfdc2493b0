// Bar codes and QR codes as modules.
#pragma once

#include "platform/report/printout.h"

namespace report {

/// Interleaved 2 of 5. `code` is an even number of digits, or the text for a bar-code font that `BarcEncode` makes.
Symbol EncodeBarCode(const QString& code);

/// A QR code of error-correction level M. Raises when the text is too long for one.
Symbol EncodeQrCode(const QString& text);

} // namespace report
