// The activities of the work templates.
#pragma once

#include "shell/activity.h"

namespace template_activity {
inline constexpr int kNewTemplate = 2413;
inline constexpr int kTemplateData = 2414;
inline constexpr int kTemplates = 2420;
} // namespace template_activity

Activities TemplateActivities();
