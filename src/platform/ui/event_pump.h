// Lets a window take its events while a long run keeps the thread: at most once an interval, so that a click on its
// stop is heard and the window repaints without the painting costing more than the work.
#pragma once

#include <QElapsedTimer>

class EventPump {
public:
    explicit EventPump(int intervalMs) : interval_(intervalMs) {}

    void operator()();

private:
    int interval_;
    QElapsedTimer last_;
};
