// The month of the payer's contracts that a benchmark of a month's settlement measures, found in what the clinic
// holds, not taken from today: on the first of a month the current one is still empty, and on 1 January the past
// one lies in another contract year.
//
//     const SettlementMonth month = BusiestSettlementMonth(Months::Past);
//     AppCtxGeneral().SetWorkYear(month.year);   // after the logon, which sets the year of today
#pragma once

#include <QDate>
#include <QString>

struct SettlementMonth {
    int year;
    int month;

    QDate First() const { return QDate(year, month, 1); }
    /// Such as "2026-12", for the benchmark's output.
    QString Text() const;
};

enum class Months {
    /// Before this one: a month whose positions are settled, and whose visits may still be open.
    Past,
    /// This one too, which in the small clinic may hold all of its recent work.
    UpToThis,
};

/// Of `months`, that with the most positions of a contract that has a plan for it, in a year in which the clinic's
/// cells have their payer's codes: the plan that positions are settled by (the demo's old year 2010, kept for the
/// services message, has none). Of months as busy, the latest.
SettlementMonth BusiestSettlementMonth(Months months);

/// Of the months up to this one, that in which the most hospital stays ended.
SettlementMonth BusiestMonthOfDischarges();

/// The latest month, up to this one, with positions of a contract that has a plan for it, as above: the one that a clerk
/// settles and reports next.
SettlementMonth LatestSettlementMonth();
