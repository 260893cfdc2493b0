// The reports that a cash register gives of itself.
#pragma once

#include "shell/activity.h"

Activities RegisterReportActivities();
