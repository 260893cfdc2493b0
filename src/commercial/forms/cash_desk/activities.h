// The cash desk of a workstation with a fiscal printer.
#pragma once

#include "shell/activity.h"

Activities CashDeskActivities();
