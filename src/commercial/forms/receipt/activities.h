// A receipt or an invoice of lines typed by hand.
#pragma once

#include "shell/activity.h"

namespace activity {
inline constexpr int kFreeReceipt = 4101;
} // namespace activity

Activities FreeReceiptActivities();
