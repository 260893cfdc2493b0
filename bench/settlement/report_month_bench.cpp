// A report month of the large clinic: closing a report of some 30,000 marked positions, the financial report of a
// contract's plan for the whole year with its printout, and the realisation of a year's plan.
#include "bench/settlement/runs_rolled_back.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "core/app_context.h"
#include "data/db.h"
#include "settlement/forms/reports/financial_report_form.h"
#include "settlement/logic/reports/monthly_report.h"
#include "settlement/package.h"
#include "support/database.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

#include <gtest/gtest.h>

namespace {

struct ContractMonth {
    int year = 0;
    QString contract;
    int month = 0;
};

/// The contract and month with the most positions on the plan.
ContractMonth Busiest()
{
    const auto busiest = db::FirstRow(R"sql(
        SELECT r.umowa_rok, r.umowa_nr, r.miesiac FROM ps_rozliczenia r
         WHERE EXISTS (SELECT 1 FROM ps_plan_umow p
                        WHERE p.umowa_rok = r.umowa_rok AND p.umowa_nr = r.umowa_nr AND p.miesiac = r.miesiac
                          AND p.kod_pozycji = r.kod_pozycji)
         GROUP BY r.umowa_rok, r.umowa_nr, r.miesiac ORDER BY count(*) DESC LIMIT 1)sql");
    if (!busiest)
        return {};
    return {(*busiest)["umowa_rok"].AsInt(), (*busiest)["umowa_nr"].AsString(), (*busiest)["miesiac"].AsInt()};
}

/// The contract's plan with the most positions, at the last month of its year, with 100 more positions in every month
/// so that the statements are seen not to grow with them. The caller's transaction takes them away again.
std::optional<db::Row> YearPlan()
{
    const auto plan = db::FirstRow(R"sql(
        SELECT umowa_rok, umowa_nr FROM ps_plan_umow
         GROUP BY umowa_rok, umowa_nr ORDER BY count(DISTINCT kod_pozycji) DESC, umowa_rok DESC LIMIT 1)sql");
    if (!plan)
        return plan;
    db::Execute(R"sql(
        CREATE TEMP TABLE wiecej AS
        SELECT p.*, n FROM ps_plan_umow p CROSS JOIN generate_series(1, 100) n
         WHERE p.umowa_rok = :0 AND p.umowa_nr = :1
           AND p.kod_pozycji = (SELECT min(kod_pozycji) FROM ps_plan_umow WHERE umowa_rok = :0 AND umowa_nr = :1))sql",
                (*plan)["umowa_rok"], (*plan)["umowa_nr"]);
    db::Execute("UPDATE wiecej SET kod_pozycji = left(kod_pozycji, 12) || '/' || n");
    db::Execute("ALTER TABLE wiecej DROP COLUMN n");
    db::Execute("INSERT INTO ps_plan_umow SELECT * FROM wiecej");
    db::Execute("DROP TABLE wiecej");
    db::Execute("ANALYZE ps_plan_umow");
    return db::FirstRow(R"sql(
        SELECT umowa_rok, umowa_nr, max(miesiac) AS miesiac, count(DISTINCT kod_pozycji) AS pozycje FROM ps_plan_umow
         WHERE umowa_rok = :0 AND umowa_nr = :1 GROUP BY umowa_rok, umowa_nr)sql",
                        (*plan)["umowa_rok"], (*plan)["umowa_nr"]);
}

class ReportMonth : public DemoTest {};

} // namespace

