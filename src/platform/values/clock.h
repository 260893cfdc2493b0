// The program's one clock. Nothing else asks the system for the date, so that tests can set it.
#pragma once

#include <QDateTime>

QDate Today();
QDateTime Now();

/// Stops the clock at `moment` for the length of a scope. The database server keeps its own.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& moment);
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    ~FixedClock();

private:
    QDateTime previous_;
};
