// The activities of the schedules: the week of a person, generating and deleting periods, and their printouts.
#pragma once

#include "shell/activity.h"

namespace schedule_activity {
inline constexpr int kSchedule = 2415;
inline constexpr int kPrintSchedule = 2417;
inline constexpr int kPrintVisitPlan = 2418;
inline constexpr int kGenerate = 2440;
inline constexpr int kPlannedVisits = 2446;
inline constexpr int kDeletePeriod = 2450;
inline constexpr int kPlannedVisitsReport = 2470;
} // namespace schedule_activity

Activities ScheduleActivities();
