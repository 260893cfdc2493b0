// The settlement office's daily lists: a month of visits (a past one, so that open visits count too) with the positions
// of the current visit below, the cursor moved through them, and a month of positions.
#include "bench/support/measure.h"
#include "core/app_context.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/forms/browses/positions_browse.h"
#include "settlement/forms/browses/visits_browse.h"
#include "settlement/package.h"
#include "support/database.h"
#include "support/screens/shell.h"

#include <gtest/gtest.h>

namespace {

class SettlementBrowses : public DemoTest {
protected:
    SettlementBrowses() { AppCtxGeneral().SetWorkYear(LastMonth().year()); }

    static QDate LastMonth() { return Today().addMonths(-1); }
};

} // namespace

TEST_F(SettlementBrowses, VisitsOfAMonth)
{
    RunningShell shell({TPF_RozlNFZ});
    shell.Click("Wizyty");
    Settle();
    auto& visits = shell.MainForm<TfROZLWizyty>();
    visits.Conditions().Set("EXPR_VALUE_MIES", QString::number(LastMonth().month()));
    visits.Conditions().Record().PostIfEditing();
    const auto month = Measure("settlement: visits browse, a past month", [&] {
        visits.RefreshData();
        Settle();
    });
    EXPECT_LE(month.statements, 25);
    const int rows = shell.Grid().RowCount();
    ASSERT_GT(rows, 1);
    int row = 0;
    int positions = 0;
    const auto move = Measure("settlement: visits browse, move to the next visit with its positions below", [&] {
        row = (row + 1) % std::min(rows, 400);
        shell.Grid().SelectRow(row);
        Settle();
        positions += shell.Grid(1).RowCount();
    });
    EXPECT_LE(move.statements, 25);
    EXPECT_GT(positions, 0);
}

TEST_F(SettlementBrowses, PositionsOfAMonth)
{
    RunningShell shell({TPF_RozlNFZ});
    shell.Click("Dane rozliczeniowe");
    Settle();
    auto& positions = shell.MainForm<TfROZLDaneRozliczeniowe>();
    positions.Conditions().Set("EXPR_VALUE_MIES", QString::number(LastMonth().month()));
    positions.Conditions().Record().PostIfEditing();
    const auto month = Measure("settlement: positions browse, a past month", [&] {
        positions.RefreshData();
        Settle();
    });
    EXPECT_LE(month.statements, 25);
    EXPECT_GT(shell.Grid().RowCount(), 0);
}
