/*
 * Converts between Qt's dates and a count of microseconds, and measures wall clock time through
 * that count.
 */
#include "platform/values/timestamp.h"

namespace {

constexpr qint64 kMicrosPerMinute = 60'000'000;

Timestamp WallClock(const QDateTime& moment)
{
    return Timestamp::From(moment.date(), moment.time());
}

} // namespace

Timestamp Timestamp::From(QDate date, QTime time)
{
    // An invalid date counts as day 0, so a bare time keeps only its hours.
    return {(date.isValid() ? date.toJulianDay() : 0) * kMicrosPerDay + time.msecsSinceStartOfDay() * qint64{1000}};
}

QDate Timestamp::Date() const
{
    return QDate::fromJulianDay(micros / kMicrosPerDay);
}

QTime Timestamp::Time() const
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(micros % kMicrosPerDay / 1000));
}

Period Period::Days(QDate first, QDate last)
{
    // The end is exclusive: the midnight after `last`.
    return {first.startOfDay(), last.addDays(1).startOfDay()};
}

int Period::Minutes() const
{
    return static_cast<int>((WallClock(to).micros - WallClock(from).micros) / kMicrosPerMinute);
}

QDateTime AddMinutes(const QDateTime& moment, int minutes)
{
    // 23:50 plus 20 minutes is 00:10 the next day.
    return moment.isValid() ? Timestamp{WallClock(moment).micros + minutes * kMicrosPerMinute}.ToDateTime() : moment;
}
