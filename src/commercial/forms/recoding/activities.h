// The contractors' own codes of the catalogue's services.
#pragma once

#include "shell/activity.h"

Activities ServiceRecodingActivities();
