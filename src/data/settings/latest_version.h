// The newest version of the program that any desk of the installation has run. A desk that logs on with a newer
// version than the one recorded announces it; the desks still on an older one are then told before they send data
// to the payer.
#pragma once

#include "data/settings/setting.h"

namespace TtvLatestVerInfo {

/// Kept by the program itself; the settings window does not offer it.
inline constexpr TextSetting GetAnnouncedVersion{"SYSTEM.WERSJA_OGLOSZONA"};

/// Whether "1.2.3.4" `version` is newer than `than`, part by part; missing parts count as 0 and a text that is no
/// version is never newer.
bool IsNewer(const QString& version, const QString& than);
/// At logon: records the running version when it is newer than the one announced.
void Announce();
/// A newer version than the running one was announced.
bool IsUpdateAvailable();
/// The announced version's text.
QString GetAvailableVersion();

} // namespace TtvLatestVerInfo
