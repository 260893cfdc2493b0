#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "core/rights.h"
#include "data/db.h"
#include "settlement/forms/visit/visit_form.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"

#include <gtest/gtest.h>

// Coupon completion of a patient who has many visits: typing the coupon until the form is ready, and saving it.
class VisitCompletionForm : public DemoTest {
protected:
    VisitCompletionForm()
    {
        Rights().Load({{Right::ViewVisits, {"Wizyty", true}}, {Right::ChangeSettledVisits, {"Usuwanie wizyt", true}}});
        const auto busiest = db::FirstRow(R"sql(
            SELECT o.id_pac, o.idk_jos, l.kod_uz_dbap
              FROM opieka o JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow
             WHERE o.idk_jos IS NOT NULL
             GROUP BY 1, 2, 3 ORDER BY count(*) DESC LIMIT 1)sql");
        patient = (*busiest)["id_pac"].AsInt();
        cell = (*busiest)["idk_jos"].AsString();
        doctor = (*busiest)["kod_uz_dbap"].AsInt();
        diagnosis = db::Scalar<QString>("SELECT min(kod_ch) FROM kod_choroby");
    }

    /// A coupon of the patient that no visit has used.
    QString NewCoupon()
    {
        const QString number = QString("0799%1").arg(++coupons, 16, 10, QChar('0'));
        db::Execute("INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, status_pers) VALUES (:0, :1, 'P', 'V')",
                    number, patient);
        return number;
    }

    int patient = 0;
    QString cell;
    int doctor = 0;
    QString diagnosis;
    int coupons = 0;
};

TEST_F(VisitCompletionForm, FromCouponToSave)
{
    // The visits that the saves add go again at the end, each table's rows before those that they refer to, and the
    // choices that the form remembers.
    const KeptRows settings = KeptSettings();
    const Variant last = db::Scalar("SELECT max(id_opi) FROM opieka");
    const QString added = "id_opi > CAST(:0 AS integer)";
    const KeptRows visits("opieka", {"id_opi"}, added, {last});
    const KeptRows versions("opieka_eksport", {"id_opi"}, added, {last});
    const KeptRows couponRows("rum_kupon", {"nr_kuponu"}, "nr_kuponu LIKE '0799%'");
    const KeptRows book("ks_amb", {"id_opi"}, added, {last});
    const KeptRows diagnoses("chor_rozp", {"id_opi"}, added, {last});
    AllowMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.start = Op::New,
                                                       .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kCouponCompletion});
    QString coupon;
    const auto ready = Measure(
        "visit form: from coupon to ready form",
        [&] {
            form.Fill("Nr kuponu:", coupon).Press("Enter");
            Settle();
        },
        {.before = [&] {
            if (form->IsCouponAccepted())
                form.Click("Anuluj");
            coupon = NewCoupon();
            Settle();
        }});
    EXPECT_LE(ready.statements, 25);

    // Typing asks only what is in memory: the rules of the controls send nothing.
    form.GoToTab("1.  Realizacja").GoToTab("2. Rozpoznania").Focus("Główne:");
    const auto keystroke = Measure(
        "visit form: a keystroke in a diagnosis",
        [&] {
            form.Type("J");
            Settle();
        },
        {.before = [&] { form.Press("Backspace"); }});
    EXPECT_EQ(keystroke.statements, 0);

    const auto save = Measure(
        "visit form: F9",
        [&] {
            form.Press("F9");
            Settle();
        },
        {.before = [&] {
            if (form->IsCouponAccepted())
                form.Click("Anuluj");
            Settle();
            form.Fill("Nr kuponu:", NewCoupon()).Press("Enter");
            Settle();
            form->Field("id_lek_prow") = doctor;
            form->Field("idk_jos") = cell;
            // What the check of F9 asks of any visit.
            form->Field("kod_swiadcz") = "1234";
            form->Field("r_wizyty") = "A";
            form.Fill("Główne:", diagnosis);
        }});
    EXPECT_LE(save.statements, 25);
}
