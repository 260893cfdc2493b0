// The bills to the payer: choosing the month of a new bill, which offers the plan's positions with their realisation,
// and opening a payer's template of 20,000 rows.
#include "bench/support/measure.h"
#include "core/app_context.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "settlement/forms/bills/bill_templates.h"
#include "settlement/forms/bills/payer_bill_dialog.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"

#include <gtest/gtest.h>

namespace {

class PayerBillsBench : public DemoTest {
protected:
    PayerBillsBench() { Rights().Load({{Right::IssuePayerBills, {"Rachunki", true}}}); }
};

} // namespace

TEST_F(PayerBillsBench, ChooseTheMonthOfANewBill)
{
    // The contract month with the most confirmed positions.
    const auto busiest = db::FirstRow(R"sql(
        SELECT umowa_nr, rok_rozl, miesiac_rozl FROM ps_rozliczenia
         WHERE status_potw = 'P' AND rok_rozl IS NOT NULL
         GROUP BY umowa_nr, rok_rozl, miesiac_rozl ORDER BY count(*) DESC LIMIT 1)sql");
    ASSERT_TRUE(busiest);
    AppCtxGeneral().SetWorkYear((*busiest)["rok_rozl"].AsInt());
    const QString month = (*busiest)["miesiac_rozl"].AsString();
    const QString monthName = Slu().GetItemName("QOLT&MIESIACE", month);
    const QString other = Slu().GetItemName("QOLT&MIESIACE", month == u"1" ? "2" : "1");
    auto form = OpenForm<TfROZLRachunek>({.start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit});
    Settle();
    form.Fill("Rok:", (*busiest)["rok_rozl"].AsString());
    form->Field("umowa_nr") = (*busiest)["umowa_nr"];
    Settle();
    Measure("payer bills: choosing the month of a new bill",
            [&] {
                form.Fill("Miesiąc:", monthName);
                Settle();
            },
            {.before = [&] {
                form.Fill("Miesiąc:", other);
                Settle();
            }});
    EXPECT_GT(form.Grid().RowCount(), 0);
}

TEST_F(PayerBillsBench, OpenATemplateOf20000Rows)
{
    // As the payer's import leaves them: stored, and their statistics up to date. Another station commits them, as
    // the import does, and takes them away at the end, so that the benchmarks after this one find the clinic as it was.
    std::vector<int> archived;
    database.AtAnotherStation([&] {
        archived = db::Column<int>(R"sql(
        INSERT INTO ps_rozliczenia_arch SELECT * FROM ps_rozliczenia ORDER BY id_rozliczenia LIMIT 20000
            ON CONFLICT DO NOTHING RETURNING id_rozliczenia)sql");
        db::Execute(R"sql(
        INSERT INTO ps_szablon_rach (id_szablonu, umowa_nr, okres_rok, okres_nr, okres_typ, typ_rach, typ_dok)
        SELECT 900001, umowa_nr, umowa_rok, 1, 'M', '1', 'F' FROM ps_rozliczenia_arch LIMIT 1;
        INSERT INTO ps_szablon_rach_poz (id_szablonu, kod_pozycji, kod_prod, wyroznik, id_rozliczenia, nr_wersji,
                                         nr_inst_rum, lb_jedn_rozlicz, umowa_cena)
        SELECT 900001, 'P1', kod_prod, wyroznik, id_rozliczenia, nr_wersji, nr_inst_rum, krotnosc, umowa_cena
          FROM ps_rozliczenia_arch ORDER BY id_rozliczenia LIMIT 20000;
        ANALYZE ps_rozliczenia_arch;
        ANALYZE ps_szablon_rach_poz;)sql");
    });
    int rows = 0;
    Measure("payer bills: opening a template of 20,000 rows", [&] {
        auto form = OpenForm<TfROZLSzablon>({.keys = {900001, "S"}, .start = Op::Refresh, .allow = Op::Refresh});
        Settle();
        rows = form.Grid(1).RowCount();
    });
    EXPECT_GT(rows, 0);
    database.AtAnotherStation([&] {
        db::Execute("DELETE FROM ps_szablon_rach_poz WHERE id_szablonu = 900001");
        db::Execute("DELETE FROM ps_szablon_rach WHERE id_szablonu = 900001");
        db::Execute(R"sql(
            DELETE FROM ps_rozliczenia_arch a USING ps_rozliczenia r
             WHERE r.id_rozliczenia = ANY(CAST(:0 AS integer[])) AND a.id_rozliczenia = r.id_rozliczenia
               AND a.nr_wersji = r.nr_wersji)sql",
                    Variant(archived));
        db::Execute("ANALYZE ps_rozliczenia_arch");
        db::Execute("ANALYZE ps_szablon_rach_poz");
    });
}
