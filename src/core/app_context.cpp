/*
 * Keeps one context for the whole program, created on the first call of AppCtxGeneral, with the
 * work year starting as the current year.
 */
#include "core/app_context.h"

#include "platform/values/clock.h"
#include "platform/values/error.h"
#include "platform/values/ini_file.h"

#include <QSysInfo>

namespace {

constexpr const char* kVersion = "1.0.0.0";

} // namespace

TAppCtxGeneral_Def::TAppCtxGeneral_Def() : workYear_(Today().year()) {}

QString TAppCtxGeneral_Def::GetAppVersion(int parts) const
{
    // The section ends at index parts - 1, so 2 gives "1.0".
    return QString(kVersion).section('.', 0, parts - 1);
}

QString TAppCtxGeneral_Def::GetStationId() const
{
    static const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        throw Error("Nie ustalona nazwa stacji roboczej (komputera)");
    return name;
}

QString TAppCtxGeneral_Def::GetDebugValue(const QString& section, const QString& key, const QString& fallback) const
{
    // An empty entry counts as missing and gives the fallback, as does having no file set.
    const QString value = debugIniFile_.isEmpty() ? QString() : IniFile(debugIniFile_).Read(section, key);
    return value.isEmpty() ? fallback : value;
}

TAppCtxGeneral_Def& AppCtxGeneral()
{
    static TAppCtxGeneral_Def context;
    return context;
}
