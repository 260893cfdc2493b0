// The activities of the prescriptions' topics, which the package adds.
#pragma once

#include "shell/activity.h"

Activities PrescriptionActivities();
Activities CouponActivities();
Activities BlankPrescriptionActivities();
