/*
 * Picks the month of the clinic's data that a benchmark is to work on. Each search is one query
 * for at most one row, which Found turns into a SettlementMonth and prints. If there is no such
 * row, the test is marked as failed but goes on, and the caller gets year 0 and month 0.
 */
#include "bench/support/settlement_month.h"

#include "data/db.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Reads the columns by name, so each query has to call them umowa_rok and miesiac.
SettlementMonth Found(const char* which, const db::Row& row)
{
    const SettlementMonth found{row["umowa_rok"].AsInt(), row["miesiac"].AsInt()};
    // Named in the benchmark's output, which scripts/bench shows when it fails.
    std::printf("The %s month of the settlement: %s\n", which, qPrintable(found.Text()));
    return found;
}

} // namespace

QString SettlementMonth::Text() const
{
    return First().toString("yyyy-MM");
}

SettlementMonth BusiestSettlementMonth(Months months)
{
    // Counted by the months of the plan, each through the index of the contract's positions.
    const auto row = db::FirstRow(R"sql(
        SELECT p.umowa_rok, p.miesiac
          FROM (SELECT DISTINCT umowa_rok, umowa_nr, miesiac FROM ps_plan_umow
                 WHERE umowa_rok IN (SELECT rok FROM jos_kody_nfz)) p
         CROSS JOIN LATERAL (SELECT count(*) AS positions FROM ps_rozliczenia r
                              WHERE r.umowa_rok = p.umowa_rok AND r.umowa_nr = p.umowa_nr
                                AND r.miesiac = p.miesiac) r
         WHERE make_date(p.umowa_rok, p.miesiac, 1) < date_trunc('month', current_date) + CAST(:0 AS interval)
         GROUP BY p.umowa_rok, p.miesiac
        HAVING sum(r.positions) > 0
         ORDER BY sum(r.positions) DESC, p.umowa_rok DESC, p.miesiac DESC LIMIT 1)sql",
                                  months == Months::Past ? "0 months" : "1 month");
    if (!row)
        ADD_FAILURE() << "the clinic holds no positions of such a month with a plan";
    return row ? Found(months == Months::Past ? "busiest past" : "busiest", *row) : SettlementMonth{0, 0};
}

SettlementMonth LatestSettlementMonth()
{
    // EXISTS can stop at the first position, which is enough here, since the order goes by date
    // and not by count.
    const auto row = db::FirstRow(R"sql(
        SELECT p.umowa_rok, p.miesiac
          FROM (SELECT DISTINCT umowa_rok, umowa_nr, miesiac FROM ps_plan_umow
                 WHERE umowa_rok IN (SELECT rok FROM jos_kody_nfz)) p
         WHERE make_date(p.umowa_rok, p.miesiac, 1) <= current_date
           AND EXISTS (SELECT 1 FROM ps_rozliczenia r
                        WHERE r.umowa_rok = p.umowa_rok AND r.umowa_nr = p.umowa_nr AND r.miesiac = p.miesiac)
         ORDER BY p.umowa_rok DESC, p.miesiac DESC LIMIT 1)sql");
    if (!row)
        ADD_FAILURE() << "the clinic holds no positions of a month with a plan";
    return row ? Found("latest", *row) : SettlementMonth{0, 0};
}

SettlementMonth BusiestMonthOfDischarges()
{
    // Stays without an end date drop out, as a comparison with null is not true. The bound is the
    // first day of next month, so the whole current month counts, and the later of two equal
    // months is taken.
    const auto row = db::FirstRow(R"sql(
        SELECT CAST(extract(YEAR FROM dt_do) AS integer) AS umowa_rok,
               CAST(extract(MONTH FROM dt_do) AS integer) AS miesiac
          FROM opieka
         WHERE r_wizyty = 'H' AND dt_do < date_trunc('month', current_date) + interval '1 month'
         GROUP BY 1, 2 ORDER BY count(*) DESC, 1 DESC, 2 DESC LIMIT 1)sql");
    if (!row)
        ADD_FAILURE() << "the clinic holds no hospital stays that ended";
    return row ? Found("busiest discharges'", *row) : SettlementMonth{0, 0};
}
