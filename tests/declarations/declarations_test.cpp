/*
 * Checks the declaration logic directly on the database, without any screen. The fixture stores
 * two patients, and Declare copies one of them into a new declaration with a chosen list and
 * export status. The tests then change an identity, withdraw or merge, and compare the table
 * through All, which renders each declaration as one line of text in order of creation. Comparing
 * that text before and after also proves that a refused change left nothing behind.
 */
#include "data/settings/setting.h"
#include "declarations/logic/declarations.h"
#include "declarations/logic/patient_changes.h"
#include "support/database.h"

using namespace TPF_Dekl_FunDod;

class Declarations : public DatabaseTest {
protected:
    Declarations()
    {
        // The same number that Declare writes into nr_inst_rum; change both together.
        WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "77");
        db::Execute(R"(
            INSERT INTO pacjent (id_pac, nazwisko, imie_1, pesel, plec, data_ur, miasto, ulica)
            VALUES (1, 'Lis-Kot', 'Ewa', '02270803624', 'K', '2002-07-08', 'Płock', 'Długa'),
                   (2, 'Nowak', 'Jan', '44051401359', 'M', '1944-05-14', 'Łódź', 'Krótka'))");
    }

    // The surname is split at the hyphen: 'Lis-Kot' becomes 'Lis' and 'Kot', while 'Nowak' leaves
    // the second part null. The signing date is fixed at 2020-01-10, and the date limits in the
    // tests are built around that day.
    static int Declare(int patient, const char* list, const char* exportStatus)
    {
        return db::Scalar<int>(R"(
            INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, st_exp, d_podpisania, wskaznik, id_pac_podop, nazwisko,
                                        nazwisko_cz2, imie, pesel, plec, d_urodz)
            SELECT '77', :1, :2, '2020-01-10', 'W', id_pac, split_part(nazwisko, '-', 1),
                   nullif(split_part(nazwisko, '-', 2), ''), imie_1, pesel, plec, data_ur
              FROM pacjent WHERE id_pac = :0 RETURNING lid_dekl)",
                               patient, list, exportStatus);
    }

    static PatientIdentity Stored()
    {
        return PatientIdentity::Of(*db::FirstRow("SELECT * FROM pacjent WHERE id_pac = 1"));
    }

    // concat_ws skips nulls, so an active declaration's text ends with its signing date, while an
    // ended one goes on with the withdrawal date and the town kept in poz_dekl_zamr. The subquery
    // requires at most one such row for a declaration.
    static QStringList All()
    {
        const auto rows = db::Column<QString>(R"(
            SELECT concat_ws(' ', id_pac_podop, typ_dekl, st_deklar, st_exp, pesel, wskaznik, d_podpisania, d_wycof,
                             (SELECT adr_miejsc FROM poz_dekl_zamr z WHERE z.lid_dekl = d.lid_dekl))
              FROM poz_deklaracja d ORDER BY lid_dekl)");
        return {rows.begin(), rows.end()};
    }
};

TEST_F(Declarations, TheGravestImpactIsReported)
{
    // The change is made on a copy of the stored identity and is not saved, so each check starts
    // again from the same patient.
    const auto impactOf = [](const std::function<void(PatientIdentity&)>& change) {
        PatientIdentity identity = Stored();
        change(identity);
        return CheckDeclarationsAgainstPatient(1, identity);
    };
    Declare(1, "P", "A");
    EXPECT_EQ(impactOf([](auto& p) { p.sex = "M"; }), DeclarationImpact::Corrected);

    // Now an unexported and an exported declaration stand side by side. A new PESEL merely
    // corrects the first but replaces the second, and the graver result is returned.
    Declare(1, "L", "P");
    EXPECT_EQ(impactOf([](auto& p) { p.street = "Nowa"; }), DeclarationImpact::None);
    EXPECT_EQ(impactOf([](auto& p) { p.pesel = "44051401359"; }), DeclarationImpact::ReplacedForPesel);
    EXPECT_EQ(impactOf([](auto& p) { p.familyName = "LIS", p.surname = "Wilk"; }), DeclarationImpact::ReplacedForGood);

    db::Execute("UPDATE pacjent SET pesel = '00000000000'; UPDATE poz_deklaracja SET pesel = '00000000000'");
    EXPECT_EQ(impactOf([](auto&) {}), DeclarationImpact::None);
    // The same change of street gave None above; with the PESEL replaced in both tables it leads
    // to a replacement.
    EXPECT_EQ(impactOf([](auto& p) { p.street = "Nowa"; }), DeclarationImpact::ReplacedForGood);
}

