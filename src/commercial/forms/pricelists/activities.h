// The price lists, from which the cash register is programmed.
#pragma once

#include "commercial/forms/cash_register/activities.h"

namespace activity {
inline constexpr int kPriceLists = 4120;
} // namespace activity

Activities PriceListActivities();
