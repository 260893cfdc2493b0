#include "bench/support/measure.h"
#include "core/rights.h"
#include "data/db.h"
#include "settlement/forms/visit/pages/visit_pages.h"
#include "settlement/forms/visit/visit_form.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"

#include <gtest/gtest.h>

// The check that F9 runs on a visit of the patient who has most visits, with 20 positions and 20 procedures: the
// searches for other visits on the same days and the stored rules, once for the whole visit.
class VisitCheck : public DemoTest {};

TEST_F(VisitCheck, TwentyPositionsAndTwentyProcedures)
{
    Rights().Load({{Right::ViewVisits, {"Wizyty", true}}, {Right::ChangeSettledVisits, {"Zapis wizyt", true}}});
    const auto busiest = db::FirstRow(R"sql(
        SELECT o.id_pac, o.idk_jos, l.kod_uz_dbap
          FROM opieka o JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow
         WHERE o.idk_jos IS NOT NULL
         GROUP BY 1, 2, 3 ORDER BY count(*) DESC LIMIT 1)sql");
    ASSERT_TRUE(busiest);
    const QString coupon = "07980000000000000001";
    db::Execute("INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, status_pers) VALUES (:0, :1, 'P', 'V')", coupon,
                (*busiest)["id_pac"]);
    const QString diagnosis = db::Scalar<QString>("SELECT min(kod_ch) FROM kod_choroby");
    const auto procedure = db::FirstRow("SELECT klasyf_proc, kod_proc FROM kod_procmed ORDER BY 1, 2 LIMIT 1");
    ASSERT_TRUE(procedure);

    auto form = OpenForm<TfRozlUzupelnianieSwiadczen>({.start = Op::New,
                                                       .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                                                       .param = TfRozlUzupelnianieSwiadczen::kCouponCompletion});
    form.Fill("Nr kuponu:", coupon).Press("Enter");
    Settle();
    ASSERT_TRUE(form->IsCouponAccepted());
    const QDate day(2012, 3, 5);
    form.Fill("Data wizyty:", day.toString(Qt::ISODate)).Fill("Główne:", diagnosis);
    form->Field("id_lek_prow") = (*busiest)["kod_uz_dbap"];
    form->Field("idk_jos") = (*busiest)["idk_jos"];
    form->Field("kod_swiadcz") = "1234";
    form->Field("r_wizyty") = "A";
    Dataset& positions = form->PositionsDataset();
    Dataset& procedures = form->Pages().Procedures();
    for (int i = 0; i < 20; ++i) {
        positions.AppendRow({{"idk_jos", (*busiest)["idk_jos"]},
                             {"umowa_nr", "U1"},
                             {"kod_prod", "P1"},
                             {"wyroznik", 1},
                             {"kod_jedn", "J1"},
                             {"krotnosc", 1},
                             {"data_od", day},
                             {"data_do", day},
                             {"podst_ubezp", "U"},
                             {"kod_kasa_ch", "07"}});
        procedures.AppendRow({{"klasyf_proc", (*procedure)["klasyf_proc"]},
                              {"kod_proc", (*procedure)["kod_proc"]},
                              {"krotnosc", 1},
                              {"dt_wykon", day.startOfDay()},
                              {"dt_zakoncz", day.startOfDay()}});
    }
    const Measurement check =
        Measure("visit form: F9 check, 20 positions and 20 procedures", [&] { form->Pages().Validate(); });
    EXPECT_LE(check.statements, 25);
}
