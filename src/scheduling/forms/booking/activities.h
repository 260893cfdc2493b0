// The activities of the appointment book and of booking: making, changing, cancelling, deleting and realising.
#pragma once

#include "shell/activity.h"

Activities BookingActivities();
