// The register of contractors.
#pragma once

#include "shell/activity.h"

namespace activity {
inline constexpr int kContractors = 4140;
} // namespace activity

Activities ContractorRegisterActivities();
