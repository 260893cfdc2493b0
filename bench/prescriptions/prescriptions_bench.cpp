/*
 * Measures writing a drug on a prescription and printing prescriptions, coupons and blank forms.
 * The fixture logs a doctor on, creates a visit for today and loads one drug, which the tests copy
 * or choose. What a run consumes is prepared before it and stays out of the measurement. Writing a
 * drug and printing two prescriptions must keep within 25 statements, while free coupons and blank
 * forms are only timed.
 */
#include "bench/support/kept_visits.h"
#include "bench/support/measure.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "office/logic/visit_lifecycle.h"
#include "platform/values/clock.h"
#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "prescriptions/logic/prescription_writing.h"
#include "prescriptions/prints/coupons/coupon_engine.h"
#include "prescriptions/prints/print_runs.h"
#include "support/database.h"
#include "support/paper/fake_printers.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

namespace {

class Prescriptions : public DemoTest {
protected:
    static constexpr int kPatient = 1;

    // The body runs after all members are built, so the Kept members precede the first change, and
    // the doctor is already logged on when get_dbap_user() is asked for the visit's leading user.
    Prescriptions()
    {
        db::Execute("UPDATE lekarz SET min_liczba_nr_recept = NULL");
        const QDateTime start(Today(), QTime(9, 0));
        visit = TPF_Gabinet_FunDod::CreateVisit({.patient = kPatient,
                                                 .cell = "1",
                                                 .leadingUser = db::Scalar<int>("SELECT get_dbap_user()"),
                                                 .start = start,
                                                 .end = start.addSecs(900)});
        // Takes the lowest-numbered drug that is not marked czy_recepturowy. Its id must be set
        // before LoadFromDb, and the dosage is set after loading so that the loaded values do not
        // replace it.
        drug.id_leku = db::Scalar<int>("SELECT min(id_leku) FROM lek WHERE czy_recepturowy = '0'");
        drug.LoadFromDb();
        drug.dawkowanie_czestosc = 2;
        drug.dawkowanie_ilosc = 1;
    }

private:
    // The visit, its prescriptions and the numbers and coupons that they take are committed as at a desk, as is the
    // doctors' least stock of numbers that the set-up clears; they go again when the benchmark ends, so that the
    // benchmarks after it find the clinic as it was.
    const KeptRows settings_ = KeptSettings();
    // Only doctors with a value need keeping, because setting the column to NULL changes nothing
    // for the others.
    const KeptRows doctors_{"lekarz", {"id_lekarza"}, "min_liczba_nr_recept IS NOT NULL", {}, KeptRows::Triggers::Skip};
    const KeptNewVisits visits_{kPatient, kPatient};
    const KeptRows prescriptions_ = KeptAdditions("recepta", "id_recepty", KeptRows::Triggers::Skip);
    const KeptRows drugLines_ = KeptAdditions("recepta_leki", "id_wpisu", KeptRows::Triggers::Skip);
    // The condition "true" covers the whole pool of numbers, as it is not known beforehand which
    // ones the prescriptions will take.
    const KeptRows numbers_{"pula_recept_numery", {"nr_recepty"}, "true", {}, KeptRows::Triggers::Skip};

protected:
    LoggedOnUser user{{}, "lekarz1"};
    FakePrinters printers;
    int visit = 0;
    TLek drug;
};

} // namespace

TEST_F(Prescriptions, WritingADrugOnThePage)
{
    auto page = OpenForm<TfGabinetRecepty>({.keys = {kPatient, visit}, .allow = kFullAccess});
    // Hands the page a drug as if it had been chosen and lets the page settle, so that only the
    // click is measured.
    const auto pick = [&] {
        page->DrugChosen(drug);
        Settle();
    };
    EXPECT_LE(Measure("prescriptions: write a drug", [&] { page.Click("Dodaj na receptę"); }, {.before = pick})
                  .statements,
              25);
}

