/*
 * Tries logon and logoff against a copy of the demo database, and the reading of connection files
 * and typed addresses. Building a TAppCtxSession is the logon: it either fills the process-wide
 * rights, user and settings, or throws the reason for refusing. Ending the object is the logoff.
 * The tests prepare the database through a separate owner connection, build a session, and compare
 * the shared state or the text of the refusal. Changes made by AsOwner stay for the rest of a test
 * and so build up within it.
 */
#include "core/app_context.h"
#include "core/rights.h"
#include "core/session_events.h"
#include "data/settings/latest_version.h"
#include "data/settings/setting.h"
#include "platform/values/format.h"
#include "shell/session/databases.h"
#include "shell/session/session.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"

#include <QFile>

namespace {

class Session : public DemoTest {
protected:
    // Runs over a short-lived connection with the owner's rights and then puts the default
    // connection back, so it can be used whichever user the test is connected as.
    void AsOwner(const QString& sql)
    {
        database.AtAnotherStation([&] { db::Execute(sql); });
    }
    // The session lives only inside the lambda, so a logon that succeeds is followed by a logoff
    // at once. An empty result means that the user was let in.
    QString RefusalOf(const QString& user)
    {
        return ErrorOf([&] { TAppCtxSession session(database.Settings(user)); });
    }
};

} // namespace

TEST_F(Session, LoadsTheUsersRightsAndScopeAndLeavesNothingBehind)
{
    // The row ('J', 'A') is expected back as excluded unit A, and ('P', 'B') as barred product B.
    AsOwner("INSERT INTO dbap_upr_dane SELECT setup.user_id('lekarz1'), * FROM (VALUES ('J', 'A'), ('P', 'B')) v");
    AsOwner("SELECT setup.set_right('lekarz1', 20520, false)");
    AsOwner("SELECT setup.set_setting('SYSTEM.FORMAT_DATY', 'dd.mm.yyyy')");
    constexpr TextSetting preference{"SYSTEM.SLU\\DOMYSLNY_WIDOK", "U"};
    {
        // The inner block ends the session, so that the checks after it see the state that a
        // logoff leaves.
        const TAppCtxSession session(database.Settings("lekarz1"));
        EXPECT_EQ(AppCtxGeneral().GetUserFullName(), "Anna Zielińska");
        EXPECT_EQ(Rights().Scope().excludedUnits, QStringList{"A"});
        EXPECT_EQ(Rights().Scope().barredProducts, QStringList{"B"});
        EXPECT_GT(Rights().Scope().staffId, 0);
        EXPECT_EQ(FormatDate(QDate(2024, 1, 31)), "31.01.2024");
        // The expectation has to be in place before the call that shows the message. One missing
        // right fails the whole pair, and the message quotes that one alone.
        ExpectMessage("Nie posiadasz uprawnień do tej operacji: \"Wystawianie recept bez wizyty\"");
        EXPECT_FALSE(Rights().HasRights({Right::WorkInOffice, Right::PrescribeWithoutVisit}, Refusal::Shown));
        preference.Save("2");
    }
    EXPECT_FALSE(Rights().HasRight(Right::WorkInOffice));
    EXPECT_EQ(AppCtxGeneral().GetUserId(), 0);
    // The log keeps the user's number, hence the join to find the login. Ordering by id_zapisu
    // proves that the entry was written before the exit.
    EXPECT_EQ(db::Column<QString>("SELECT rodzaj FROM log_zapisy JOIN dbap_uzytkownicy ON kod = id_uzytk "
                                  "WHERE login = 'lekarz1' ORDER BY id_zapisu"),
              (std::vector<QString>{"WEJSCIE", "WYJSCIE"}));

    // A second user in the same process would show anything left over from the first: the right to
    // work in the office, or the preference "2" that lekarz1 saved.
    const TAppCtxSession session(database.Settings("rejestracja"));
    EXPECT_FALSE(Rights().HasRight(Right::WorkInOffice));
    EXPECT_EQ(preference(), "");
}

