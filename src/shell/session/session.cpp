#include "shell/session/session.h"

#include "core/app_context.h"
#include "core/rights.h"
#include "core/session_events.h"
#include "data/db.h"
#include "data/settings/kfg.h"
#include "data/settings/latest_version.h"
#include "data/settings/setting.h"
#include "data/users.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

namespace {

/// The version of database/schema that this program works with.
constexpr const char* kDatabaseVersion = "1";
constexpr const char* kDefaultDateFormat = "yyyy-mm-dd";
/// The first key of the advisory lock that marks a user as logged on; the second is the user's id.
constexpr int kLogonLock = static_cast<int>(Right::LogOnManyTimes);

void CheckDatabase()
{
    if (!db::Scalar<bool>(R"sql(SELECT to_regclass('zainstal_skladnik') IS NOT NULL)sql"))
        throw Error("Wskazana baza danych nie jest bazą systemu Tavrel.");

    if (const auto lock = db::FirstRow(R"sql(
            SELECT komunikat FROM pgu_systems WHERE kod_systemu = 'QOLT' AND czy_blokada)sql"))
        throw Error((*lock)[0].Or("Trwa aktualizacja bazy danych.").AsString());

    const auto version = db::Scalar<QString>(R"sql(
        SELECT wer_sys FROM zainstal_skladnik WHERE kod_systemu = 'QOLT' AND kod_skladn_inst = 'BD')sql");
    if (version != kDatabaseVersion)
        throw Error(Format("Baza danych ma wersję %s, a program wymaga wersji %s.", version, kDatabaseVersion));
}

db::Row CheckedAccount(const QString& login)
{
    const auto account = db::FirstRow(R"sql(
        SELECT kod, imiona || ' ' || nazwisko AS osoba, status, realizator,
               data_hasla + waznosc_hasla < current_date AS haslo_wygaslo
          FROM dbap_uzytkownicy WHERE kod = get_dbap_user())sql");
    if (!account)
        throw Error(Format("Użytkownik %s nie ma konta w systemie Tavrel.", login));
    if ((*account)["status"] != "A")
        throw Error(Format("Konto użytkownika %s jest zablokowane.", login));
    if ((*account)["haslo_wygaslo"].AsBool())
        throw Error(Format("Hasło użytkownika %s wygasło. Poproś administratora o ustawienie nowego.", login));
    return *account;
}

void LoadRights(int user, bool executorOnly)
{
    std::map<Right, TDBAPRights::Entry> entries;
    for (const db::Row& row : db::Rows(R"sql(
            SELECT id_prawa, nazwa, status FROM v_dbap_prawa WHERE user_id = :0 AND typ_grupy = 'QOLT')sql",
                                       user))
        entries[static_cast<Right>(row["id_prawa"].AsInt())] = {row["nazwa"].AsString(), row["status"] == "A"};

    DataScope scope{.executorOnly = executorOnly, .staffId = DoctorIdOfUser(user)};
    for (const db::Row& row : db::Rows(R"sql(SELECT sort, value FROM dbap_upr_dane WHERE user_id = :0)sql", user))
        (row["sort"] == "J" ? scope.excludedUnits : scope.barredProducts) << row["value"].AsString();
    Rights().Load(std::move(entries), std::move(scope));
}

/// The server drops the lock with the connection, so a program that crashes locks nobody out.
bool TakeLogonLock()
{
    return db::Scalar<bool>(R"sql(SELECT pg_try_advisory_lock(:0::integer, get_dbap_user()))sql", kLogonLock);
}

void Record(const char* event)
{
    db::Execute(R"sql(INSERT INTO log_zapisy (rodzaj, stacja, opis) VALUES (:0, :1, :2))sql", event,
                AppCtxGeneral().GetStationId(), "Tavrel " + AppCtxGeneral().GetAppVersion());
}

} // namespace

TAppCtxSession::TAppCtxSession(const db::ConnectionSettings& settings)
    : previousConnection_(db::SetDefaultConnection(std::make_shared<db::Connection>(settings)))
{
    try {
        Enter(settings);
    } catch (...) {
        Forget();
        throw;
    }
}

TAppCtxSession::~TAppCtxSession()
{
    try {
        db::DefaultConnection().Rollback();
        Record("WYJSCIE");
    } catch (const std::exception& error) {
        // A server that is gone must not keep the user from leaving.
        qWarning("Logout was not recorded: %s", error.what());
    }
    Forget();
}

void TAppCtxSession::Enter(const db::ConnectionSettings& settings)
{
    CheckDatabase();
    const db::Row account = CheckedAccount(settings.user);
    const int user = account["kod"].AsInt();
    LoadRights(user, account["realizator"].AsBool());

    if (!Rights().HasRight(Right::LogOnManyTimes)) {
        if (!TakeLogonLock())
            throw Error(Format("Użytkownik %s jest już zalogowany do aplikacji.", settings.user));
        // Back after a loss, the desk holds the user's place again, unless the user has meanwhile logged on at
        // another desk: then this one is refused until that place is free.
        relogon_ = db::DefaultConnection().reopened.Subscribe([user = settings.user] {
            if (!TakeLogonLock())
                throw Error(Format("Użytkownik %s jest już zalogowany do aplikacji.", user));
        });
    }

    AppCtxGeneral().SetUser({user, settings.user, account["osoba"].AsString(), settings.password});
    AppCtxGeneral().SetWorkYear(Today().year());
    Kfg().ClearCache();
    LoggedOn()();
    SetShortDateFormat(ReadSetting("SYSTEM.FORMAT_DATY", "X", kDefaultDateFormat));
    Record("WEJSCIE");
    TtvLatestVerInfo::Announce();
}

void TAppCtxSession::Forget()
{
    Guarded([] { LoggingOut()(); });
    Rights().Clear();
    AppCtxGeneral().SetUser({});
    SetShortDateFormat(kDefaultDateFormat);
    relogon_.reset();
    try {
        // The server notices a closed connection a moment later, and the user may log on again at once.
        db::Execute(R"sql(SELECT pg_advisory_unlock_all())sql");
    } catch (const db::DatabaseError&) {
        // Then the lock has gone with the connection.
    }
    db::SetDefaultConnection(std::move(previousConnection_));
}
