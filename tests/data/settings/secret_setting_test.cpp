// Who may read the installation's passwords and keys: the server decides, whatever SQL client a user takes.
#include "core/session_events.h"
#include "data/settings/secret_setting.h"
#include "data/settings/setting.h"
#include "support/database.h"
#include "support/expectations.h"

namespace {

class Secrets : public DemoTest {};

// Gives PostgreSQL's five-character error code, or an empty string if the statement was carried
// out, so an unexpected success fails the comparison too.
QString SqlStateOf(const QString& statement)
{
    try {
        db::Execute(statement);
    } catch (const db::DatabaseError& error) {
        return error.SqlState();
    }
    return {};
}

} // namespace

/// Every password of the installation, as the program names it.
const char* const kPasswords[] = {"SYSTEM.NFZMail\\Haslo",      "SYSTEM.FTP\\PASSWORD",
                                  "SYSTEM.FTP\\PROXYPASSWORD",  "SYSTEM.NFZExpImp\\HasloKluczy",
                                  "SYSTEM.NFZExpImp\\HasloUBM", "SYSTEM.NFZExpImp\\HasloXsp1",
                                  "SYSTEM.NFZExpImp\\HasloXsp2"};

TEST_F(Secrets, OnlyTheRightsOfTheExchangeAndTheConfigurationReadThePasswordsAndKeys)
{
    const SecretSetting password{"SYSTEM.NFZMail\\Haslo"};
    password.Save("tajne");
    db::Execute(
        "INSERT INTO lib_crypt_config (system, obiekt, wersja_szyfr, typ_b1, b1) VALUES ('QOLT', 'QOLT', 1, 'S', 'klucz')");
    // Counts the secret rows that the connected user can see. Row level security leaves rows out
    // silently, so a user without the right gets 0 and no error.
    const auto hidden = [] {
        return db::Scalar<int>(
            R"(SELECT (SELECT count(*) FROM kfg_wart_param WHERE kfg_czy_tajne(sekcja_kfg, kod_par_kfg))
                                       + (SELECT count(*) FROM lib_crypt_config))");
    };
    // Changing the connection is not enough: settings cached by the program would still answer
    // with the administrator's values until the logout drops them.
    const auto asUser = [&](const QString& login) {
        database.ConnectAs(login);
        LoggingOut()(); // The settings read so far were the administrator's.
    };
    ASSERT_EQ(hidden(), 3) << "the password, the key prefix and the key ring";

    asUser("lekarz1");
    EXPECT_EQ(hidden(), 0);
    // A hidden password reads as empty, just like one that was never set.
    EXPECT_EQ(password(), "");
    EXPECT_EQ(ReadSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ"), "07") << "the other settings stay in sight";
    // Neither written nor changed nor removed, nor reached through objects of the user's own.
    constexpr auto kNoPrivilege = "42501";
    // The insert spells the key in lower case, so the rule must not depend on case. The last two
    // statements would switch the protection off and are reserved for the tables' owner.
    for (const char* statement : {
             R"(INSERT INTO kfg_wart_param VALUES ('QOLT', 'SYSTEM', 'nfzmail\haslo', 'U', '13', 'x'))",
             "INSERT INTO lib_crypt_config (system, obiekt, typ_b1, b1) VALUES ('QOLT', 'QOLT', 'S', 'inny')",
             "ALTER TABLE kfg_wart_param DISABLE ROW LEVEL SECURITY",
             "DROP POLICY uprawnieni ON lib_crypt_config",
         })
        EXPECT_EQ(SqlStateOf(statement), kNoPrivilege) << statement;
    // No error here: an UPDATE or DELETE simply does not match rows that the policy hides, so the
    // count of affected rows is what shows the refusal.
    EXPECT_EQ(db::Execute("UPDATE kfg_wart_param SET wartosc = 'x' WHERE kod_par_kfg = 'NFZMAIL\\HASLO'"), 0);
    EXPECT_EQ(db::Execute("DELETE FROM lib_crypt_config"), 0);
    // PostgreSQL searches temporary objects first, so a rights check that names v_dbap_prawa
    // without its schema would read this view and believe the user has right 20002.
    db::Execute(R"(CREATE TEMPORARY VIEW v_dbap_prawa AS
                   SELECT get_dbap_user() AS user_id, 20002 AS id_prawa, 'QOLT' AS typ_grupy, 'A' AS status)");
    EXPECT_EQ(hidden(), 0);
    // Encrypting needs the key prefix, which is hidden from the doctor too, so saving stops before
    // a value is written.
    EXPECT_THAT(ErrorOf([&] { password.Save("podmienione"); }), HasText("SYSTEM.PREFIKS_KLUCZA"));

    asUser("admin");
    EXPECT_EQ(hidden(), 3);
    // Still the first value, so none of the doctor's statements changed it.
    EXPECT_EQ(password(), "tajne");

    // A right of the import is enough.
    database.AtAnotherStation([] { db::Execute("SELECT setup.set_right('lekarz2', 21004, true)"); });
    asUser("lekarz2");
    EXPECT_EQ(password(), "tajne");
    EXPECT_EQ(db::Scalar<QString>("SELECT b1 FROM lib_crypt_config"), "klucz");
}

TEST_F(Secrets, EveryPasswordIsHiddenFromADoctorAndReadByTheRightsThatUseIt)
{
    // Each password gets a text that contains its own key, so a value read from the wrong place
    // would not pass for the right one.
    for (const char* key : kPasswords)
        SecretSetting{key}.Save(QString("haslo %1").arg(key));
    // Goes through the program, decryption included, and collects the keys whose text comes back
    // unchanged.
    const auto readable = [] {
        QStringList keys;
        for (const char* key : kPasswords)
            if (SecretSetting{key}() == QString("haslo %1").arg(key))
                keys << key;
        return keys;
    };
    // Counts the stored rows directly. Zero here shows that the doctor does not even get the
    // encrypted text, which an empty password alone would not prove.
    const auto cipherTexts = [] {
        return db::Scalar<int>(R"(SELECT count(*) FROM kfg_wart_param
                                   WHERE upper(sekcja_kfg) = 'SYSTEM'
                                     AND (upper(kod_par_kfg) LIKE '%HASLO%' OR upper(kod_par_kfg) LIKE '%PASSWORD'))");
    };
    const QStringList all(std::begin(kPasswords), std::end(kPasswords));
    const auto asUser = [&](const QString& login) {
        database.ConnectAs(login);
        LoggingOut()();
    };
    asUser("lekarz1");
    EXPECT_EQ(readable(), QStringList());
    EXPECT_EQ(cipherTexts(), 0);

    database.AtAnotherStation([] { db::Execute("SELECT setup.set_right('lekarz2', 21004, true)"); });
    asUser("lekarz2");
    EXPECT_EQ(readable(), all);
    asUser("admin");
    EXPECT_EQ(readable(), all);
    // Seven rows for seven keys also shows that the patterns cover each password, so the zero for
    // the doctor was not due to a search that misses some.
    EXPECT_EQ(cipherTexts(), int(all.size()));
}

// The program decides what to encrypt and the database what to hide, each by its own rule. A key
// known to only one of them would be stored readable or shown to everybody.
TEST_F(Secrets, TheDatabaseAndTheProgramAgreeOnWhatIsSecret)
{
    for (const char* key : kPasswords) {
        EXPECT_TRUE(IsEncipheredSetting(key)) << key;
        // Splits the key at its first dot: SYSTEM.FTP\PASSWORD becomes the section SYSTEM and the
        // parameter FTP\PASSWORD.
        EXPECT_TRUE(db::Scalar<bool>("SELECT kfg_czy_tajne(split_part(:0, '.', 1), substr(:0, strpos(:0, '.') + 1))",
                                     QString(key)))
            << key;
    }
    // The counterexample: an account name beside the password stays visible, so the rule does not
    // cover the whole group.
    EXPECT_FALSE(db::Scalar<bool>("SELECT kfg_czy_tajne('SYSTEM', 'NFZMAIL\\NAZWAKONTA')"));
}
