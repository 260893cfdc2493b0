/*
 * Drives the coupon and blank prescription windows through their visible labels and buttons, then
 * checks the captured printouts, the coupon rows and the number pool. The fixture logs on as the
 * registration user and sets the print format before a window opens; the tests about blank
 * prescriptions log on again as a doctor and build their own pool. Messages are announced with
 * ExpectMessage before the click that raises them, since the window waits for the answer while the
 * click is being handled. Coupons stay in the table between steps of a test, so counts are taken
 * relative to an earlier one where needed.
 */
#include "office/records_fixture.h"

#include "data/settings/setting.h"
#include "patients/logic/coupons.h"
#include "prescriptions/forms/blanks/blank_prescriptions.h"
#include "platform/values/format.h"
#include "prescriptions/forms/coupons/coupon_windows.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/screens/form_driver.h"

#include <QRegularExpression>

namespace {

class CouponWindows : public OfficeRecords {
protected:
    CouponWindows()
    {
        LogOn("rejestracja");
        WriteSetting("SYSTEM.KUP_WYDR_KARTKA", 'S', "0");
        db::Execute("UPDATE lekarz SET min_liczba_nr_recept = NULL");
    }

    // Gives one "person|realisation" pair per coupon, ordered by coupon number, so two confirmed
    // free coupons read "V|P; V|P". In these tests the second letter is P after a confirmed print
    // or a restore, and A after a cancellation.
    static QString CouponStates(int patient)
    {
        return RowsText("SELECT status_pers, status_real FROM rum_kupon WHERE id_pac = :0 ORDER BY nr_kuponu", patient);
    }

    FakePrinters printers;
};

} // namespace

TEST_F(CouponWindows, FreeCouponsOfAPatientAreConfirmedAfterPrinting)
{
    auto window = OpenForm<TfKuponWydruk>({.keys = {kPatient, QString(), QString()}, .start = Op::None, .allow = {}});
    EXPECT_EQ(window.Title(), "Wydruk kuponów wolnych pacjenta");
    window.Fill("Poradnia:", "Poradnia lekarza POZ");
    window.Fill("Liczba kuponów do wydruku:", "2");
    // The same label stands in three groups; the suffixes [2] and [3] pick the second and third
    // field. Setting them to 0 limits the run to the two coupons of the first group.
    window.Fill("Liczba kuponów do wydruku:[2]", "0").Fill("Liczba kuponów do wydruku:[3]", "0");
    ExpectMessage("Czy wszystkie kupony zostały prawidłowo wydrukowane?", Answer::Yes);
    window.Click("Drukuj");

    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.Last().PageCount(), 1);
    EXPECT_EQ(CodesOf(printers.Last()).size(), 2);
    EXPECT_EQ(CouponStates(kPatient), "V|P; V|P");
}

// Goes through the four combinations of the two settings. A kind that shares the common format
// loses its own group, and the group for prescriptions is expected unless both kinds share it.
TEST_F(CouponWindows, TheWindowOpensAndPrintsWhicheverKindsShareTheCommonFormat)
{
    for (const bool visitsShared : {false, true})
        for (const bool referralsShared : {false, true}) {
            SCOPED_TRACE(Format("ewidencja %d, skierowania %d", visitsShared, referralsShared).toStdString());
            WriteSetting("ORGANIZACJA.KUPON_EW\\WSPOLNY_FORMAT", 'S', visitsShared ? "1" : "0");
            WriteSetting("ORGANIZACJA.KUPON_SK\\WSPOLNY_FORMAT", 'S', referralsShared ? "1" : "0");
            // A new window is opened in each round, after the settings are written, so that its
            // groups reflect the current combination.
            auto window =
                OpenForm<TfKuponWydruk>({.keys = {kPatient, QString(), QString()}, .start = Op::None, .allow = {}});
            EXPECT_EQ(window.Shows("Kupony (ewidencja)"), !visitsShared);
            EXPECT_EQ(window.Shows("Kupony (skierowania)"), !referralsShared);
            EXPECT_EQ(window.Shows("Kupony (recepty)"), !visitsShared || !referralsShared);
            window.Fill("Poradnia:", "Poradnia lekarza POZ");
            // Each negated flag counts as 0 or 1. With nothing shared there are 1 + 1 + 1 = 3
            // groups and 6 coupons; with both shared there is 1 group and 2 coupons.
            const int groups = 1 + !visitsShared + !referralsShared;
            for (int group = 1; group <= groups; ++group)
                window.Fill(group == 1 ? QString("Liczba kuponów do wydruku:")
                                       : Format("Liczba kuponów do wydruku:[%d]", group),
                            "2");
            const auto coupons = [] { return db::Scalar<int>("SELECT count(*) FROM rum_kupon WHERE id_pac = :0", kPatient); };
            // Coupons from earlier rounds remain in the table, so only the growth in this round is
            // compared.
            const int before = coupons();
            ExpectMessage("Czy wszystkie kupony zostały prawidłowo wydrukowane?", Answer::Yes);
            window.Click("Drukuj");
            EXPECT_EQ(coupons() - before, 2 * groups);
        }
}

