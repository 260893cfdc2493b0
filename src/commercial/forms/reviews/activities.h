// The reviews of the commercial module.
#pragma once

#include "shell/activity.h"

Activities ReviewActivities();
