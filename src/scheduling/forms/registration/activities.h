// The activities of registering visits: a new registration, its correction and its withdrawal.
#pragma once

#include "shell/activity.h"

Activities RegistrationActivities();
