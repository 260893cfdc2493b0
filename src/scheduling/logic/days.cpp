/*
 * Converts between dates, day codes and minutes from midnight by plain arithmetic, with no shared
 * state.
 */
#include "scheduling/logic/days.h"

#include <QStringList>

namespace {

const QStringList kDayCodes{"PO", "WT", "SR", "CZ", "PI", "SO", "NI"};

} // namespace

int MinuteOfDay(QTime time)
{
    return time.msecsSinceStartOfDay() / 60'000;
}

// 23:30 gives 1410, while 00:00 gives 1440, so an end at midnight stays after its start.
int EndMinuteOfDay(QTime time)
{
    const int minute = MinuteOfDay(time);
    return minute == 0 ? kMinutesPerDay : minute;
}

// QTime wraps at midnight.
QTime TimeOfMinute(int minute)
{
    return QTime(0, 0).addSecs(minute * 60);
}

// Minute 1500 gives 01:00 of the next day.
QDateTime AtMinute(QDate day, int minute)
{
    return {day.addDays(minute / kMinutesPerDay), TimeOfMinute(minute)};
}

namespace TPF_Rezerwacje_FunDod {

// indexOf gives -1 for an unknown code, hence 0.
int DayCodeIndex(const QString& code)
{
    return static_cast<int>(kDayCodes.indexOf(code)) + 1;
}

QString DayCode(int index)
{
    return kDayCodes.value(index - 1);
}

QString DayCodeOfDate(QDate date)
{
    return DayCode(date.dayOfWeek());
}

QDate WeekStart(QDate date)
{
    return date.addDays(1 - date.dayOfWeek());
}

Period WeekBounds(QDate date)
{
    const QDate monday = WeekStart(date);
    return {{monday, QTime(0, 0)}, {monday.addDays(6), QTime(23, 59, 59, 999)}};
}

} // namespace TPF_Rezerwacje_FunDod
