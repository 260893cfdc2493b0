#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "core/rights.h"
#include "data/db.h"
#include "settlement/forms/visit/pages/visit_pages.h"
#include "settlement/forms/visit/visit_form.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"

#include <gtest/gtest.h>

// F9 on a visit of the patient who has most visits, with 20 positions and 20 procedures: the check alone (the
// searches for other visits on the same days and the stored rules, once for the whole visit), and the whole save.
class VisitCheck : public DemoTest {
protected:
    VisitCheck()
    {
        Rights().Load({{Right::ViewVisits, {"Wizyty", true}}, {Right::ChangeSettledVisits, {"Zapis wizyt", true}}});
    }

    /// A coupon of the patient that no visit has used, accepted by the form, and a visit of 20 and 20 rows.
    void TypeVisit(DrivenForm<TfRozlUzupelnianieSwiadczen>& form)
    {
        const QString coupon = QString("0798%1").arg(++coupons, 16, 10, QChar('0'));
        db::Execute("INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, status_pers) VALUES (:0, :1, 'P', 'V')",
                    coupon, busiest["id_pac"]);
        form.Fill("Nr kuponu:", coupon).Press("Enter");
        Settle();
        ASSERT_TRUE(form->IsCouponAccepted());
        const QDate day = position["dzien"].AsDate();
        form.Fill("Data wizyty:", day.toString(Qt::ISODate)).Fill("Główne:", diagnosis);
        form->Field("id_lek_prow") = busiest["kod_uz_dbap"];
        form->Field("idk_jos") = busiest["idk_jos"];
        form->Field("kod_swiadcz") = "1234";
        form->Field("r_wizyty") = "A";
        Dataset& positions = form->PositionsDataset();
        Dataset& procedures = form->Pages().Procedures();
        for (int i = 0; i < 20; ++i) {
            positions.AppendRow({{"idk_jos", busiest["idk_jos"]},
                                 {"umowa_nr", position["umowa_nr"]},
                                 {"umowa_rok", position["umowa_rok"]},
                                 {"kod_prod", position["kod_prod"]},
                                 {"wyroznik", position["wyroznik"]},
                                 {"kod_jedn", position["kod_jedn"]},
                                 {"krotnosc", 1},
                                 {"krotn_fakt", 1},
                                 {"czy_eksport", "1"},
                                 {"data_od", day},
                                 {"data_do", day},
                                 {"podst_ubezp", "U"},
                                 {"kod_kasa_ch", "07"}});
            procedures.AppendRow({{"klasyf_proc", procedure["klasyf_proc"]},
                                  {"kod_proc", procedure["kod_proc"]},
                                  {"krotnosc", 1},
                                  {"dt_wykon", day.startOfDay()},
                                  {"dt_zakoncz", day.startOfDay()}});
        }
    }

    const db::Row busiest = *db::FirstRow(R"sql(
        SELECT o.id_pac, o.idk_jos, l.kod_uz_dbap
          FROM opieka o JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow
         WHERE o.idk_jos IS NOT NULL
         GROUP BY 1, 2, 3 ORDER BY count(*) DESC LIMIT 1)sql");
    const QString diagnosis = db::Scalar<QString>("SELECT min(kod_ch) FROM kod_choroby");
    const db::Row procedure = *db::FirstRow("SELECT klasyf_proc, kod_proc FROM kod_procmed ORDER BY 1, 2 LIMIT 1");
    // A position of the clinic's own contracts, so that the save finds its plan.
    const db::Row position = *db::FirstRow(R"sql(
        SELECT umowa_nr, umowa_rok, kod_prod, wyroznik, kod_jedn, data_do::date AS dzien FROM ps_rozliczenia
         WHERE czy_usuniete = '0' ORDER BY id_rozliczenia LIMIT 1)sql");
    int coupons = 0;
};

TEST_F(VisitCheck, TwentyPositionsAndTwentyProcedures)
{
    // The visits that the saves add go again at the end, each table's rows before those that they refer to, and the
    // choices that the form remembers.
    const KeptRows settings = KeptSettings();
    const Variant last = db::Scalar("SELECT max(id_opi) FROM opieka");
    const QString added = "id_opi > CAST(:0 AS integer)";
    const KeptRows visits("opieka", {"id_opi"}, added, {last});
    const KeptRows couponRows("rum_kupon", {"nr_kuponu"}, "nr_kuponu LIKE '0798%'");
    const KeptRows book("ks_amb", {"id_opi"}, added, {last});
    const KeptRows diagnoses("chor_rozp", {"id_opi"}, added, {last});
    const KeptRows procedures("procedury", {"id_proc"}, added, {last});
    const KeptRows positions("ps_rozliczenia", {"id_rozliczenia"}, added, {last});
    AllowMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.start = Op::New,
                                                       .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kCouponCompletion});
    TypeVisit(form);
    const Measurement check =
        Measure("visit form: F9 check, 20 positions and 20 procedures", [&] { form->Pages().Validate(); });
    EXPECT_LE(check.statements, 25);

    // The whole save of such a visit; the rows of both tables are written one by one.
    Measure("visit form: F9, 20 positions and 20 procedures",
            [&] {
                form.Press("F9");
                Settle();
            },
            {.before = [&] {
                if (form->IsCouponAccepted())
                    form.Click("Anuluj");
                Settle();
                TypeVisit(form);
            }});
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM rum_kupon WHERE nr_kuponu LIKE '0798%' AND status_real = 'R'"),
              coupons - 1);
}
