// Who changed a declaration and when: the row trigger signs a single write, the bulk work signs its sets itself, and
// nobody signs in another's name.
#include "core/log.h"
#include "data/settings/setting.h"
#include "declarations/logic/bulk.h"
#include "declarations/logic/declarations.h"
#include "support/database.h"
#include "support/expectations.h"

using namespace TPF_Dekl_FunDod;

namespace {

// Checks whose account and what time end up on a declaration after single statements and after
// bulk work. The constructor stores four unsigned declarations, and Signed turns their signatures
// into one line of text that the tests compare with a table of cases. Each case runs in a
// transaction that is never committed, so the next one starts from unsigned rows. Signed has to be
// called inside the transaction that made the change, because its "now" is the time at which that
// transaction began.
class Signatures : public DatabaseTest {
protected:
    Signatures()
    {
        WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "1");
        // Written while the session's role names no account, so the rows are signed by nobody yet.
        db::Execute("UPDATE dbap_uzytkownicy SET login = NULL WHERE kod = :0", account);
        // Declarations 1 and 2 are of type L; 3 and 4 belong to a school whose highest class is 6.
        // With classes 5 and 6, a change of school year moves one and withdraws the other.
        db::Execute(R"(
            INSERT INTO pacjent (id_pac, nazwisko, imie_1, plec, data_ur)
            SELECT n, 'Uczeń' || n, 'Jan', 'M', '2010-01-01' FROM generate_series(1, 4) n;
            INSERT INTO ms_szkola (id_szkoly, nazwa, regon) VALUES (50, 'SP 1', '123456785');
            INSERT INTO ms_szk_tszkoly (id_szkoly, kod_typu_szkoly, maks_klasa) VALUES (50, '00003', 6);
            INSERT INTO poz_deklaracja (lid_dekl, nr_inst_rum, typ_dekl, id_pac_podop, st_exp, d_podpisania,
                                        ms_id_szkoly, ms_typ_szkoly, ms_klasa, rok_szkolny)
            VALUES (1, '1', 'L', 1, 'P', '2011-09-01', NULL, NULL, NULL, NULL),
                   (2, '1', 'L', 2, 'P', '2011-09-01', NULL, NULL, NULL, NULL),
                   (3, '1', 'S', 3, 'P', '2011-09-01', 50, '00003', 5, 2011),
                   (4, '1', 'S', 4, 'P', '2011-09-01', 50, '00003', 6, 2011))");
        // Gives the login back, so that the session has an account again for the writes under
        // test.
        db::Execute("UPDATE dbap_uzytkownicy SET login = session_user WHERE kod = :0", account);
        // Another account, 9.
        db::Execute("INSERT INTO dbap_uzytkownicy (kod, nazwa, nazwisko, imiona) VALUES (9, 'Inny', 'I', 'I')");
    }

    /// For each declaration: whether it is signed by the session's account now, in this transaction, or by nobody.
    QString Signed() const
    {
        // In PostgreSQL localtimestamp keeps one value for a whole transaction, so equality proves
        // that the row was signed in this one. A signature by another account or from another time
        // is printed in full, which makes a failed comparison readable.
        return RowsText(R"(
            SELECT lid_dekl || ':' || CASE WHEN uzy_mod IS NULL THEN '-'
                                            WHEN uzy_mod = :0 AND m_mod = localtimestamp THEN 'now'
                                            ELSE uzy_mod || ' ' || m_mod END
              FROM poz_deklaracja ORDER BY lid_dekl)",
                        account);
    }

    // Initialized before the constructor's body runs, and it has to be: the body clears the login
    // by which the session's account is found.
    const int account = db::Scalar<int>("SELECT get_dbap_user()");
};

