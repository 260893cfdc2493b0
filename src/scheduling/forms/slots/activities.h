// The activity of the free-slot finder.
#pragma once

#include "shell/activity.h"

namespace slot_activity {
inline constexpr int kFreeSlots = 2445;
} // namespace slot_activity

Activities SlotActivities();
