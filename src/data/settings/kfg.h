// The cache through which every setting is read and written. Modules usually go through Setting (setting.h).
#pragma once

#include "platform/values/event.h"

#include <QHash>
#include <QString>

/// Holds the installation's values (scope X), this station's (S) and the logged-on user's (U). It is loaded by the
/// first lookup and emptied at logout, so another station's changes show after the next logon.
class TKfg {
public:
    TKfg();

    /// Tries the scopes in the order of their letters; none means "X".
    QString GetValue(const QString& system, const QString& section, const QString& key, const QString& scopes,
                     const QString& fallback = {});
    /// `object` is "X", a station's name or a user's id. An empty value deletes the setting.
    void WriteValue(const QString& system, const QString& section, const QString& key, QChar scope,
                    const QString& object, const QString& value);
    /// For that user, or for the installation when there is none.
    void SetUserOrGlobalValue(const QString& system, const QString& section, const QString& key, const QString& value,
                              std::optional<int> user);
    void ClearCache();

private:
    void Load();

    QHash<QString, QString> values_;
    bool loaded_ = false;
    Subscription logout_;
};

TKfg& Kfg();

/// Whether the key holds a password, which must not be shown or traced.
bool IsSecretSetting(const QString& key);
