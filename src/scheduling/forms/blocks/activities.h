// The activity of the staff's blocks.
#pragma once

#include "shell/activity.h"

namespace block_activity {
inline constexpr int kBlocks = 2416;
} // namespace block_activity

Activities BlockActivities();
