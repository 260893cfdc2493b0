// The ready-made packages of services.
#pragma once

#include "shell/activity.h"

namespace activity {
inline constexpr int kServicePackages = 4130;
} // namespace activity

Activities PackageActivities();
