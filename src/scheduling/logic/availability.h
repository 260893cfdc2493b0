// How much room the schedules still have, day by day: for the calendar of a month and for the list of free days.
#pragma once

#include "platform/values/timestamp.h"
#include "scheduling/logic/schedule_scope.h"

#include <map>
#include <vector>

enum class DayLoad { Free, Full, Blocked };

/// The scheduled and the blocked days of the month that holds `month`. The visit type and the place may be empty.
/// A day is full when its windows admit no more visits, or bookings cover each of them from start to end.
std::map<QDate, DayLoad> LoadOfMonth(const ScheduleScope& scope, QDate month);

enum class TimeOfDay { Any, Morning, Afternoon };

struct FreeDaysFilter {
    /// Any part may be empty.
    ScheduleScope scope = {};
    QDate first = {};
    QDate last = {};
    TimeOfDay timeOfDay = TimeOfDay::Any;
    bool freeOnly = true;
    bool nfzOnly = false;
};

/// The windows of one day that share their scope and their payer.
struct FreeDay {
    QDate day;
    ScheduleScope scope;
    bool nfzPayer = false;
    int limit = 0;
    int booked = 0;

    int Free() const { return std::max(limit - booked, 0); }
};

std::vector<FreeDay> FindFreeDays(const FreeDaysFilter& filter);