TEST_F(Prescriptions, PrintingTwoPrescriptions)
{
    std::vector<int> written;
    // Works on a copy, so the fixture's drug stays unmarked. With czy_osobna_rec set, the two
    // calls give two prescriptions instead of two lines on one. New ones are written for each run,
    // so none is printed twice.
    const auto write = [&] {
        TLek separate = drug;
        separate.czy_osobna_rec = true;
        written = {TPF_Recepty_FunDod::AddDrug({.patient = kPatient, .visit = visit}, separate, 0),
                   TPF_Recepty_FunDod::AddDrug({.patient = kPatient, .visit = visit}, separate, 0)};
    };
    EXPECT_LE(Measure("prescriptions: print two", [&] { TrRecepta::PrintPrescriptionsClassic(written); },
                      {.before = write})
                  .statements,
              25);
}

TEST_F(Prescriptions, PrintingTwoPrescriptionsFromThePage)
{
    auto page = OpenForm<TfGabinetRecepty>({.keys = {kPatient, visit}, .allow = kFullAccess});
    const auto write = [&] {
        // The page prints what it shows for the visit, so earlier prescriptions are deleted first.
        // Otherwise the second run would have four on the page and the third six.
        db::Execute("DELETE FROM recepta WHERE id_opi = :0", visit);
        TLek separate = drug;
        separate.czy_osobna_rec = true;
        TPF_Recepty_FunDod::AddDrug({.patient = kPatient, .visit = visit}, separate, 0);
        TPF_Recepty_FunDod::AddDrug({.patient = kPatient, .visit = visit}, separate, 0);
        // The drugs were added behind the page's back, so it has to read them again before the
        // button is pressed.
        page->RefreshData();
        Settle();
    };
    EXPECT_LE(Measure("prescriptions: print two from the page", [&] { page.Click("Drukuj recepty"); },
                      {.before = write})
                  .statements,
              25);
}

TEST_F(Prescriptions, PrintingTwoPrescriptionsOnTheCouponForm)
{
    // Both settings are in place before anything is printed, and settings_ puts the earlier values
    // back.
    WriteSetting("SYSTEM.KUP_WYDR_KARTKA", 'S', "2");
    WriteSetting("ORGANIZACJA.RECEPTA\\DRUKUJ_NA_KUPONIE", 'S', "1");
    std::vector<int> written;
    const auto write = [&] {
        TLek separate = drug;
        separate.czy_osobna_rec = true;
        written = {TPF_Recepty_FunDod::AddDrug({.patient = kPatient, .visit = visit}, separate, 0),
                   TPF_Recepty_FunDod::AddDrug({.patient = kPatient, .visit = visit}, separate, 0)};
    };
    EXPECT_LE(Measure("prescriptions: print two on the coupon form",
                      [&] { TrRecepta::PrintPrescriptions(written); }, {.before = write})
                  .statements,
              25);
}

TEST_F(Prescriptions, PrintingTwoFreeCoupons)
{
    // Written before the settings object below is built, so that it cannot hold the earlier value.
    WriteSetting("SYSTEM.KUP_WYDR_KARTKA", 'S', "0");
    const TKuponUstawienia settings;
    Measure("prescriptions: print two free coupons of a patient", [&] {
        // Each run has a new engine, whose source, patient and unit are set before Print.
        TDrukKuponow engine(settings, true);
        engine.SetSource('V');
        engine.PatientId = kPatient;
        engine.UnitId = "1";
        engine.Print(2);
    });
}

TEST_F(Prescriptions, PrintingAHundredBlankPrescriptions)
{
    const int doctor = db::Scalar<int>("SELECT id_lekarza FROM lekarz WHERE kod_uz_dbap = get_dbap_user()");
    // One run already lays out 100 forms, so three runs are enough.
    Measure("prescriptions: print 100 blank forms", [&] { TrRecepta::PrintBlankPrescriptions(100, 0, true, {}, doctor, "1"); },
            {.count = 3});
}
