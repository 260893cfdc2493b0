/*
 * Tests moving a duplicate patient's rows to the one that stays and deleting the duplicate.
 * References are found in the database catalogue, so counts from before and after a merge can be
 * compared even for tables that no test names. One test goes through the dialog; the others work
 * on the merge functions or the catalogue directly.
 */
#include "patients/logic/patient_merge.h"
#include "patients/package.h"
#include "platform/values/format.h"
#include "support/screens/shell.h"

#include <map>

using namespace TPF_Pacjent_FunDod;

namespace {

/// The one that stays has nothing yet; the duplicate has visits and declarations.
constexpr MergedPair kPair{190, 1};

class Merge : public DemoTest {
protected:
    /// How many rows refer to the patient, for each foreign key of the catalogue.
    static std::map<std::string, int> RowsOf(int patient)
    {
        // Keyed by constraint name, so two references from one table are counted apart. The query
        // takes only the first column of each key and leaves out poz_deklaracja, which the tests
        // check by separate queries.
        std::map<std::string, int> counts;
        for (const db::Row& key : db::Rows(R"(
                SELECT conname, conrelid::regclass::text, attname
                  FROM pg_constraint JOIN pg_attribute ON attrelid = conrelid AND attnum = conkey[1]
                 WHERE confrelid = 'pacjent'::regclass AND conrelid <> 'poz_deklaracja'::regclass)"))
            counts[key[0].AsString().toStdString()] =
                db::Scalar<int>(Format("SELECT count(*) FROM %s WHERE %s = :0", key[1], key[2]), patient);
        return counts;
    }

    void AsOwner(const char* statement)
    {
        database.AtAnotherStation([=] { db::Execute(statement); });
    }
};

TEST_F(Merge, EveryRowMovesEvenOfATableAddedLater)
{
    // ON DELETE CASCADE makes a lost row silent: were it not moved, deleting patient 1 would
    // remove it without an error, and only the count would tell.
    AsOwner("CREATE TABLE nowa (kto integer REFERENCES pacjent ON DELETE CASCADE)");
    AsOwner("GRANT ALL ON nowa TO PUBLIC");
    db::Execute("INSERT INTO nowa VALUES (1)");
    db::Execute("UPDATE pacjent SET id_opiekuna = 1 WHERE id_pac = 2");
    auto expected = RowsOf(kPair.duplicate);
    for (const auto& [key, count] : RowsOf(kPair.kept))
        expected[key] += count;

    RunningShell shell({TPF_Pacjent}, "rejestracja");
    ExpectDialog([](FormDriver& dialog) {
        EXPECT_TRUE(dialog.Shows("aktywne deklaracje: 2"));
        ExpectMessage("dwóch różnych pacjentów");
        // The first F9 is refused because the pair needs two different patients. Clicking "Zamień"
        // then swaps them, so that 190 stays and 1 is the duplicate.
        dialog.Press("F9").Fill("Pacjent:[2]", "190").Click("Zamień");
        ExpectMessage("nie można cofnąć", Answer::Yes);
        dialog.Press("F9");
    });
    shell.Click("REJESTRACJA").Fill("pesel__LIKE", db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = 1"));
    shell.Press("Enter").Click("Scalanie pacjentów");

    const QString pesel = db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = 190");
    EXPECT_EQ(shell.Grid().Cell("PESEL"), pesel);
    EXPECT_EQ(RowsOf(kPair.kept), expected);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM pacjent WHERE id_pac = 1"));
    EXPECT_EQ(db::Scalar("SELECT opiekun_pesel FROM pacjent WHERE id_pac = 2"), pesel);
    EXPECT_EQ(db::Column<QString>("SELECT pesel FROM poz_deklaracja WHERE id_pac_podop = 190 AND st_deklar = '0'"),
              std::vector(2, pesel));
}

/// A new table that holds a patient only once needs its rule in the merge, and then its place here.
TEST_F(Merge, KnowsEveryTableThatHoldsAPatientOnlyOnce)
{
    // Lists the tables that refer to pacjent and have a unique index containing that column. A row
    // moved there can collide with one that the kept patient already has, so a plain change of the
    // id is not enough.
    EXPECT_EQ(db::Scalar<QString>(R"(
        SELECT string_agg(DISTINCT conrelid::regclass::text, ' ' ORDER BY conrelid::regclass::text)
          FROM pg_constraint JOIN pg_index ON indrelid = conrelid
         WHERE confrelid = 'pacjent'::regclass AND indisunique AND conkey[1] = ANY(indkey))"),
              "gr_dysppac kom_umowa_beneficjenci pac_dane_med pac_dok_ue pac_miejsca_pracy");
}

TEST_F(Merge, RowsThatExistOnceAreCombined)
{
    for (
        const char* statement : {
            "DELETE FROM pac_dane_med",
            R"(INSERT INTO pac_dane_med (id_pac, grupa_krwi, uczulenia, urazy, nosic_hiv)
                VALUES (190, NULL, 'pyłki', 'noga', false), (1, '1', 'penicylina', 'noga', true))",
            "INSERT INTO gr_dysppac VALUES (190, 'x'), (1, 'x')",
            "INSERT INTO pac_miejsca_pracy SELECT 190, id_miejsca_pracy, false FROM pac_miejsca_pracy WHERE id_pac = 1",
            "INSERT INTO kom_umowa_beneficjenci SELECT p, min(id_pakietu), 1 FROM kom_umowa_pakiety, unnest('{1,190}'::int[]) p GROUP BY p",
            "UPDATE pacjent SET uwagi = 'uwaga ' || id_pac, id_opiekuna = nullif(1, id_pac) WHERE id_pac IN (1, 190)",
        })
        db::Execute(statement);

    // Where one side is empty the other's value is taken (blood group 1), differing texts are
    // joined with the kept patient's first, equal ones appear once, and true wins over false.
    MergePatients(kPair);
    EXPECT_EQ(
        db::Scalar<QString>("SELECT concat_ws('|', id_pac, grupa_krwi, uczulenia, urazy, nosic_hiv) FROM pac_dane_med"),
        "190|1|pyłki\npenicylina|noga|t");
    // Patient 190 had the duplicate as carer. Nothing follows the remarks in the result, so that
    // link is cleared instead of making the patient his own carer.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat(uwagi, id_opiekuna) FROM pacjent WHERE id_pac = 190"),
              "uwaga 190\nuwaga 1");
    EXPECT_TRUE(db::Scalar<bool>("SELECT bool_and(czy_aktualne) FROM pac_miejsca_pracy WHERE id_pac = 190"));
    EXPECT_TRUE(db::Exists("SELECT 1 FROM kom_umowa_beneficjenci WHERE id_pac = 190 AND id_pac_nadrz IS NULL"));
}

TEST_F(Merge, RefusesCardsThatContradictEachOther)
{
    EXPECT_TRUE(FindMergeObstacle({2, 1}).contains("aktywne deklaracje"));

    db::Execute("DELETE FROM pac_dane_med");
    db::Execute("INSERT INTO pac_dane_med (id_pac, grupa_krwi) VALUES (190, '1'), (191, '2')");
    EXPECT_TRUE(FindMergeObstacle({190, 191}).contains("grupy krwi"));

    db::Execute(R"(INSERT INTO opieka (id_pac, idk_jos, dt_od, dt_do)
                   VALUES (192, '1', '2020-01-02 10:00', '2020-01-02 10:30'), (193, '1', '2020-01-02 10:10', '2020-01-02 10:20'))");
    EXPECT_TRUE(FindMergeObstacle({192, 193}).contains("w tym samym czasie"));
    // The merge checks for itself and does not rely on the caller to have asked for obstacles
    // first.
    EXPECT_THROW(MergePatients({192, 193}), Error);
}

TEST_F(Merge, AFailureAtTheEndLeavesEverythingAsItWas)
{
    // NOT VALID skips the rows already there, but new and changed rows are checked, so the merge
    // fails when it moves a workplace to 190, and everything it has done by then must be undone.
    AsOwner("ALTER TABLE pac_miejsca_pracy ADD CHECK (id_pac <> 190) NOT VALID");
    const auto before = RowsOf(kPair.duplicate);
    EXPECT_THROW(MergePatients(kPair), Error);
    EXPECT_EQ(RowsOf(kPair.duplicate), before);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM poz_deklaracja WHERE id_pac_podop = 1 AND st_deklar = '0'"), 2);
}

} // namespace
