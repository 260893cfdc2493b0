/*
 * Translates a setting's single key into the system, section, key and object that Kfg works with.
 * Numbers are checked against their range both when read and when saved.
 */
#include "data/settings/setting.h"

#include "core/app_context.h"
#include "data/settings/kfg.h"

QString ReadSetting(const QString& key, const QString& scopes, const QString& fallback)
{
    // Split at the first dot only: "SYSTEM.FTP\PASSWORD" gives the section "SYSTEM" and the key
    // "FTP\PASSWORD".
    const QString value =
        Kfg().GetValue(AppCtxGeneral().GetDefSystem(), key.section('.', 0, 0), key.section('.', 1), scopes);
    return value.isEmpty() ? fallback : value;
}

void WriteSetting(const QString& key, QChar scope, const Variant& value)
{
    const TAppCtxGeneral_Def& context = AppCtxGeneral();
    const QString object = scope == u'U'   ? QString::number(context.GetUserId())
                           : scope == u'S' ? context.GetStationId()
                                           : "X";
    Kfg().WriteValue(context.GetDefSystem(), key.section('.', 0, 0), key.section('.', 1), scope, object,
                     value.AsString());
}

int NumberSetting::operator()() const
{
    bool isNumber = false;
    const int value = ReadSetting(key, scopes).toInt(&isNumber);
    return isNumber && value >= least && value <= most ? value : fallback;
}

void NumberSetting::Save(int value) const
{
    // A number out of range becomes an empty value, which deletes the setting, so the next read
    // looks to the other scopes or the fallback.
    WriteSetting(key, scopes[0], value >= least && value <= most ? Variant(value) : Variant());
}
