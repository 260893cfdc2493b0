// The imports of the service catalogue from workbooks, which the catalogue's screen offers.
#pragma once

#include "shell/activity.h"

namespace activity {
inline constexpr int kImportServiceRanges = 4270;
inline constexpr int kImportServices = 4280;
} // namespace activity

Activities WorkbookImportActivities();
