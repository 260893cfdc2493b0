// Bulk withdrawal and the change of school year, on a few declarations of their own.
#include "core/log.h"
#include "data/settings/setting.h"
#include "declarations/logic/bulk.h"
#include "declarations/logic/declarations.h"
#include "support/database.h"

using namespace TPF_Dekl_FunDod;

namespace {

// Fixture shared by the tests below. It fills the database with patients 1 to 6 and school 50,
// whose type 00003 has 6 as its highest class. The helpers insert and read declarations with plain
// SQL, so a test's starting rows and its checks don't pass through the bulk functions being
// tested.
class Bulk : public DatabaseTest {
protected:
    Bulk()
    {
        // Makes "1" the current installation. Declarations stored with "1" count as this
        // installation's own, while one stored with "2" is refused on withdrawal.
        WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "1");
        db::Execute(R"(
            INSERT INTO pacjent (id_pac, nazwisko, imie_1, pesel, plec, data_ur)
            SELECT n, 'Uczeń' || n, 'Jan', NULL, 'M', '2010-01-01' FROM generate_series(1, 6) n;
            INSERT INTO ms_szkola (id_szkoly, nazwa, regon) VALUES (50, 'SP 1', '123456785');
            INSERT INTO ms_szk_tszkoly (id_szkoly, kod_typu_szkoly, maks_klasa) VALUES (50, '00003', 6))");
    }

    // Inserts a declaration on list L and returns its id. Placeholders are bound by number, not by
    // their place in the text, so :0 is the patient although it comes third in the VALUES list.
    // The default export state "A" stands for a row the payer never had; the tests pass "P" for
    // one already exported.
    static int Declare(int patient, const QString& installation = "1", const QString& exported = "A",
                       const QString& signedOn = "2020-01-10")
    {
        return db::Scalar<int>(R"(
            INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, id_pac_podop, st_exp, d_podpisania)
            VALUES (:1, 'L', :0, :2, :3) RETURNING lid_dekl)",
                               patient, installation, exported, signedOn);
    }

    // Inserts a school declaration signed on 2011-09-01. An invalid QVariant as the school,
    // written {} by the caller, is stored as SQL NULL.
    static int Pupil(int patient, const QVariant& school, const QString& type, int klass, int year = 2011)
    {
        return db::Scalar<int>(R"(
            INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, id_pac_podop, d_podpisania, ms_id_szkoly, ms_typ_szkoly,
                                        ms_klasa, rok_szkolny)
            VALUES ('1', 'S', :0, '2011-09-01', :1, :2, :3, :4) RETURNING lid_dekl)",
                               patient, school.isNull() ? Variant::Null() : Variant(school.toInt()), type, klass, year);
    }

    // Returns one line with status, withdrawal date, class, school year, signing date and the
    // number of poz_dekl_zamr rows, with NULL shown as empty text. The left join from a one-row
    // subquery gives a line even when the declaration is gone, so a deleted one reads
    // "usunięta|||||0".
    static QString State(int declaration)
    {
        return RowsText(R"(
            SELECT coalesce(st_deklar, 'usunięta'), d_wycof, ms_klasa, rok_szkolny, d_podpisania,
                   (SELECT count(*) FROM poz_dekl_zamr z WHERE z.lid_dekl = d.lid_dekl)
              FROM (SELECT :0::integer AS id) k LEFT JOIN poz_deklaracja d ON d.lid_dekl = k.id)",
                        declaration);
    }
};

