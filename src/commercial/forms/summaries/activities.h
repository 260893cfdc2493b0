// The summaries of receipts, services and refunds of a period.
#pragma once

#include "shell/activity.h"

Activities SummaryActivities();
