// The bulk tools of the settlement office on a month of the large clinic: recalculating 20,000 open positions,
// raising the version of 20,000 visits and the statistical cards of a month's hospital stays. Each run is rolled back, so that every run finds the same rows.
#include "bench/support/copy_floor.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "core/log.h"
#include "data/db.h"
#include "settlement/logic/tools/browse_rows.h"
#include "settlement/logic/tools/bulk_recalculation.h"
#include "settlement/logic/tools/stat_card_export.h"
#include "settlement/logic/tools/visit_versions.h"
#include "support/database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace TPF_RozlNfz_FunDod;

namespace {

constexpr int kUnits = 20000;

class SettlementTools : public DemoTest {
protected:
    void SetUp() override
    {
        if (!IsLargeRun())
            GTEST_SKIP() << "the volumes are those of the large clinic";
    }
};

} // namespace

TEST_F(SettlementTools, RecalculateOpenPositionsInBulk)
{
    // The newest open positions of the settlement year, as "pozycje otwarte do przeliczenia" lists them for the
    // current month; those of the demo's old years have no plan to be recalculated by and are left out.
    const std::vector<int> ids = db::Column<int>(R"sql(
        SELECT id_rozliczenia FROM ps_rozliczenia
         WHERE status_potw IN ('N', 'Z', 'B') AND czy_usuniete = '0'
           AND umowa_rok = CAST(EXTRACT(year FROM current_date) AS integer)
         ORDER BY id_rozliczenia DESC LIMIT :0)sql",
                                                 kUnits);
    ASSERT_GT(static_cast<int>(ids.size()), kUnits * 9 / 10);
    // Each run stores its first and last lines of the log outside the transaction that it rolls back; they go when
    // the benchmark ends. The lines have no key but their stamps, which the server takes from the clock for each.
    const KeptRows storedLog("serwis_log", {"log_date"}, "context = :0", {kRecalculationLogContext});
    int warnings = 0;
    const Measurement run = Measure(
        QString("settlement: recalculate open positions in bulk (%1 positions)").arg(ids.size()),
        [&] {
            TLog log;
            RecalculatePositions({.positions = ListedIds(ids),
                                  .statuses = {"N", "Z", "B"},
                                  .askCommit = [&](bool warned) {
                                      warnings = warned;
                                      return false;
                                  },
                                  .counted = static_cast<int>(ids.size())},
                                 log);
        },
        {.count = 3});
    EXPECT_EQ(warnings, 0);
    EXPECT_LE(run.statements, static_cast<int>(ids.size()) / 100);
    ReportFigure("settlement: recalculate open positions in bulk, positions a second (limit 5,000)",
                 ids.size() / run.milliseconds * 1000);
    const Measurement floor =
        MeasureCopyFloor(QString("settlement: the same %1 positions moved by COPY").arg(ids.size()), "ps_rozliczenia",
                         "id_rozliczenia", ids);
    ReportFigure("settlement: recalculate open positions in bulk, to COPY of the same positions (aim 3)",
                 run.milliseconds / floor.milliseconds);
}

TEST_F(SettlementTools, RaiseTheVersionOfVisitsInBulk)
{
    const db::Statement browse(R"frag(SELECT id_opi FROM opieka WHERE r_wizyty <> 'H' ORDER BY id_opi DESC LIMIT 20000)frag");
    int raised = 0;
    Measure(QString("settlement: raise the version of visits in bulk (%1 visits)").arg(kUnits), [&] {
        db::Transaction transaction;
        raised = RaiseVisitVersions(BrowseIds(browse, "id_opi"), 1);
    });
    EXPECT_EQ(raised, kUnits);
}

TEST_F(SettlementTools, ExportTheStatisticalCardsOfAMonth)
{
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    const std::optional<StatCardPeriod> period =
        StatCardPeriodOf(lastMonth.year(), QString("M%1").arg(lastMonth.month(), 2, 10, QChar('0')));
    ASSERT_TRUE(period);
    QTemporaryDir folder;
    int stays = 0;
    Measure("settlement: export the statistical cards of a month", [&] {
        stays = ExportStatCard({.fileName = folder.filePath("karta.xml"),
                                .year = lastMonth.year(),
                                .period = *period,
                                .senderRegon = "123456789",
                                .receiverRegon = "987654321"},
                               [](int, int) { return true; });
    });
    ReportFigure("settlement: hospital stays of the month in the statistical cards", stays);
    EXPECT_GT(stays, 500);
}