TEST_F(Bulk, WithdrawalDeletesWhatThePayerNeverHadAndReportsEachFailure)
{
    const int exported = Declare(1, "1", "P");
    const int unexported = Declare(2);
    const int foreign = Declare(3, "2", "P");
    const int signedLater = Declare(4, "1", "P", "2021-06-01");
    const int withdrawn = Declare(5, "1", "P");
    // Only the status is set here, so this row is already withdrawn before the bulk run begins.
    db::Execute("UPDATE poz_deklaracja SET st_deklar = '1' WHERE lid_dekl = :0", withdrawn);

    TLog log;
    log.Start();
    const WithdrawalTotals totals = db::InTransaction([&] {
        return WithdrawInBulk({{exported, "1"}, {unexported, "1"}, {foreign, "2"}, {signedLater, "1"}, {withdrawn, "1"}},
                              {.date = {2021, 1, 1}, .status = "12", .deleteUnexported = true}, log);
    });

    EXPECT_EQ(totals.total, 5);
    EXPECT_EQ(totals.withdrawn, 1);
    EXPECT_EQ(totals.deleted, 1);
    // Of 5 declarations, 1 is withdrawn and 1 deleted, which leaves 3: the foreign one, the one
    // signed after the withdrawal date and the one withdrawn before.
    EXPECT_EQ(totals.Failed(), 3);
    EXPECT_EQ(State(exported), "12|2021-01-01|||2020-01-10|1");
    EXPECT_EQ(State(unexported), "usunięta|||||0");
    // Signed on 2021-06-01, after the withdrawal date 2021-01-01, so it stays active and gains no
    // poz_dekl_zamr row.
    EXPECT_EQ(State(signedLater), "0||||2021-06-01|0");
    EXPECT_TRUE(log.HasWarnings());
    const QStringList lines = log.Lines();
    EXPECT_TRUE(lines.filter(QString("Wycofano deklarację %1").arg(exported)).size() == 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter("Bieżący numer instalacji różni się od numeru tej deklaracji").size(), 1);
    EXPECT_EQ(lines.filter("Deklaracja została wcześniej wycofana").size(), 2);
}

TEST_F(Bulk, WithoutDeletionAnUnexportedDeclarationIsWithdrawnToo)
{
    const int unexported = Declare(2);
    TLog log;
    // deleteUnexported is left out, so the declaration that the previous test's options would
    // delete is kept as a withdrawn row.
    const WithdrawalTotals totals = db::InTransaction(
        [&] { return WithdrawInBulk({{unexported, "1"}}, {.date = {2021, 1, 1}, .status = "1"}, log); });
    EXPECT_EQ(totals.withdrawn, 1);
    EXPECT_EQ(State(unexported), "1|2021-01-01|||2020-01-10|1");
}

TEST_F(Bulk, TheChoiceReadsTheFilterUnlessRowsAreMarked)
{
    const int first = Declare(1), second = Declare(2);
    // The filter selects both declarations but only the second is marked, so the two sources give
    // different answers. Its columns supply the key's id and installation in that order.
    const DeclarationChoice choice{.marked = {{second, "1"}},
                                   .filter = "SELECT lid_dekl, nr_inst_rum FROM poz_deklaracja ORDER BY lid_dekl"};
    // ASSERT rather than EXPECT, because the next line indexes the vector and must not run when it
    // is empty.
    ASSERT_EQ(choice.Keys(false).size(), 1U);
    EXPECT_EQ(choice.Keys(false)[0].id, second);
    // Passing true reads the filter even though a row is marked.
    const auto all = choice.Keys(true);
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0].id, first);
    EXPECT_EQ(all[1].installation, "1");
}