TEST_F(Session, EachRefusalGivesItsReason)
{
    // The order of the cases matters, since no change is undone. After the third the account is
    // still missing, yet the fourth must report version 99, so each later reason has to win over
    // the earlier ones. In the first case a password valid for 30 days is 31 days old.
    const std::pair<const char*, const char*> cases[] = {
        {"UPDATE dbap_uzytkownicy SET waznosc_hasla = 30, data_hasla = current_date - 31", "Hasło użytkownika"},
        {"UPDATE dbap_uzytkownicy SET status = 'B'", "jest zablokowane"},
        {"UPDATE dbap_uzytkownicy SET login = 'inna' WHERE login = 'rejestracja'", "nie ma konta"},
        {"UPDATE zainstal_skladnik SET wer_sys = '99'", "ma wersję 99"},
        {"UPDATE pgu_systems SET czy_blokada = true, komunikat = 'Przerwa do 12:00'", "Przerwa do 12:00"},
        {"DROP TABLE zainstal_skladnik CASCADE", "nie jest bazą systemu Tavrel"},
    };
    for (const auto& [change, reason] : cases) {
        AsOwner(change);
        EXPECT_THAT(RefusalOf("rejestracja"), HasText(reason));
    }
    // None of the refused logons may have left an entry in the log.
    EXPECT_FALSE(db::Exists("SELECT FROM log_zapisy"));
}

TEST_F(Session, AModuleThatFailsAtLogonRefusesItCleanly)
{
    // The handler is called during the logon, and what it throws is expected to come out of the
    // session's constructor unchanged. It stays subscribed until failing is reset.
    Subscription failing = LoggedOn().Subscribe([] { throw Error("Brak słownika"); });
    EXPECT_EQ(RefusalOf("rejestracja"), "Brak słownika");
    // No session object came into being, so the rights must be gone without one having been ended.
    EXPECT_FALSE(Rights().HasRight(Right::ViewPatients));
    failing.reset();
    // The same user gets in at once, which shows that the failed logon did not keep the user's
    // place.
    EXPECT_EQ(RefusalOf("rejestracja"), "");
}

TEST_F(Session, ASecondLogonNeedsItsRightButACrashLocksNobodyOut)
{
    {
        const TAppCtxSession first(database.Settings("admin"));
        // The user admin may log on twice; rejestracja, tried below, may not.
        EXPECT_EQ(RefusalOf("admin"), "");
    }
    const TAppCtxSession first(database.Settings("rejestracja"));
    EXPECT_EQ(RefusalOf("rejestracja"), "Użytkownik rejestracja jest już zalogowany do aplikacji.");
    // The server frees a session's advisory locks when that session ends, so the user's place is
    // free although the object first still exists.
    database.CutConnection();
    EXPECT_EQ(RefusalOf("rejestracja"), "");

    // A connection that has come back holds the user's place again.
    ErrorOf([] { db::Execute("SELECT 1"); });
    // The statement before this one meets the cut connection, and its error is dropped. This one
    // must succeed over the restored connection.
    db::Execute("SELECT 1");
    EXPECT_THAT(RefusalOf("rejestracja"), HasText("już zalogowany"));

    // Logged on at another desk while this one's connection was gone, the user keeps that place, and this desk is
    // refused at each try until the place is free again.
    database.CutConnection();
    // This is a bare connection without a TAppCtxSession, so it takes the user's lock by hand. The
    // lock belongs to the connection and lasts until it is released or elsewhere is destroyed.
    db::Connection elsewhere(database.Settings("rejestracja"));
    ASSERT_TRUE(
        elsewhere.Run(db::Statement("SELECT pg_try_advisory_lock(20005, get_dbap_user())")).Value(0, 0).AsBool());
    // The second try matters: if the first refusal left a working connection behind, the statement
    // would now pass without the user's place.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(ErrorOf([] { db::Execute("SELECT 1"); }),
                  QString("Użytkownik rejestracja jest już zalogowany do aplikacji."));
    elsewhere.Run(db::Statement("SELECT pg_advisory_unlock_all()"));
    db::Execute("SELECT 1");
    EXPECT_THAT(RefusalOf("rejestracja"), HasText("już zalogowany"));
}