TEST_F(Declarations, ANewPeselCorrectsTheUnexportedAndReplacesTheExported)
{
    Declare(1, "P", "A");
    Declare(1, "L", "W");
    const QStringList before = All();
    PatientIdentity identity = Stored();
    identity.pesel = "11111111116";

    // The day before the signing is refused as a whole: not even the unexported declaration, which
    // needs no withdrawal date, is corrected.
    EXPECT_THROW(SyncDeclarationsWithPatient(1, identity, {2020, 1, 9}), Error);
    EXPECT_EQ(All(), before);

    // The result 2 counts one corrected and one replaced declaration, although three rows remain.
    // The replaced one keeps its old PESEL and is closed on the given day, and its successor is
    // signed on that same day.
    EXPECT_EQ(SyncDeclarationsWithPatient(1, identity, {2021, 5, 5}), 2);
    EXPECT_EQ(All(),
              QStringList({"1 P 0 A 11111111116 W 2020-01-10", "1 L 6 W 02270803624 W 2020-01-10 2021-05-05 Płock",
                           "1 L 0 A 11111111116 W 2021-05-05"}));
}

TEST_F(Declarations, AWithdrawalBeforeTheSigningChangesNothingEvenInATransaction)
{
    const int exported = Declare(1, "L", "P");
    const QStringList before = All();
    // The refusal is a return value and not an exception, so the outer transaction goes on to
    // commit. Nothing half done may be left for it to save.
    db::InTransaction([&] { EXPECT_FALSE(ChangeDeclarationStatus(exported, {2020, 1, 9}, "1")); });
    EXPECT_FALSE(DeleteUnexportedDeclaration(exported));
    EXPECT_EQ(All(), before);

    // The signing day itself is the earliest withdrawal accepted. A second withdrawal fails, and
    // the declaration still counts on its last day but not on the next.
    EXPECT_TRUE(ChangeDeclarationStatus(exported, {2020, 1, 10}, "1"));
    EXPECT_FALSE(ChangeDeclarationStatus(exported, {}, "1"));
    EXPECT_TRUE(HasDeclarationOnDate(1, {2020, 1, 10}));
    EXPECT_FALSE(HasDeclarationOnDate(1, {2020, 1, 11}));
}

TEST_F(Declarations, AMergeRenewsOnlyTheListsThatTheTargetWasNeverOn)
{
    Declare(1, "L", "P");
    Declare(1, "P", "P");
    const int targets = Declare(2, "P", "P");
    EXPECT_EQ(CountCommonActiveDeclarations(1, 2), 1);
    // Given an empty date, the withdrawal falls on the signing day, as the second 2020-01-10 in
    // the target's own line below shows.
    ChangeDeclarationStatus(targets, {}, "1");
    EXPECT_EQ(CountCommonActiveDeclarations(1, 2), 0);

    // Both declarations of patient 1 move with their old PESEL and are closed with status 3. List
    // L is renewed with patient 2's data; P is not, because patient 2 had been on it, even though
    // that declaration was withdrawn.
    MoveDeclarationsToPatient(1, 2);
    EXPECT_EQ(All(),
              QStringList({"2 L 3 P 02270803624 W 2020-01-10 2020-01-10 Płock",
                           "2 P 3 P 02270803624 W 2020-01-10 2020-01-10 Płock",
                           "2 P 1 P 44051401359 W 2020-01-10 2020-01-10 Łódź", "2 L 0 A 44051401359 W 2020-01-10"}));
}

TEST_F(Declarations, ContractNumbersAreListedOnceUpToAnEmptyElement)
{
    WriteSetting("ORGANIZACJA.POZ_UMOWA_NR_L", 'X', "1,2");
    // The 2 is already known from the first list, and the empty element ends the reading of this
    // one, so the 3 is never reached.
    WriteSetting("ORGANIZACJA.POZ_UMOWA_NR_P", 'X', "2,,3");
    EXPECT_EQ(GetPozContractNumbers(), QStringList({"1", "2"}));
}
