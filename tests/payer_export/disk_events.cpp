/*
 * Puts its own fsync and unlink in front of the C library's for the whole test program. Each notes
 * the call in a shared list while recording is on, then hands it to the next definition found with
 * RTLD_NEXT, so the disk is still really written. Start empties the list and Taken copies it, both
 * under the one lock.
 */
#include "payer_export/disk_events.h"

#include <QFileInfo>

#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex guard;
bool recording = false;
QStringList events;
std::function<void(const QString&)> afterSync;

void Note(const char* what, const QString& path)
{
    const std::lock_guard lock(guard);
    if (!recording)
        return;
    // As the system names it, links resolved: a file removed is still there.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, hence the absolute path instead.
    events << QString("%1 %2").arg(what, canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
}

QString PathOf(int handle)
{
    return QFileInfo(QString("/proc/self/fd/%1").arg(handle)).symLinkTarget();
}

} // namespace

extern "C" int fsync(int handle)
{
    Note("sync", PathOf(handle));
    static auto* next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    const int done = next(handle);
    std::function<void(const QString&)> then;
    {
        const std::lock_guard lock(guard);
        // Copied under the lock, so a replacement made meanwhile cannot destroy the function while
        // it runs.
        then = afterSync;
    }
    // Outside the lock: what it does may put files on the disk too.
    if (then)
        then(PathOf(handle));
    return done;
}

extern "C" int unlink(const char* path)
{
    Note("remove", QString::fromLocal8Bit(path));
    static auto* next = reinterpret_cast<int (*)(const char*)>(dlsym(RTLD_NEXT, "unlink"));
    return next(path);
}

namespace disk_events {

void Start()
{
    const std::lock_guard lock(guard);
    recording = true;
    events.clear();
}

QStringList Taken()
{
    const std::lock_guard lock(guard);
    return events;
}

void AfterSync(std::function<void(const QString&)> then)
{
    const std::lock_guard lock(guard);
    afterSync = std::move(then);
}

} // namespace disk_events
