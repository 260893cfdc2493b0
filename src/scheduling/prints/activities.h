// The activities of the printouts of schedules and planned visits.
#pragma once

#include "shell/activity.h"

Activities SchedulePrintActivities();
