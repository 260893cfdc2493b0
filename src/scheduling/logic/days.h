// Days of the week as templates and schedules spell them, and times of day as minutes from midnight.
#pragma once

#include "platform/values/timestamp.h"

inline constexpr int kMinutesPerDay = 1440;

/// Seconds are ignored.
int MinuteOfDay(QTime time);
/// For the end of something: 00:00 is minute 1440.
int EndMinuteOfDay(QTime time);
/// Minute 1440 is 00:00.
QTime TimeOfMinute(int minute);
/// Minute 1440 is the start of the next day.
QDateTime AtMinute(QDate day, int minute);

namespace TPF_Rezerwacje_FunDod {

/// 1 to 7 for "PO" to "NI", else 0.
int DayCodeIndex(const QString& code);
/// Empty outside 1 to 7.
QString DayCode(int index);
QString DayCodeOfDate(QDate date);
/// The Monday of that week.
QDate WeekStart(QDate date);
/// From Monday 00:00 to Sunday 23:59:59.999.
Period WeekBounds(QDate date);

} // namespace TPF_Rezerwacje_FunDod