TEST_F(CouponWindows, NoCountIsRefused)
{
    // The first key is 0, so the window opens without a patient; the count is checked all the
    // same.
    auto window = OpenForm<TfKuponWydruk>({.keys = {0, QString(), QString()}, .start = Op::None, .allow = {}});
    window.Fill("Poradnia:", "Poradnia lekarza POZ");
    // The demo keeps a group for each kind of coupon.
    window.Fill("Liczba kuponów do wydruku:", "0")
        .Fill("Liczba kuponów do wydruku:[2]", "0")
        .Fill("Liczba kuponów do wydruku:[3]", "0");
    ExpectMessage("Przynajmniej jedna z liczb kuponów musi być większa od 0.");
    window.Click("Drukuj");
    EXPECT_TRUE(printers.jobs.empty());
}

TEST_F(CouponWindows, ACouponIsCancelledAndRestored)
{
    const QString coupon = TKupony::CreateCoupon(TKupony::Source::Free, kPatient, "1");
    // The coupon is committed as printed before the window sees it; restoring it later brings it
    // back to this state, V|P.
    TKupony::CommitPrintedCoupons(kPatient);

    // The same form serves both directions: param 0 cancels and param 1 restores.
    auto cancelling = OpenForm<TfKuponAnulowaniePrzywracanie>({.start = Op::None, .allow = {}, .param = 0});
    cancelling.Fill("Nr kuponu:", coupon).Click("Zatwierdź");
    EXPECT_TRUE(cancelling.Shows("Anulowano kupon"));
    EXPECT_EQ(CouponStates(kPatient), "V|A");
    cancelling.Fill("Nr kuponu:", coupon);
    ExpectMessage("Nie można anulować kuponu.");
    cancelling.Click("Zatwierdź");
    // After a refusal the number stays in the field, so the user can correct it.
    EXPECT_EQ(cancelling.Read("Nr kuponu:"), coupon);

    auto restoring = OpenForm<TfKuponAnulowaniePrzywracanie>({.start = Op::None, .allow = {}, .param = 1});
    restoring.Fill("Nr kuponu:", coupon).Click("Zatwierdź");
    EXPECT_TRUE(restoring.Shows("Przywrócono kupon"));
    EXPECT_EQ(CouponStates(kPatient), "V|P");
}

TEST_F(CouponWindows, ARegisteredCouponGoesToThePatient)
{
    // A blank coupon is created and committed for patient 0, that is, for nobody yet. Registration
    // then puts kPatient on the existing row.
    const QString coupon = TKupony::CreateCoupon(TKupony::Source::Blank, 0, "1");
    TKupony::CommitPrintedCoupons(0);
    auto window = OpenForm<TfKuponRejestracja>({.keys = {kPatient}, .start = Op::None, .allow = {}});
    EXPECT_NE(window.Read("Poradnia:"), "") << "with no unit remembered the first one is proposed";
    // The number is still empty, so the first attempt is refused and the same window goes on to
    // the valid one.
    ExpectMessage("Brak numeru kuponu.");
    window.Click("Zatwierdź");
    window.Fill("Poradnia:", "Poradnia lekarza POZ").Fill("Nr kuponu:", coupon).Click("Zatwierdź");
    EXPECT_TRUE(window.Shows("Zarejestrowano kupon"));
    EXPECT_EQ(RowsText("SELECT count(*) FROM rum_kupon WHERE nr_kuponu = :0 AND id_pac = :1", coupon, kPatient), "1");
}

