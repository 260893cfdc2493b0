// The monthly reports: the headers of a month generated for every contract, and the list of reports walked with the
// positions of each report below it.
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "bench/support/settlement_month.h"
#include "core/app_context.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/forms/reports/reports_browse.h"
#include "settlement/logic/reports/monthly_report.h"
#include "settlement/package.h"
#include "support/database.h"
#include "support/screens/shell.h"

#include <optional>

namespace {

class Reports : public DemoTest {
protected:
    Reports() { AppCtxGeneral().SetWorkYear(Today().year()); }
};

} // namespace

TEST_F(Reports, GenerateHeaders)
{
    LoggedOnUser user{{TPF_RozlNFZ}};
    // The latest month of the contracts' positions, as it stands before its reports are made: mostly this month,
    // which has none yet. On the first days of a month the month before is the latest, already reported (on the first
    // of January in the year before), and its reports are taken back for the benchmark, in a transaction that it
    // never commits.
    const SettlementMonth month = LatestSettlementMonth();
    AppCtxGeneral().SetWorkYear(month.year);
    std::optional<db::Transaction> setUp;
    Runs runs;
    if (db::Exists(R"sql(SELECT 1 FROM ps_sprawozdania WHERE umowa_rok = :0 AND miesiac >= :1)sql", month.year,
                   month.month)) {
        setUp.emplace();
        db::Execute(R"sql(DELETE FROM ps_sprawozdania WHERE umowa_rok = :0 AND miesiac >= :1)sql", month.year,
                    month.month);
        db::Execute(R"sql(
            UPDATE ps_rozliczenia SET nr_korekty = NULL
             WHERE umowa_rok = :0 AND miesiac >= :1 AND nr_korekty IS NOT NULL)sql",
                    month.year, month.month);
        runs.before = BackToSetUp();
    }
    bool generated = false;
    Measure(
        "settlement: generate the report headers of a month",
        [&] {
            // Rolled back, so that every run finds the month as it was.
            db::Transaction transaction;
            generated = TRNSprawozdanieImpl().GenerujSprawozdaniaMies(month.month, TRNSprawozdanie::Asking::Silent());
        },
        runs);
    EXPECT_TRUE(generated) << "the month " << month.Text().toStdString();
}

TEST_F(Reports, MoveThroughTheList)
{
    RunningShell shell({TPF_RozlNFZ});
    // The contract whose reports hold the most positions. Other benchmarks of the run reshape the months of the
    // contracts that they measure (positions unstamped, later reports deleted), so the year alone would not do.
    const auto contract = db::FirstRow(R"sql(
        SELECT umowa_rok, umowa_nr FROM ps_rozliczenia WHERE nr_korekty IS NOT NULL AND rok_rozl IS NOT NULL
         GROUP BY umowa_rok, umowa_nr ORDER BY count(*) DESC LIMIT 1)sql");
    ASSERT_TRUE(contract);
    // The model before 2011, whose reports hold their positions themselves; the contracts get their own back at the
    // end, so that the benchmarks after this one find them as they were.
    const KeptRows models("ps_umowy", {"umowa_rok", "umowa_nr"}, "true");
    db::Execute("UPDATE ps_umowy SET model_rozl = 0");
    AppCtxGeneral().SetWorkYear((*contract)["umowa_rok"].AsInt());
    shell.Click("Sprawozdania");
    Settle();
    auto& reports = shell.MainForm<TfROZLSprawozdania>();
    // Every month of the year, as a filter without a month shows them.
    reports.Filter("s.umowa_nr__EQ") = (*contract)["umowa_nr"].AsString();
    reports.Filter("s.miesiac__EQ") = Variant::Null();
    reports.ApplyFilter();
    Settle();
    Settle();
    const int rows = shell.Grid().RowCount();
    ASSERT_GT(rows, 1);
    int row = 0, emptyReports = 0;
    Measure("settlement: move to the next report, with its positions below", [&] {
        row = (row + 1) % rows;
        shell.Grid().SelectRow(row);
        Settle();
        emptyReports += shell.Grid(1).RowCount() == 0 ? 1 : 0;
    });
    EXPECT_EQ(emptyReports, 0) << "each report of the contract holds positions";
}
