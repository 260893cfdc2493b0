// The module's activities, topic by topic. Each list stands in an activities.cpp beside its screens.
#pragma once

#include "shell/activity.h"