TEST_F(ReportMonth, CloseAMarkedReport)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the volumes are those of the large clinic";
    const ContractMonth busiest = Busiest();
    ASSERT_FALSE(busiest.contract.isEmpty());
    {
        // What the set-up changes: the contract's newest 30,000 positions and its reports. Committed, and put back when
        // the benchmark ends: the benchmarks after this one find the positions and reports as they were.
        const std::vector<int> changed = db::Column<int>(R"sql(
            SELECT id_rozliczenia FROM ps_rozliczenia WHERE umowa_rok = :0 AND umowa_nr = :1
             ORDER BY miesiac = :2 DESC, id_rozliczenia DESC LIMIT 30000)sql",
                                                         busiest.year, busiest.contract, busiest.month);
        const KeptRows reports("ps_sprawozdania", {"umowa_rok", "umowa_nr", "miesiac", "nr_korekty"},
                               "umowa_rok = CAST(:0 AS integer) AND umowa_nr = CAST(:1 AS text)",
                               {busiest.year, busiest.contract});
        const KeptPositions kept("id_rozliczenia = ANY(CAST(:0 AS integer[]))", {Variant(changed)});
        // 30,000 positions marked into the month and confirmed, on its open basic report, with no report after it.
        const int positions = db::Execute(R"sql(
            UPDATE ps_rozliczenia SET status_potw = 'P', status_rozl = '1', rok_rozl = :0, miesiac_rozl = :2,
                                      nr_korekty = NULL, fl_korekta = 'N', id_rozl_kor = NULL
             WHERE id_rozliczenia IN (SELECT id_rozliczenia FROM ps_rozliczenia WHERE umowa_rok = :0 AND umowa_nr = :1
                                       ORDER BY miesiac = :2 DESC, id_rozliczenia DESC LIMIT 30000))sql",
                                          busiest.year, busiest.contract, busiest.month);
        db::Execute("DELETE FROM ps_sprawozdania WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac >= :2",
                    busiest.year, busiest.contract, busiest.month);
        db::Execute(
            "INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa) VALUES (:0, :1, :2, 0, 'x')",
            busiest.year, busiest.contract, busiest.month);
        db::Execute("ANALYZE ps_rozliczenia");
        AppCtxGeneral().SetWorkYear(busiest.year);
        ReportFigure("settlement: positions on the closed report", positions);

        // The same positions by their ids; the COPY's own connection reads them as the clinic holds them.
        const std::vector<int> ids = db::Column<int>(
            "SELECT id_rozliczenia FROM ps_rozliczenia WHERE rok_rozl = :0 AND umowa_nr = :1 AND miesiac_rozl = :2 "
            "AND nr_korekty IS NULL AND status_potw = 'P' AND status_rozl = '1'",
            busiest.year, busiest.contract, busiest.month);
        int stamped = 0;
        // Every run finds the report open.
        const Measurement run =
            MeasureRolledBack(QString("settlement: close a report month (%1 positions)").arg(positions), [&] {
                TRNSprawozdanieImpl report;
                report.SetUmowa(busiest.contract, 0, busiest.month);
                report.Potwierdzenie([](const TRNSprawozdanie::ClosingEvent&) {});
                stamped = db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE umowa_rok = :0 AND umowa_nr = :1 "
                                          "AND nr_korekty = 0",
                                          busiest.year, busiest.contract);
            });
        EXPECT_EQ(stamped, positions);
        ReportMonthJob("settlement: close a report month", "closed", positions, ids, run);
    }
    // As the clinic's own statistics were before the set-up.
    db::Execute("ANALYZE ps_rozliczenia");
}

namespace {

/// The financial report of the plan's collective report, in the plan's year.
void OpenFinancialReport(RunningShell& shell, const db::Row& plan)
{
    AppCtxGeneral().SetWorkYear(plan["umowa_rok"].AsInt());
    shell.Start(1556, {{"DANE_PS_SPRAWOZDANIA/umowa_rok", plan["umowa_rok"]},
                       {"DANE_PS_SPRAWOZDANIA/umowa_nr", plan["umowa_nr"]},
                       {"DANE_PS_SPRAWOZDANIA/miesiac", plan["miesiac"]},
                       {"DANE_PS_SPRAWOZDANIA/nr_korekty", -1}});
    Settle();
}

} // namespace

TEST_F(ReportMonth, FinancialReportOfAYearsPlan)
{
    const ContractMonth busiest = Busiest();
    ASSERT_FALSE(busiest.contract.isEmpty());
    // Rolled back, so that the benchmarks after this one find the plan as it was.
    db::Transaction grown;
    const auto plan = YearPlan();
    ASSERT_TRUE(plan);
    RunningShell shell({TPF_RozlNFZ});
    OpenFinancialReport(shell, *plan);
    auto& report = shell.MainForm<TfROZLSprawozdanieFinansowe>();
    Measure(QString("settlement: financial report of a contract's year (%1 plan positions)")
                .arg((*plan)["pozycje"].AsInt()),
            [&] {
                report.ApplyFilter();
                Settle();
            });
    EXPECT_GT(shell.Grid().RowCount(), 0);
}

TEST_F(ReportMonth, PrintTheFinancialReportOfAYearsPlan)
{
    // Rolled back, so that the benchmarks after this one find the plan as it was.
    db::Transaction grown;
    const auto plan = YearPlan();
    ASSERT_TRUE(plan);
    RunningShell shell({TPF_RozlNFZ});
    OpenFinancialReport(shell, *plan);
    shell.Click("11 kolumn");
    Settle();
    int pages = 0;
    Measure(QString("settlement: print the financial report of a contract's year in 11 columns (%1 plan positions)")
                .arg((*plan)["pozycje"].AsInt()),
            [&] { pages = PreviewOf([&] { shell.Click("Podgląd wydruku"); }).PageCount(); });
    EXPECT_GT(pages, 0);
}

TEST_F(ReportMonth, RealisationOfAYearsPlan)
{
    const int year = db::Scalar<int>("SELECT max(umowa_rok) FROM ps_plan_miejsca");
    ASSERT_GT(year, 0);
    const int rows = db::Scalar<int>(
        "SELECT count(*) FROM ps_plan_umow pu JOIN ps_plan_miejsca pm USING (umowa_rok, umowa_nr, miesiac, kod_pozycji)"
        " WHERE pu.umowa_rok = :0",
        year);
    AppCtxGeneral().SetWorkYear(year);
    RunningShell shell({TPF_RozlNFZ});
    shell.Start(1552);
    Settle();
    Measure(QString("settlement: realisation of a year's plan at its places (%1 plan rows)").arg(rows), [&] {
        shell.Click("Filtruj");
        Settle();
    });
    EXPECT_GT(shell.Grid().RowCount(), 0);
}
