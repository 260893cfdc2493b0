// The price lists, and the programming of the cash register from one of them.
#pragma once

#include "shell/activity.h"

namespace activity {
inline constexpr int kCashRegisterProgramming = 4108;
inline constexpr int kPriceLists = 4120;
} // namespace activity

Activities PriceListActivities();
