// The catalogue of paid services: ranges above, the services of the chosen range below.
#pragma once

#include "shell/activity.h"

namespace activity {
inline constexpr int kServiceCatalogue = 4110;
} // namespace activity

Activities ServiceCatalogueActivities();
