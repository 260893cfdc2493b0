// The cash register of the workstation, programmed from a price list.
#pragma once

#include "shell/activity.h"

namespace activity {
inline constexpr int kCashRegisterProgramming = 4108;
} // namespace activity

Activities CashRegisterActivities();