TEST_F(Bulk, SchoolYearMovesPupilsOnAndWithdrawsTheLastClass)
{
    const int fifth = Pupil(1, 50, "00003", 5);
    const int sixth = Pupil(2, 50, "00003", 6);
    const int noSchool = Pupil(3, {}, "00003", 3);
    // School 50 has no row for type 00004, hence no highest class to compare with, and the change
    // of year refuses this pupil.
    const int unknownType = Pupil(4, 50, "00004", 2);
    const int otherYear = Pupil(5, 50, "00003", 2, 2012);

    const SchoolYearScope scope{.installation = "1", .year = 2011};
    // Counts the fifth, the sixth and the unknown type. The pupil without a school and the one
    // already in 2012 are outside the scope.
    EXPECT_EQ(CountSchoolYearDeclarations(scope), 3);
    EXPECT_EQ(CountSchoolYearDeclarations({.installation = "1", .schoolType = "00004", .year = 2011}), 1);

    std::vector<int> refused;
    const SchoolYearTotals totals = db::InTransaction([&] {
        return ChangeSchoolYear(scope, {.withdrawnOn = {2012, 8, 31}, .signedOn = {2012, 9, 1}},
                                [&](const DeclarationKey& key, const QString&) { refused.push_back(key.id); });
    });

    EXPECT_EQ(totals.total, 3);
    EXPECT_EQ(totals.moved, 1);
    EXPECT_EQ(totals.withdrawn, 1);
    EXPECT_EQ(refused, std::vector<int>{unknownType});
    // Class 5 + 1 = 6 doesn't exceed the highest class 6, so the same row moves to 2012 and takes
    // the new signing date.
    EXPECT_EQ(State(fifth), "0||6|2012|2012-09-01|0");
    // Class 6 + 1 = 7 would exceed 6, so the declaration is withdrawn and keeps its class, year
    // and signing date.
    EXPECT_EQ(State(sixth), "1|2012-08-31|6|2011|2011-09-01|1");
    EXPECT_EQ(State(noSchool), "0||3|2011|2011-09-01|0");
    EXPECT_EQ(State(otherYear), "0||2|2012|2011-09-01|0");
}

TEST_F(Bulk, SchoolYearWithoutASigningDateKeepsIt)
{
    const int fifth = Pupil(1, 50, "00003", 5);
    db::InTransaction([&] {
        // No signing date is given, so the pupil moves up with the old one. The callback fails the
        // test on any refusal.
        ChangeSchoolYear({.installation = "1", .school = 50, .year = 2011}, {.withdrawnOn = {2012, 8, 31}},
                         [](const DeclarationKey&, const QString&) { FAIL(); });
    });
    EXPECT_EQ(State(fifth), "0||6|2012|2011-09-01|0");
}

TEST_F(Bulk, CopyWithdrawsTheOriginalAndTheTargetListsDeclaration)
{
    db::Execute("INSERT INTO lekarz (id_lekarza, nazwisko, imie, r_personelu) VALUES (70, 'Sikora', 'Ewa', '18')");
    const int doctors = Declare(1, "1", "P");
    const int nurses = db::Scalar<int>("INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, id_pac_podop, d_podpisania) "
                                       "VALUES ('1', 'P', 1, '2019-05-05') RETURNING lid_dekl");
    std::vector<QString> refusals;
    // Records the operation with the id, so the test can tell at which step a declaration was
    // refused.
    const auto refused = [&](const DeclarationKey& key, const QString& operation, const QString&) {
        refusals.push_back(QString("%1 %2").arg(operation).arg(key.id));
    };
    const int failed = db::InTransaction([&] {
        // The second key names installation "2" while its row is stored with '1'; that key is the
        // one refused.
        return CopyInBulk({{doctors, "1"}, {nurses, "2"}}, {.list = "P", .staff = 70}, refused);
    });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(refusals, std::vector<QString>{QString("kopiowaniu %1").arg(nurses)});
    // With no withdrawal date given, each withdrawn row gets its own signing date as d_wycof. The
    // new row on list P takes the original's signing date, 2020-01-10, and staff member 70.
    EXPECT_EQ(RowsText("SELECT typ_dekl, st_deklar, d_wycof, id_pers, d_podpisania FROM poz_deklaracja ORDER BY lid_dekl"),
              "L|1|2020-01-10||2020-01-10; P|1|2019-05-05||2019-05-05; P|0||70|2020-01-10");
}

