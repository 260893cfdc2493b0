/*
 * Changes TZ in the constructor and restores or unsets it in the destructor, each time calling
 * tzset to apply it.
 */
#include "support/time_zone.h"

#include <ctime>

ScopedTimeZone::ScopedTimeZone(const char* zone) : hadZone_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (hadZone_)
        qputenv("TZ", previous_);
    else
        qunsetenv("TZ");
    tzset();
}