TEST_F(Signatures, AStatementMaySignOnlyWithTheSessionsAccountAndTheRowTriggerSignsTheRest)
{
    const struct {
        const char* as;
        const char* statement;
        const char* signatures; // empty: refused
    } cases[] = {
        {"another's name, now",
         "UPDATE poz_deklaracja SET st_exp = 'E', m_mod = localtimestamp, uzy_mod = 9 WHERE lid_dekl = 1", ""},
        {"nobody's name, now", "UPDATE poz_deklaracja SET m_mod = localtimestamp, uzy_mod = NULL WHERE lid_dekl = 1",
         ""},
        {"a new row in another's name",
         "INSERT INTO poz_deklaracja (lid_dekl, typ_dekl, id_pac_podop, m_wprow, uzy_wprow, m_mod, uzy_mod)"
         " VALUES (5, 'L', 1, localtimestamp, 9, localtimestamp, 9)",
         ""},
        {"the session's name, now",
         "UPDATE poz_deklaracja SET m_mod = localtimestamp, uzy_mod = get_dbap_user() WHERE lid_dekl = 1",
         "1:now; 2:-; 3:-; 4:-"},
        // What comes unsigned, half signed or signed at another time is signed by the row trigger.
        {"a single change, unsigned", "UPDATE poz_deklaracja SET st_exp = 'E' WHERE lid_dekl = 2",
         "1:-; 2:now; 3:-; 4:-"},
        {"another's name, another time",
         "UPDATE poz_deklaracja SET m_mod = '2001-01-01', uzy_mod = 9 WHERE lid_dekl = 2", "1:-; 2:now; 3:-; 4:-"},
        {"a new row, half signed",
         "INSERT INTO poz_deklaracja (lid_dekl, typ_dekl, id_pac_podop, m_wprow, uzy_wprow, m_mod, uzy_mod)"
         " VALUES (5, 'L', 1, localtimestamp, NULL, localtimestamp, 9)",
         "1:-; 2:-; 3:-; 4:-; 5:now"},
        {"a new row, unsigned", "INSERT INTO poz_deklaracja (lid_dekl, typ_dekl, id_pac_podop) VALUES (5, 'L', 1)",
         "1:-; 2:-; 3:-; 4:-; 5:now"},
    };
    for (const auto& [as, statement, signatures] : cases) {
        SCOPED_TRACE(as);
        // Rolls back at the end of the case. The cases that insert declaration 5 can therefore
        // reuse its number, and a refused statement leaves no failed transaction behind.
        db::Transaction undone;
        if (*signatures) {
            db::Execute(statement);
            EXPECT_EQ(Signed(), signatures);
            // Only the inserting cases have a declaration 5, and there the signature of creation
            // must equal that of the last change. For updates the query finds no row and the text
            // is empty.
            EXPECT_EQ(RowsText("SELECT m_wprow = m_mod AND uzy_wprow = uzy_mod FROM poz_deklaracja WHERE lid_dekl = 5"),
                      QString(statement).startsWith("INSERT") ? "1" : "");
        } else {
            try {
                db::Execute(statement);
                ADD_FAILURE() << "not refused";
            } catch (const db::DatabaseError& error) {
                // 42501 is PostgreSQL's code for insufficient privilege. Checking it along with
                // the text keeps some other database error from passing as the refusal.
                EXPECT_EQ(error.SqlState(), "42501");
                EXPECT_THAT(error.Message(), HasText("podpisana kontem innego użytkownika"));
            }
        }
    }
}

TEST_F(Signatures, TheBulkWorkSignsWhatItChangesWithTheSessionsAccount)
{
    const struct {
        const char* work;
        std::function<void()> run;
        const char* signatures;
    } cases[] = {
        {"withdrawal",
         [] {
             TLog log;
             log.Start();
             WithdrawInBulk({{1, "1"}, {2, "1"}}, {.date = QDate(2012, 1, 2), .status = "1"}, log);
         },
         "1:now; 2:now; 3:-; 4:-"},
        {"school year",
         [] {
             // Both outcomes of the change must be signed: declaration 3 moves on to class 6, and
             // 4 is withdrawn.
             ChangeSchoolYear({.installation = "1", .list = "S", .year = 2011},
                              {.withdrawnOn = QDate(2012, 8, 31), .signedOn = QDate(2012, 9, 1)},
                              [](const DeclarationKey&, const QString&) {});
         },
         "1:-; 2:-; 3:now; 4:now"},
        {"completion",
         [] {
             CompleteInBulk({{1, "1"}, {3, "1"}}, {{"kapitacja", "0"}});
         },
         "1:now; 2:-; 3:now; 4:-"},
    };
    for (const auto& [work, run, signatures] : cases) {
        SCOPED_TRACE(work);
        db::Transaction undone;
        // The row trigger refuses to sign, so a declaration left to it fails the work.
        db::Execute(R"(
            CREATE OR REPLACE FUNCTION poz_deklaracja_stamp() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN
                RAISE EXCEPTION 'Deklaracja % podpisana wierszem.', NEW.lid_dekl;
            END $$)");
        run();
        EXPECT_EQ(Signed(), signatures);
    }
    // The rows were changed indeed.
    db::Transaction undone;
    // Index 1 is the school year case, so the order of the table matters here. It runs this time
    // with the ordinary trigger: declaration 3 stays active in class 6, and 4 gets status 1 and
    // keeps its class.
    cases[1].run();
    EXPECT_EQ(RowsText("SELECT st_deklar, ms_klasa FROM poz_deklaracja WHERE lid_dekl IN (3, 4) ORDER BY lid_dekl"),
              "0|6; 1|6");
}

} // namespace