TEST_F(Bulk, ACopyThatCannotWithdrawTheTargetLeavesTheOriginalActive)
{
    const int doctors = Declare(1, "1", "P");
    db::Execute("INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, id_pac_podop, d_podpisania) "
                "VALUES ('1', 'P', 1, '2020-03-01')");
    std::vector<QString> operations;
    const int failed = db::InTransaction([&] {
        // The withdrawal date 2020-02-01 suits the original, signed on 2020-01-10, but precedes
        // the signing of the target list's declaration on 2020-03-01.
        return CopyInBulk({{doctors, "1"}}, {.withdrawnOn = {2020, 2, 1}, .list = "P"},
                          [&](const DeclarationKey&, const QString& operation, const QString&) {
                              operations.push_back(operation);
                          });
    });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(operations, std::vector<QString>{"wycofywaniu"});
    EXPECT_EQ(RowsText("SELECT typ_dekl, st_deklar FROM poz_deklaracja ORDER BY lid_dekl"), "L|0; P|0");
    // The refusal must leave no withdrawal record behind for either declaration, not just restore
    // their status.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM poz_dekl_zamr"), 0);
}

TEST_F(Bulk, CompletionKeepsValuesConsistentWithEachDeclaration)
{
    db::Execute("INSERT INTO lekarz (id_lekarza, nazwisko, imie, r_personelu) VALUES (70, 'Sikora', 'Ewa', '18')");
    const int doctors = Declare(1);
    const int nurses = db::Scalar<int>("INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, id_pac_podop, d_podpisania) "
                                       "VALUES ('1', 'P', 2, '2019-05-05') RETURNING lid_dekl");
    const int fifth = Pupil(3, 50, "00003", 5);
    const auto complete = [](const std::vector<int>& ids, const std::vector<Completion>& completions) {
        std::vector<DeclarationKey> keys;
        for (const int id : ids)
            keys.push_back({id, "1"});
        return db::InTransaction([&] { return CompleteInBulk(keys, completions); });
    };

    // Staff member 70 is accepted for the declaration on list P but not for the one on list L, so
    // 1 of 2 is completed.
    EXPECT_EQ(complete({doctors, nurses}, {{"id_pers", 70}}), 1);
    EXPECT_EQ(db::Scalar<int>("SELECT id_pers FROM poz_deklaracja WHERE lid_dekl = :0", nurses), 70);
    EXPECT_EQ(complete({fifth}, {{"ms_klasa", 7}}), 0) << "above the highest class";
    // Class 6 equals the highest class and passes. The declaration on list L is skipped, since
    // class fields belong to school declarations.
    EXPECT_EQ(complete({fifth, doctors}, {{"ms_klasa", 6}, {"ms_klasa_symbol", "B"}}), 1) << "only school declarations";
    EXPECT_EQ(RowsText("SELECT ms_klasa, ms_klasa_symbol FROM poz_deklaracja WHERE lid_dekl = :0", fifth), "6|B");
    EXPECT_EQ(ConditionsOfCompletion({{"ms_czy_prof_fluor", "1"}}).descriptions,
              QStringList{"na listę aktywną Medycyna Szkolna"});
}

// A set that changes no indexed column of every declaration of a list, as the payer's answers and the export's marks
// do each month, leaves each row on its page and writes none of the declarations' indexes.
TEST_F(Bulk, ASetOfChangesOfNoIndexedColumnWritesNoIndex)
{
    // The expression 1 + n % 6 spreads the 2000 rows over the fixture's patients 1 to 6.
    const std::vector<int> ids = db::Column<int>(R"(
        INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, id_pac_podop, st_exp, d_podpisania)
        SELECT '1', 'L', 1 + n % 6, 'P', '2020-01-10' FROM generate_series(1, 2000) n RETURNING lid_dekl)");
    std::vector<DeclarationKey> keys;
    for (const int id : ids)
        keys.push_back({id, "1"});
    // The pg_stat_xact views count only the current transaction, so the update and the query of
    // its counters must share this one.
    db::Transaction undone;
    EXPECT_EQ(CompleteInBulk(keys, {{"kapitacja", "0"}}), 2000);
    // The second number counts heap-only updates, which PostgreSQL makes when no indexed column
    // changes and the page has room. Equal numbers mean no row needed new index entries.
    EXPECT_EQ(
        RowsText("SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_xact_user_tables WHERE relname = 'poz_deklaracja'"),
        "2000|2000");
}

} // namespace
