// Marking the settlement positions of a report month: every plan position of the contract in turn, its positions in
// the order of priority, each plan position tested against its own limit and saved in its own transaction.
//
// The figures of a plan position are read once, by the set, for the whole contract; the marks of a plan position are
// weighed in memory and written in one statement. A mark is stored only while the position still has the version and
// the confirmation status it was read with.
#pragma once

#include "platform/values/decimal.h"

#include <QString>

#include <functional>
#include <vector>

namespace report_marking {

/// The kinds of position that are marked first; without any, the limit alone decides.
struct Categories {
    bool correcting = false;
    bool otherBranch = false;
    bool lifeSaving = false;
    bool emergency = false;
    bool eu = false;
    bool decision = false;
    /// Ordinary insured patients, without a decision, an EU document or a liability insurance; it leaves out `eu`
    /// and `decision`.
    bool ordinary = false;
    bool entitlement = false;
    bool liability = false;

    bool Any() const;
};

/// The realisation of a plan position after marking: of the month, up to the month, and of the whole period.
struct Realised {
    Decimal monthQty, cumulativeQty, periodQty;
    Decimal monthValue, cumulativeValue, periodValue;
};

struct PlanOutcome {
    QString position;
    Realised realised;
};

struct Outcome {
    /// The plan positions marked, in the order of the plan.
    std::vector<PlanOutcome> plans;
    /// Marks not stored because someone else changed the position meanwhile.
    int notStored = 0;
    /// Stopped before the last plan position; the ones before it stay saved.
    bool stopped = false;
};

/// The plan positions of the report month that marking goes through, in its order.
std::vector<QString> PlanPositions(int year, const QString& contract, int month);

/// Marks the exported positions of the open report month up to the cumulative limit of each plan position, the
/// ticked categories first. `progress` hears of each plan position done and answers false to stop.
Outcome MarkMonth(int year, const QString& contract, int month, const Categories& categories,
                  const std::function<bool(int done, int total)>& progress = {});

} // namespace report_marking
