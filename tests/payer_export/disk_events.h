// What the program asks of the disk, in order, as the tests see it: each file or folder put on the disk (fsync) and
// each file removed, by its path.
#pragma once

#include <QString>
#include <QStringList>

namespace disk_events {

/// From now on the events are kept; "sync PATH" and "remove PATH", in the order they happened.
void Start();
QStringList Taken();

} // namespace disk_events
