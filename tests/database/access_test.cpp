/*
 * Checks what the database itself lets an account do, and what the setup functions leave behind.
 * Access works on the demo data, while the Installation tests add the accounts they need. A
 * refusal is recognised by its SQLSTATE through SqlStateOf, or by its message through ErrorOf.
 */
#include "support/database.h"
#include "support/expectations.h"

namespace {

class Access : public DemoTest {};
class Installation : public DatabaseTest {};

// Empty text means that the statement went through. It matches no expected code, so a statement
// wrongly allowed fails the test, as does one refused for another reason.
QString SqlStateOf(const QString& statement)
{
    try {
        db::Execute(statement);
    } catch (const db::DatabaseError& error) {
        return error.SqlState();
    }
    return {};
}

// The status is one letter, A for a right held and N for one not held, so two calls joined as AN
// mean the first is held and the second is not.
QString RightOf(const QString& login, int right)
{
    return db::Scalar<QString>("SELECT status FROM v_dbap_prawa WHERE user_id = setup.user_id(:0) AND id_prawa = :1",
                               login, right);
}

} // namespace

TEST_F(Access, EvenTheAdministratorsRoleCannotChangeTheSchemaRolesOrRights)
{
    constexpr auto kNoPrivilege = "42501";
    for (const char* statement : {
             "CREATE TABLE wlasna (x integer)",
             "DROP TABLE ks_amb",
             "ALTER TABLE opieka DISABLE TRIGGER updated",
             "TRUNCATE ks_amb",
             "CREATE OR REPLACE FUNCTION get_dbap_user() RETURNS integer LANGUAGE sql RETURN 13",
             "ALTER ROLE lekarz1 PASSWORD 'x'",
             "CREATE ROLE intruz",
             "SET ROLE lekarz1",
             "SELECT setup.set_right('admin', 20005, true)",
             "INSERT INTO dbap_user_prawa (user_id, id_prawa) VALUES (11, 20503)",
             "INSERT INTO dbap_user_grupy VALUES (11, 'LEKARZ')",
             "INSERT INTO dbap_sklad_grupy VALUES ('REJESTRACJA', 20503)",
             "UPDATE dbap_uzytkownicy SET data_hasla = current_date",
             "DELETE FROM dbap_upr_dane",
             "DELETE FROM log_zapisy",
             "UPDATE pgu_systems SET czy_blokada = false",
             "UPDATE slu_defin_sl SET sprecyz_lok = 'true'",
             "UPDATE wp_operator SET wyrazenie = 'true'",
         })
        EXPECT_EQ(SqlStateOf(statement), kNoPrivilege) << statement;
}

TEST_F(Access, EachRoleIsItsOwnAccount)
{
    database.ConnectAs("lekarz2");
    // SET ROLE changes current_user but not session_user, so the account has to be found by the
    // login for this to still give lekarz2's name.
    db::Execute("SET ROLE tavrel_users");
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwa FROM dbap_uzytkownicy WHERE kod = get_dbap_user()"), "Wójcik Piotr");
}

TEST_F(Installation, AUsersOwnRightHoldsOverTheGroups)
{
    db::Execute("SELECT setup.add_user('rejestracja', 'Nowa', 'Anna', '{REJESTRACJA}')");
    EXPECT_EQ(RightOf("rejestracja", 20101) + RightOf("rejestracja", 20503), "AN");

    db::Execute("SELECT setup.set_right('rejestracja', 20101, false), setup.set_right('rejestracja', 20503, true)");
    EXPECT_EQ(RightOf("rejestracja", 20101) + RightOf("rejestracja", 20503), "NA");
}

TEST_F(Installation, ANewPasswordIsHashedAndStartsItsAgeAfresh)
{
    const db::Transaction neverCommitted; // The role would outlive this database.
    // The quotes, semicolon and dashes show whether the setup functions quote a login properly,
    // both as a role name and as a text.
    const QString login = "o'hara\"; --";
    db::Execute("SELECT setup.add_user(:0, 'Hara', 'Ola', '{}', 30)", login);
    // All accounts get a password date 40 days back, so only the password set below can bring one
    // to today.
    db::Execute("UPDATE dbap_uzytkownicy SET data_hasla = current_date - 40");
    db::Execute("SELECT setup.set_password(:0, :1)", login, "x'y");

    EXPECT_THAT(db::Scalar<QString>("SELECT rolpassword FROM pg_authid WHERE rolname = :0", login), HasText("SCRAM"));
    EXPECT_EQ(db::Column<QString>("SELECT login FROM dbap_uzytkownicy WHERE data_hasla = current_date"),
              std::vector{login});
}

TEST_F(Installation, AMistypedPrescriptionNumberMakesNoPool)
{
    db::Execute("SELECT setup.add_user('lekarz1', 'Nowa', 'Anna', '{LEKARZ}')");
    // The same number ending in 9 is a valid one; with 8 the last digit no longer agrees with the
    // rest.
    EXPECT_THAT(
        ErrorOf([] { db::Execute("SELECT setup.add_prescription_pool('lekarz1', '07000000000000010188', 5)"); }),
        HasText("cyfrę kontrolną"));
}

TEST_F(Access, EveryForeignKeyIsNamedAndIndexed)
{
    // The escaped underscore stands for itself, not for any character. An index counts if its
    // first column is one of the key's columns, so for a key of two columns either may lead.
    EXPECT_THAT(db::Column<QString>(R"(
        SELECT conname FROM pg_constraint c
         WHERE contype = 'f'
           AND (conname NOT LIKE 'fk\_%'
                OR NOT EXISTS (SELECT FROM pg_index WHERE indrelid = conrelid AND indkey[0] = ANY (conkey))))"),
                testing::IsEmpty());
    // The program recognises these two refusals by name.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pg_constraint WHERE conname IN"
                              " ('fk_skier_recepta_leki_recepta_leki', 'fk_kom_uslugi_kom_zakresy_uslug')"),
              2);
}