TEST_F(CouponWindows, BlankPrescriptionsWithThePatientsDataTakeAndRegisterNumbers)
{
    // The pool below belongs to kDoctor, so the window is opened under a doctor's login instead of
    // the fixture's registration user.
    LogOn("lekarz1");
    db::Execute("DELETE FROM pula_recept");
    const int pool = db::Scalar<int>(
        "INSERT INTO pula_recept (id_uzytk, czy_poradnia) VALUES (:0, true) RETURNING id_puli", kDoctor);
    for (const char* number : {"07000000000000010189", "07000000000000010282", "07000000000000010385"})
        db::Execute("INSERT INTO pula_recept_numery VALUES (:0, :1)", pool, number);

    auto window = OpenForm<TfReceptyWydruk>({.keys = {kPatient}, .start = Op::None, .allow = {}});
    window.Fill("Poradnia:", "Poradnia lekarza POZ").Fill("Liczba recept do wydruku:", "101");
    ExpectMessage("Liczba recept musi się zawierać w zakresie od 1 do 100");
    window.Click("Drukuj");
    // The refused count of 101 has taken nothing: all three numbers are still free.
    EXPECT_EQ(window.Read("Liczba wolnych numerów recept w puli:"), "3");
    window.Fill("Liczba recept do wydruku:", "2").Tick("Drukuj dane pacjenta").Tick("Recepty bez numerów", false);
    window.Click("Drukuj");

    ASSERT_EQ(printers.jobs.size(), 1u);
    // Two forms fill two pages here, because the fixture's format "0" is in force. The next test
    // switches to "2" and gets two forms to a sheet.
    EXPECT_EQ(printers.Last().PageCount(), 2);
    const QString name = db::Scalar<QString>("SELECT nazwisko FROM pacjent WHERE id_pac = :0", kPatient);
    EXPECT_EQ(FindAll(printers.Last(), name).size(), 2u) << "his data on both forms";
    EXPECT_EQ(CodesOf(printers.Last()).filter(QRegularExpression("^07")).size(), 2) << "both numbered";
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pula_recept_numery"), 1);
    // The prefixes leave out the last two digits and match the first two numbers of the pool. AND
    // binds more tightly than OR, so the patient condition has to be repeated in both halves.
    EXPECT_EQ(RowsText("SELECT count(*) FROM rum_kupon WHERE id_pac = :0 AND nr_kuponu LIKE '070000000000000102%' OR "
                    "id_pac = :0 AND nr_kuponu LIKE '070000000000000101%'",
                    kPatient),
              "2");
}

TEST_F(CouponWindows, BlankCouponStyleFormsWithoutNumbersTakeNoneAndLieAlike)
{
    LogOn("lekarz1");
    WriteSetting("SYSTEM.KUP_WYDR_KARTKA", 'S', "2");
    WriteSetting("ORGANIZACJA.RECEPTA\\DRUKUJ_NA_KUPONIE", 'X', "1");
    db::Execute("DELETE FROM pula_recept");
    const int pool = db::Scalar<int>(
        "INSERT INTO pula_recept (id_uzytk, czy_poradnia) VALUES (:0, true) RETURNING id_puli", kDoctor);
    for (const char* number : {"07000000000000010189", "07000000000000010282", "07000000000000010385"})
        db::Execute("INSERT INTO pula_recept_numery VALUES (:0, :1)", pool, number);
    // Taken before printing, since forms without numbers must leave the patient's coupon count as
    // it was.
    const int coupons = db::Scalar<int>("SELECT count(*) FROM rum_kupon WHERE id_pac = :0", kPatient);

    auto window = OpenForm<TfReceptyWydruk>({.keys = {kPatient}, .start = Op::None, .allow = {}});
    window.Fill("Poradnia:", "Poradnia lekarza POZ").Fill("Liczba recept do wydruku:", "4");
    window.Tick("Drukuj dane pacjenta").Tick("Recepty bez numerów");
    window.Click("Drukuj");

    ASSERT_EQ(printers.jobs.size(), 1u);
    const report::Printout& printout = printers.Last();
    ASSERT_EQ(printout.PageCount(), 2) << "two forms to a sheet";
    EXPECT_TRUE(CodesOf(printout).filter(QRegularExpression("^07")).isEmpty()) << "no number printed";
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pula_recept_numery"), 3);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM rum_kupon WHERE id_pac = :0", kPatient), coupons);
    const QString name = db::Scalar<QString>("SELECT nazwisko FROM pacjent WHERE id_pac = :0", kPatient);
    const std::vector<PlacedText> patients = FindAll(printout, name);
    // This must stop the test on failure, because the elements 0 to 3 are read below.
    ASSERT_EQ(patients.size(), 4u) << "the right copies print although their numbers are empty";
    EXPECT_EQ(patients[2].page, 2);
    // Four forms lie two to a sheet, so hits 0 and 1 are on the first and 2 and 3 on the second.
    // Comparing 0 with 2 and 1 with 3 sets each copy against the one in the same place.
    for (size_t copy : {0u, 1u}) {
        EXPECT_DOUBLE_EQ(patients[copy + 2].y, patients[copy].y) << "nothing drifts down on the second sheet";
        EXPECT_DOUBLE_EQ(patients[copy + 2].x, patients[copy].x);
    }
}
