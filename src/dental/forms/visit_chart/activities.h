// The dental chart of a visit, and the review of a patient's charts.
#pragma once

#include "shell/activity.h"

inline constexpr int kVisitDentalChart = 4018;
inline constexpr int kPatientDentalCharts = 4019;

Activities VisitChartActivities();
