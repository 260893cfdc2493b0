/*
 * Keeps the settings that concern this session in one hash, read from kfg_wart_param by the first
 * GetValue. WriteValue changes the table first and then the hash, so a setting just written is
 * found without another query. Logout and a rollback both empty the hash, and the next lookup
 * loads it again.
 */
#include "data/settings/kfg.h"

#include "core/app_context.h"
#include "core/session_events.h"
#include "data/db.h"

namespace {

// The line breaks keep the parts apart: section "A" with key "BC" differs from "AB" with "C".
// Upper case makes lookups ignore case, as WriteValue stores the names in upper case too.
QString CacheName(const QString& system, const QString& section, const QString& key, QChar scope)
{
    return (system + '\n' + section + '\n' + key + '\n' + scope).toUpper();
}

// Another user's or station's value must stay out of the cache, whose names carry the scope but
// not the object.
bool ConcernsThisSession(QChar scope, const QString& object)
{
    if (scope == u'S')
        return object == AppCtxGeneral().GetStationId();
    return scope != u'U' || object == QString::number(AppCtxGeneral().GetUserId());
}

} // namespace

TKfg::TKfg() : logout_(LoggingOut().Subscribe([this] { ClearCache(); })) {}

void TKfg::Load()
{
    const db::Result rows = db::Rows(R"sql(
        SELECT * FROM kfg_wart_param
         WHERE r_obiektu = 'X' OR (r_obiektu = 'S' AND id_obiektu = :0) OR (r_obiektu = 'U' AND id_obiektu = :1))sql",
                                     AppCtxGeneral().GetStationId(), AppCtxGeneral().GetUserId());
    values_.clear();
    for (const db::Row& row : rows)
        values_.insert(CacheName(row["kod_systemu"].AsString(), row["sekcja_kfg"].AsString(),
                                 row["kod_par_kfg"].AsString(), row["r_obiektu"].AsString()[0]),
                       row["wartosc"].AsString());
    loaded_ = true;
}

QString TKfg::GetValue(const QString& system, const QString& section, const QString& key, const QString& scopes,
                       const QString& fallback)
{
    if (!loaded_)
        Load();
    // With "USX" the user's value wins over the station's, and that over the installation's.
    for (const QChar scope : scopes.isEmpty() ? "X" : scopes)
        if (const auto found = values_.constFind(CacheName(system, section, key, scope)); found != values_.cend())
            return *found;
    return fallback;
}

void TKfg::WriteValue(const QString& system, const QString& section, const QString& key, QChar scope,
                      const QString& object, const QString& value)
{
    const db::Params row = db::Params::Of(system.toUpper(), section.toUpper(), key.toUpper(), scope, object);
    if (value.isEmpty())
        db::Execute(R"sql(
            DELETE FROM kfg_wart_param
             WHERE (kod_systemu, sekcja_kfg, kod_par_kfg, r_obiektu, id_obiektu) = (:0, :1, :2, :3, :4))sql",
                    row);
    else
        db::Execute(R"sql(
            INSERT INTO kfg_wart_param (kod_systemu, sekcja_kfg, kod_par_kfg, r_obiektu, id_obiektu, wartosc)
            VALUES (:0, :1, :2, :3, :4, :wartosc)
            ON CONFLICT (kod_systemu, sekcja_kfg, kod_par_kfg, r_obiektu, id_obiektu)
            DO UPDATE SET wartosc = excluded.wartosc)sql",
                    row, db::Param{"wartosc", value, IsSecretSetting(key)});

    if (!ConcernsThisSession(scope, object))
        return;
    // After a rollback the cache would hold a value that the table does not. A write before the
    // first lookup does no harm either: loaded_ stays false, and Load starts from an empty hash.
    db::OnRollback([this] { ClearCache(); });
    if (value.isEmpty())
        values_.remove(CacheName(system, section, key, scope));
    else
        values_.insert(CacheName(system, section, key, scope), value);
}

void TKfg::SetUserOrGlobalValue(const QString& system, const QString& section, const QString& key, const QString& value,
                                std::optional<int> user)
{
    WriteValue(system, section, key, user ? u'U' : u'X', user ? QString::number(*user) : "X", value);
}

void TKfg::ClearCache()
{
    values_.clear();
    loaded_ = false;
}

TKfg& Kfg()
{
    static TKfg kfg;
    return kfg;
}

bool IsSecretSetting(const QString& key)
{
    // A part of the key is enough, in any case: "PREFIKS_KLUCZA" counts as secret because it
    // contains "KLUCZ".
    const auto holds = [&](const char* word) { return key.contains(word, Qt::CaseInsensitive); };
    return holds("HASLO") || holds("PASS") || holds("PWD") || holds("KLUCZ");
}
