/*
 * Finds the named line of /proc/self/status and turns its kB into MB, 204800 into 200; a failed
 * read gives 0.
 */
#include "bench/support/resident_memory.h"

#include <QFile>
#include <QString>

double ResidentMegabytes(const char* figure)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    bool read = false;
    const double kilobytes =
        QString(status.readAll()).section(QString(figure) + ':', 1, 1).section("kB", 0, 0).trimmed().toDouble(&read);
    return read ? kilobytes / 1024 : 0;
}
