// The activities of the drug dictionary.
#pragma once

#include "shell/activity.h"

Activities DrugActivities();
