// The program's local time in a zone of the test's choosing, so that a test of a day on which the clocks change
// shows its fault on a machine that keeps UTC as well.
#pragma once

#include <QByteArray>

/// Sets TZ for the length of a scope; the C library, and with it Qt's local time, reads it again.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    ~ScopedTimeZone();

private:
    bool hadZone_;
    QByteArray previous_;
};
