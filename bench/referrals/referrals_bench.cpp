/*
 * Measures switching between kinds of referral, saving and laying out a diagnostic one, and
 * opening new certificates. The fixture creates a visit for today, which the forms receive through
 * their keys, and IssueReferral adds finished referrals to it where a test needs one. Forms that
 * are opened anew for each run sit in a unique_ptr, so the preparation can close the previous one
 * outside the measurement. Each measured step must keep within 25 statements.
 */
#include "bench/support/kept_visits.h"
#include "bench/support/measure.h"
#include "data/db.h"
#include "office/logic/referral.h"
#include "office/logic/visit_lifecycle.h"
#include "platform/values/clock.h"
#include "referrals/forms/kinds/diagnostic_test.h"
#include "referrals/forms/kinds/disability_certificate.h"
#include "referrals/forms/kinds/health_certificate.h"
#include "referrals/forms/referrals_tab.h"
#include "referrals/prints/diagnostic_test_print.h"
#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

class Referrals : public DemoTest {
protected:
    /// Has 700 visits on the large clinic.
    static constexpr int kPatient = 1;

    // The visit lasts 900 seconds, from 10:00 to 10:15 today. It is made here, after the members
    // are built, so visits_ already stands guard when it is committed.
    void SetUp() override
    {
        const QDateTime start(Today(), QTime(10, 0));
        visit = TPF_Gabinet_FunDod::CreateVisit(
            {.patient = kPatient, .cell = "1", .leadingUser = 13, .start = start, .end = start.addSecs(900)});
    }
    // Insert comes before the diagnostic test is added, because that row refers to the referral's
    // id_skier. Each call adds one more referral to the same visit.
    int IssueReferral()
    {
        TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
        referral.kod_elecz = "BDXXX";
        referral.SetText("CEL", "Kontrola");
        referral.SetText("PRZ", "Na czczo.");
        referral.Insert();
        db::Execute("INSERT INTO skier_badania_diag (id_skier, id_badania) VALUES (:0, -4)", referral.id_skier);
        return referral.id_skier;
    }

private:
    // The visit and its referrals are committed as at a desk; they go again when the benchmark ends, so that the
    // benchmarks after it find the clinic as it was. The referrals take their texts and tests with them.
    const KeptNewVisits visits_{kPatient, kPatient};
    // Triggers::Skip is not passed here: PostgreSQL carries out foreign-key cascades through
    // triggers, and the texts and tests must go with their referral. Being declared after visits_,
    // this member is destroyed first, so the referrals go before their visit.
    const KeptRows referrals_ = KeptAdditions("skierowanie", "id_skier");

protected:
    LoggedOnUser user{{}, "lekarz1"};
    int visit = 0;
};

TEST_F(Referrals, SwitchingKindsAndPages)
{
    IssueReferral();
    auto tab = OpenForm<TfGabinetSkierowania>({.keys = {kPatient, visit}});
    // The other kind is chosen before each run. Without that, later runs would choose the kind
    // already shown and measure no switch.
    EXPECT_LE(Measure("referrals: switch to a kind with editors", [&] { tab->ChooseKind("BDXXX"); },
                      {.before = [&] { tab->ChooseKind("BLXXX"); }})
                  .statements,
              25);
    EXPECT_LE(Measure("referrals: come back to the page", [&] { tab->RefreshData(); }).statements, 25);
}

TEST_F(Referrals, WritingAndPrintingADiagnosticReferral)
{
    std::unique_ptr<DrivenForm<TfSkierowanieBadanieDiag>> form;
    // Closes the previous form before opening the next, so that two are never open at once. The
    // first key is 0 because a new referral has no number yet. The form settles before the remark
    // is filled in, and only the saving is measured.
    const auto open = [&] {
        form.reset();
        form = std::make_unique<DrivenForm<TfSkierowanieBadanieDiag>>(
            ShowModeless<TfSkierowanieBadanieDiag>({.keys = {0, visit, kPatient}, .start = Op::New}));
        Settle();
        form->Fill("Uwagi", "pilne");
    };
    EXPECT_LE(Measure("referrals: save a new diagnostic referral", [&] { (*form)->datamgrMain.AcceptData(); },
                      {.before = open})
                  .statements,
              25);
    // Closes the last form, so that it plays no part in the layout measured next.
    form.reset();

    const int referral = IssueReferral();
    EXPECT_LE(Measure("referrals: lay out a diagnostic referral on A4",
                      [&] { TrSkierowanieBadanieDiag(referral, ReferralPaper::A4).Prepare(); })
                  .statements,
              25);
}

TEST_F(Referrals, OpeningNewCertificates)
{
    std::unique_ptr<DrivenForm<TfSkierowanieDrukZusN9>> n9;
    // The old certificate is closed beforehand. If it were still held, the assignment would
    // destroy it within the measured step and add the cost of closing to that of opening. Settle
    // stays inside, so work that the form puts off until after it is shown counts as well.
    EXPECT_LE(Measure("referrals: open a new N-9 certificate", [&] {
                  n9 = std::make_unique<DrivenForm<TfSkierowanieDrukZusN9>>(
                      ShowModeless<TfSkierowanieDrukZusN9>({.keys = {0, visit, kPatient}, .start = Op::New}));
                  Settle();
              }, {.before = [&] { n9.reset(); }})
                  .statements,
              25);
    n9.reset();
    std::unique_ptr<DrivenForm<TfSkierowanieZaswNiepelnospr>> board;
    EXPECT_LE(Measure("referrals: open a new disability certificate", [&] {
                  board = std::make_unique<DrivenForm<TfSkierowanieZaswNiepelnospr>>(
                      ShowModeless<TfSkierowanieZaswNiepelnospr>({.keys = {0, visit, kPatient}, .start = Op::New}));
                  Settle();
              }, {.before = [&] { board.reset(); }})
                  .statements,
              25);
}
