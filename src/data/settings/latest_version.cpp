/*
 * Compares dotted versions as numbers and keeps the highest one that was run in a setting.
 * Announce only ever raises that record, and IsUpdateAvailable makes the same comparison the other
 * way round.
 */
#include "data/settings/latest_version.h"

#include "core/app_context.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

/// Its numbers, or nothing when a part is not a number.
std::optional<std::vector<uint>> Parts(const QString& version)
{
    // An empty text splits into one empty part, which is not a number, so it gives nothing.
    const QStringList texts = version.trimmed().split('.');
    std::vector<uint> numbers;
    for (const QString& text : texts) {
        bool isNumber = false;
        numbers.push_back(text.toUInt(&isNumber));
        if (!isNumber)
            return std::nullopt;
    }
    return numbers;
}

} // namespace

namespace TtvLatestVerInfo {

bool IsNewer(const QString& version, const QString& than)
{
    auto newer = Parts(version);
    if (!newer)
        return false;
    // An unreadable version counts as all zeros, so the first announcement succeeds when none is
    // recorded.
    auto older = Parts(than).value_or(std::vector<uint>{});
    const size_t length = std::max(newer->size(), older.size());
    newer->resize(length);
    older.resize(length);
    // Compared from the left: "1.10" against "1.9.5" becomes {1,10,0} against {1,9,5} and is
    // newer.
    return *newer > older;
}

void Announce()
{
    const QString running = AppCtxGeneral().GetAppVersion(4);
    if (IsNewer(running, GetAnnouncedVersion()))
        GetAnnouncedVersion.Save(running);
}

bool IsUpdateAvailable()
{
    return IsNewer(GetAnnouncedVersion(), AppCtxGeneral().GetAppVersion(4));
}

QString GetAvailableVersion()
{
    return GetAnnouncedVersion().trimmed();
}

} // namespace TtvLatestVerInfo
