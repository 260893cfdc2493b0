#include "platform/ui/event_pump.h"

#include <QCoreApplication>

void EventPump::operator()()
{
    if (last_.isValid() && last_.elapsed() < interval_)
        return;
    last_.start();
    QCoreApplication::processEvents();
}