TEST(Databases, TheFileGivesEverythingButTheUserAndThePassword)
{
    QFile file(ScratchFolder() + "/dbxconnections.ini");
    file.open(QIODevice::WriteOnly);
    // The password and the user name must be dropped, not moved to the options, where only sslmode
    // may remain. A section with nothing but a port still counts as an entry.
    file.write("[TAVREL]\nHostName=db\nDatabase=t\nPassword=tajne\nUser_Name=x\nsslmode=require\n[TEST]\nPort=1\n");
    file.close();

    const auto entries = ReadConnectionsFile(file.fileName());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].settings.host, "db");
    EXPECT_EQ(entries[0].settings.password, "");
    EXPECT_EQ(entries[0].settings.options.keys(), QStringList{"sslmode"});

    struct Address {
        const char* typed;
        const char* host;
        const char* port;
    };
    // Several hosts become two parallel lists. Equal ports shrink to one, which serves all the
    // hosts, while a host without a port leaves an empty place, as in ",5434", so that the second
    // port stays with the second host. The first case has a space in the folder, and its last
    // slash starts the database name.
    const Address addresses[] = {
        {"/run/a b:5433/t", "/run/a b", "5433"},
        {"db/t", "db", ""},
        {"primary:5433,standby:5434/t", "primary,standby", "5433,5434"},
        {"primary:5433,standby:5433/t", "primary,standby", "5433"},
        {"primary,standby:5434/t", "primary,standby", ",5434"},
    };
    for (const auto& [typed, host, port] : addresses) {
        const DatabaseEntry entry = ParseDatabaseAddress(typed);
        EXPECT_EQ(entry.settings.host, host) << typed;
        EXPECT_EQ(entry.settings.port, port) << typed;
        EXPECT_EQ(entry.settings.database, "t") << typed;
    }
    // These lack a database, have a space in its name, or leave a host in the list empty.
    for (const char* wrong : {"db", "db/", "db/ba za", "primary,/t", ",standby/t"})
        EXPECT_THROW(ParseDatabaseAddress(wrong), Error) << wrong;
}

TEST_F(Session, ALogonWithANewerVersionAnnouncesItAndTheOlderDesksSeeIt)
{
    const QString running = AppCtxGeneral().GetAppVersion(4);
    struct Case {
        const char* announced;
        /// What the installation holds after the logon; empty: the running version.
        const char* kept;
        bool updateAvailable;
    };
    const Case cases[] = {
        {"", "", false},
        {"0.9.12", "", false},
        {"not a version", "", false},
        {"1.0", "1.0", false},
        {"1.0.0.1", "1.0.0.1", true},
        {"1.10", "1.10", true},
        {"2", "2", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.announced);
        AsOwner(Format("SELECT setup.set_setting('SYSTEM.WERSJA_OGLOSZONA', '%s')", test.announced));
        // The session ends with each round. Otherwise the next logon of the same user would be
        // refused as a second one.
        const TAppCtxSession session(database.Settings("rejestracja"));
        const QString kept = *test.kept ? QString(test.kept) : running;
        EXPECT_EQ(db::Scalar<QString>("SELECT wartosc FROM kfg_wart_param WHERE kod_par_kfg = 'WERSJA_OGLOSZONA'"),
                  kept);
        EXPECT_EQ(TtvLatestVerInfo::IsUpdateAvailable(), test.updateAvailable);
        EXPECT_EQ(TtvLatestVerInfo::GetAvailableVersion(), kept);
    }
}
