/*
 * Answers from fixedMoment while that is valid and from the system otherwise; each FixedClock puts
 * back the moment it replaced, so scopes can nest.
 */
#include "platform/values/clock.h"

#include <utility>

namespace {

QDateTime fixedMoment;

} // namespace

QDate Today()
{
    return fixedMoment.isValid() ? fixedMoment.date() : QDate::currentDate();
}

QDateTime Now()
{
    return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime();
}

FixedClock::FixedClock(const QDateTime& moment) : previous_(std::exchange(fixedMoment, moment)) {}

FixedClock::~FixedClock()
{
    fixedMoment = previous_;
}
