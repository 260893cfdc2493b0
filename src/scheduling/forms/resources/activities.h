// The activities of the bookable resources and the visit parameters.
#pragma once

#include "shell/activity.h"

namespace resource_activity {
inline constexpr int kVisitTypes = 2410;
inline constexpr int kNewResource = 2411;
inline constexpr int kResourceData = 2412;
inline constexpr int kTemplates = 2420;
inline constexpr int kResources = 2430;
} // namespace resource_activity

Activities ResourceActivities();
