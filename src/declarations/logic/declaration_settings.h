// The settings that the declarations read in more than one place.
#pragma once

#include "data/settings/setting.h"

namespace declaration_settings {

/// The locality that a new declaration's address starts with.
inline constexpr TextSetting DefaultLocality{"ORGANIZACJA.DOM\\POZ_MIEJSCOWOSC"};

} // namespace declaration_settings
