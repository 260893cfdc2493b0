// The bills issued to patients and to contractors.
#pragma once

#include "shell/activity.h"

Activities BillActivities();
