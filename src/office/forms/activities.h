// The rows of the office's activities, one function for each topic.
#pragma once

#include "shell/activity.h"

/// Opening the office for a patient or a booking, cancelling and withdrawing, the patients of the day, the history.
Activities OfficeActivities();
