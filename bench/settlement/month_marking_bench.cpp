// Marking a report month: some 30,000 exported positions of one contract, each plan position's marked and written.
#include "bench/settlement/runs_rolled_back.h"
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "data/db.h"
#include "settlement/logic/reports/month_marking.h"
#include "support/database.h"

#include <gtest/gtest.h>

class MonthMarking : public DemoTest {};

TEST_F(MonthMarking, MarkAMonthInBulk)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the volumes are those of the large clinic";
    // The contract and month with the most positions, its newest 30,000 exported and waiting to be marked.
    const auto busiest = db::FirstRow(R"sql(
        SELECT r.umowa_rok, r.umowa_nr, r.miesiac FROM ps_rozliczenia r
         WHERE EXISTS (SELECT 1 FROM ps_plan_umow p JOIN ps_sl_prod_kontr s ON s.rok = p.umowa_rok AND s.kod_prod = p.kod_prod
                        WHERE p.umowa_rok = r.umowa_rok AND p.umowa_nr = r.umowa_nr AND p.miesiac = r.miesiac
                          AND p.kod_pozycji = r.kod_pozycji)
         GROUP BY r.umowa_rok, r.umowa_nr, r.miesiac ORDER BY count(*) DESC LIMIT 1)sql");
    ASSERT_TRUE(busiest);
    const int year = (*busiest)["umowa_rok"].AsInt();
    const QString contract = (*busiest)["umowa_nr"].AsString();
    const int month = (*busiest)["miesiac"].AsInt();
    {
        // What the set-up changes: the newest 30,000 of the contract's positions, and those already of the first
        // generation, unreported, which it moves into the month; the reports after the month; the plan.
        const std::vector<int> changed = db::Column<int>(R"sql(
            SELECT id_rozliczenia FROM (
                   SELECT id_rozliczenia FROM ps_rozliczenia
                    WHERE umowa_rok = :0 AND umowa_nr = :1
                      AND kod_pozycji IN (SELECT kod_pozycji FROM ps_plan_umow
                                           WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2)
                    ORDER BY miesiac = :2 DESC, id_rozliczenia DESC LIMIT 30000) newest
            UNION
            SELECT id_rozliczenia FROM ps_rozliczenia
             WHERE umowa_rok = :0 AND umowa_nr = :1 AND nr_generacji = 1 AND status_rozl = '0' AND nr_korekty IS NULL)sql",
                                                         year, contract, month);
        // Committed, and put back when the benchmark ends: the benchmarks after this one find the positions, the
        // reports and the plan as they were.
        const KeptRows reports("ps_sprawozdania", {"umowa_rok", "umowa_nr", "miesiac", "nr_korekty"},
                               "umowa_rok = CAST(:0 AS integer) AND umowa_nr = CAST(:1 AS text)", {year, contract});
        const KeptRows plan("ps_plan_umow", {"umowa_rok", "umowa_nr", "kod_pozycji", "miesiac"},
                            "umowa_rok = CAST(:0 AS integer) AND umowa_nr = CAST(:1 AS text)", {year, contract});
        const KeptPositions kept("id_rozliczenia = ANY(CAST(:0 AS integer[]))", {Variant(changed)});
        const int positions = db::Execute(R"sql(
            UPDATE ps_rozliczenia SET status_potw = 'Z', nr_generacji = 1, nr_korekty = NULL, status_rozl = '0',
                                      miesiac_rozl = NULL, rok_rozl = NULL, fl_korekta = 'N', id_rozl_kor = NULL
             WHERE id_rozliczenia IN (SELECT id_rozliczenia FROM ps_rozliczenia
                                       WHERE umowa_rok = :0 AND umowa_nr = :1
                                         AND kod_pozycji IN (SELECT kod_pozycji FROM ps_plan_umow
                                                              WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2)
                                       ORDER BY miesiac = :2 DESC, id_rozliczenia DESC LIMIT 30000))sql",
                                          year, contract, month);
        db::Execute(
            "UPDATE ps_rozliczenia SET miesiac = :0 WHERE umowa_rok = :1 AND umowa_nr = :2 AND nr_generacji = 1 "
            "AND status_rozl = '0' AND nr_korekty IS NULL",
            month, year, contract);
        db::Execute("DELETE FROM ps_sprawozdania WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac > :2", year,
                    contract, month);
        db::Execute("UPDATE ps_plan_umow SET schemat_rozl = 'PWYK' WHERE umowa_rok = :0 AND umowa_nr = :1", year,
                    contract);
        db::Execute("ANALYZE ps_rozliczenia");
        ASSERT_FALSE(report_marking::ReadFigures(year, contract, month).empty());
        ReportFigure("settlement: positions of the month marked in bulk", positions);

        // The same positions by their ids; the COPY's own connection reads them as the clinic holds them.
        const std::vector<int> ids = db::Column<int>(
            "SELECT id_rozliczenia FROM ps_rozliczenia WHERE umowa_rok = :0 AND umowa_nr = :1 AND nr_generacji = 1 "
            "AND miesiac = :2 AND nr_korekty IS NULL AND status_potw = 'Z'",
            year, contract, month);
        int marked = 0;
        // Every run finds the month unmarked.
        const Measurement run =
            MeasureRolledBack(QString("settlement: mark a report month in bulk (%1 positions)").arg(positions), [&] {
                report_marking::MarkMonth(year, contract, month, {});
                marked = db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE umowa_rok = :0 AND umowa_nr = :1 "
                                         "AND miesiac_rozl = :2 AND status_rozl = '1'",
                                         year, contract, month);
            });
        EXPECT_GT(marked, 0);
        ReportMonthJob("settlement: mark a report month in bulk", "marked", positions, ids, run);
    }
    // As the clinic's own statistics were before the set-up.
    db::Execute("ANALYZE ps_rozliczenia");
}
