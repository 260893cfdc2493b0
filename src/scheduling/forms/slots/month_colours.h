// Shows on a month calendar which days are free, full or blocked.
#pragma once

#include "platform/ui/element.h"
#include "platform/ui/planner/month_calendar.h"
#include "scheduling/logic/availability.h"

namespace TKalendarz {

/// Colours the month in sight; without a resource it only clears the colours. The visit type and place may be empty.
void ColourMonth(MonthCalendar& calendar, const ScheduleScope& scope);
QColor ColourOf(DayLoad load);
/// A line for under the calendar that explains the colours.
ui::Element Legend();

} // namespace TKalendarz
