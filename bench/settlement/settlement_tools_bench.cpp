// The bulk tools of the settlement office on a month of the large clinic: recalculating 20,000 open positions,
// raising the version of 20,000 visits and the statistical cards of a month's hospital stays. Each run is rolled back, so that every run finds the same rows.
#include "bench/support/copy_floor.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "bench/support/settlement_month.h"
#include "core/log.h"
#include "data/db.h"
#include "settlement/logic/tools/browse_rows.h"
#include "settlement/logic/tools/bulk_recalculation.h"
#include "settlement/logic/tools/stat_card_export.h"
#include "settlement/logic/tools/visit_versions.h"
#include "support/database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <optional>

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
    // The newest open positions of a plan that they can be recalculated by, as "pozycje otwarte do przeliczenia" lists
    // them for the current month (the demo's old year has no payer's codes of the cells). Only the current month's
    // are open, so in its first weeks the clinic holds fewer than the job's volume: then the newest positions of such
    // a plan are opened for the benchmark, as their month's were before it was settled, in a transaction that it
    // never commits, and each run goes back to them.
    const QString newest = R"frag(
        SELECT id_rozliczenia FROM ps_rozliczenia r
         WHERE czy_usuniete = '0' AND status_potw IN ('N', 'Z', 'B') = :1
           AND umowa_rok IN (SELECT rok FROM jos_kody_nfz)
           AND EXISTS (SELECT 1 FROM ps_plan_umow p
                        WHERE (p.umowa_rok, p.umowa_nr, p.miesiac) = (r.umowa_rok, r.umowa_nr, r.miesiac))
         ORDER BY id_rozliczenia DESC LIMIT :0)frag";
    std::vector<int> ids = db::Column<int>(newest, kUnits, true);
    std::optional<db::Transaction> setUp;
    Runs runs{.count = 3};
    if (static_cast<int>(ids.size()) <= kUnits * 9 / 10) {
        setUp.emplace();
        const std::vector<int> settled = db::Column<int>(newest, kUnits - static_cast<int>(ids.size()), false);
        db::Execute(R"sql(
            UPDATE ps_rozliczenia
               SET status_potw = 'N', status_rozl = '0', rok_rozl = NULL, miesiac_rozl = NULL, nr_korekty = NULL,
                   nr_generacji = NULL, nr_wersji_eksp = NULL
             WHERE id_rozliczenia = ANY(CAST(:0 AS integer[])))sql",
                    Variant(settled));
        ids.insert(ids.end(), settled.begin(), settled.end());
        std::printf("Of the %zu positions, %zu were opened for the benchmark\n", ids.size(), settled.size());
        runs.before = BackToSetUp();
    }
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
        runs);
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
    // The month in which the most stays ended, which the cards of a month hold: mostly the last one, but in the small
    // clinic, whose stays span a few weeks, it may be this one.
    const SettlementMonth month = BusiestMonthOfDischarges();
    const std::optional<StatCardPeriod> period =
        StatCardPeriodOf(month.year, QString("M%1").arg(month.month, 2, 10, QChar('0')));
    ASSERT_TRUE(period);
    QTemporaryDir folder;
    int stays = 0;
    Measure("settlement: export the statistical cards of a month", [&] {
        stays = ExportStatCard({.fileName = folder.filePath("karta.xml"),
                                .year = month.year,
                                .period = *period,
                                .senderRegon = "123456789",
                                .receiverRegon = "987654321"},
                               [](int, int) { return true; });
    });
    ReportFigure("settlement: hospital stays of the month in the statistical cards", stays);
    EXPECT_GT(stays, 500);
}
