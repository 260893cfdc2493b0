#include "core/session_events.h"

Broadcast<>& LoggedOn()
{
    static Broadcast<> event;
    return event;
}

Broadcast<>& LoggingOut()
{
    static Broadcast<> event;
    return event;
}
