// Counting a month's primary-care report over the large clinic's visits and their settlement positions.
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "bench/support/opening.h"
#include "data/db.h"
#include "declarations/forms/reports/poz_reports.h"
#include "declarations/logic/reports/poz_reports.h"
#include "declarations/package.h"
#include "support/database.h"
#include "support/screens/logged_on.h"

using namespace TPF_Dekl_FunDod;

namespace {

/// The busiest month of the busiest contract.
std::optional<db::Row> BusiestMonth()
{
    // Year, contract and month are grouped together, so the single fullest combination wins: a
    // contract with 500 positions in one month beats one with 400 in each of twelve. Without any
    // numbered contract there is no row, which is why the callers assert the result before they
    // dereference it.
    return db::FirstRow(R"sql(
        SELECT umowa_rok, umowa_nr, miesiac FROM ps_rozliczenia WHERE umowa_nr IS NOT NULL
         GROUP BY umowa_rok, umowa_nr, miesiac ORDER BY count(*) DESC LIMIT 1)sql");
}

class PozReports : public DemoTest {
protected:
    LoggedOnUser user{{TPF_Dekl}};
};

} // namespace

TEST_F(PozReports, RecountAMonth)
{
    // Lines of every kind of count.
    const auto busiest = BusiestMonth();
    ASSERT_TRUE(busiest);
    const int year = (*busiest)["umowa_rok"].AsInt();
    const int month = (*busiest)["miesiac"].AsInt();
    // The definitions, the report and its counted lines are all written inside this transaction,
    // and nothing in the test commits it.
    db::Transaction transaction;
    // The first half turns up to 20 distinct unit codes of 15 characters, used in that year, into
    // lines P1 to P20. The second half gives three fixed codes the same pair of values from
    // dane_dod_poz. That makes 23 definitions at most; an empty dane_dod_poz yields none of the
    // last three, since the cross join then has nothing to pair.
    db::Execute(R"sql(
        INSERT INTO poz_sprawozdania_def (rodzaj_spraw, rok, kod, rok_wersja, kod_wlasciwy, sprecyz)
        SELECT '3B', CAST(:0 AS integer), 'P' || row_number() OVER (), 9, kod_jedn, NULL
          FROM (SELECT DISTINCT kod_jedn FROM ps_rozliczenia WHERE umowa_rok = CAST(:0 AS integer) AND length(kod_jedn) = 15 LIMIT 20) j
        UNION ALL
        SELECT '3B', CAST(:0 AS integer), v.kod, 9, s.r_swiadcz_poz, s.gr_swiadcz_poz
          FROM (VALUES ('2.2'), ('2.4'), ('9.1')) v(kod)
         CROSS JOIN (SELECT r_swiadcz_poz, gr_swiadcz_poz FROM dane_dod_poz LIMIT 1) s)sql",
                year);
    const int report = db::Scalar<int>(R"sql(
        INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac)
        VALUES ('3B', :0, :1, :2) RETURNING lid_sprawozdania)sql",
                                       year, (*busiest)["umowa_nr"], month);
    Measure("declarations: recount a monthly primary-care report",
            [&] { FillReportPositions("3B", report, year, month, false); });
    // A recount that matched no definition would be quick and its figure worthless, so at least
    // one line must have come out of it.
    EXPECT_GT(db::Scalar<int>("SELECT count(*) FROM poz_sprawozdania_poz WHERE lid_sprawozdania = :0", report), 0);
}

TEST_F(PozReports, OpenTheRegisterAndAReport)
{
    const auto month = BusiestMonth();
    ASSERT_TRUE(month);
    const int year = (*month)["umowa_rok"].AsInt();
    // The forms open on a report that is committed; it goes at the end, and its lines with it.
    const KeptRows reports("poz_sprawozdania", {"lid_sprawozdania"}, "true");
    // The key is returned by the insert itself, because the filling below and the second form are
    // both addressed by it.
    const int report = db::Scalar<int>(R"sql(
        INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac)
        VALUES ('3B', :0, :1, :2) RETURNING lid_sprawozdania)sql",
                                       year, (*month)["umowa_nr"], (*month)["miesiac"]);
    // Filled ahead of both measurements, so that the counting is not part of any opening time and
    // the second form has lines to read.
    FillReportPositions("3B", report, year, (*month)["miesiac"].AsInt(), false);
    EXPECT_LE(MeasureOpening<TfDEKLSprawozdaniaPOZ>("declarations: open the register of primary-care reports",
                                                     {.keys = {year, (*month)["miesiac"]},
                                                      .start = Op::Refresh,
                                                      .allow = Op::Refresh})
                  .statements,
              25);
    EXPECT_LE(MeasureOpening<TfSprawozdanieZalacznik45>(
                  "declarations: open the lines of a monthly primary-care report",
                  {.keys = {report, "3B", year}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit})
                  .statements,
              25);
}
