// What the program asks of the disk, in order, as the tests see it: each file or folder put on the disk (fsync) and
// each file removed, by its path.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace disk_events {

/// From now on the events are kept; "sync PATH" and "remove PATH", in the order they happened.
void Start();
QStringList Taken();
/// Has `then` called with the path of each file or folder just put on the disk, on the thread that put it there, until
/// an empty one replaces it.
void AfterSync(std::function<void(const QString& path)> then);

} // namespace disk_events
