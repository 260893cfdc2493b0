// Marking the settlement positions of a report month: every plan position of the contract in turn, its positions in
// the order of priority, each plan position tested against its own limit and saved in its own transaction.
//
// The figures of a plan position are read once, by the set, for the whole contract; the marks of a plan position are
// weighed in memory and written in one statement. A mark is stored only while the position still has the version and
// the confirmation status it was read with.
#pragma once

#include "platform/values/decimal.h"
#include "platform/values/variant.h"

#include <QDate>
#include <QString>

#include <optional>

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
    /// Positions the payer found wrong.
    bool wrong = false;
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

/// The plan position whose marking failed. Those before it stay saved; none after it was tried.
struct PartFailure {
    QString position;
    /// Why, in Polish.
    QString text;
    /// Its marks may be stored or not: the reply to their commit was lost and the server could not be asked.
    bool unconfirmed = false;
};

struct Outcome {
    /// The plan positions marked, in the order of the plan.
    std::vector<PlanOutcome> plans;
    /// Marks not stored because someone else changed the position meanwhile.
    int notStored = 0;
    /// Stopped before the last plan position; the ones before it stay saved.
    bool stopped = false;
    /// The marking ended at a plan position that failed.
    std::optional<PartFailure> failure;
};

/// What a plan position is contracted for and has realised, as marking weighs them.
struct PlanFigures {
    QString position;
    Realised limit;
    Realised realised;
};

struct Sum {
    Decimal qty, value;
};

/// A position of a plan position as marking weighs it, and as the marking screen shows it.
struct Mark {
    int id = 0;
    int version = 0;
    QString status;
    bool marked = false;
    bool wasMarked = false;
    /// A liability case is marked like any other but changes no realised sum.
    bool liability = false;
    Decimal units, value;
    /// "0" sorts first: correcting rows, entitlements, life-saving, later service months, ...
    QString priority;
    /// The order in which the positions were read.
    int order = 0;
    bool correcting = false, otherBranch = false, lifeSaving = false, emergency = false, eu = false,
         decision = false, entitlement = false, ordinary = false;
    struct Shown {
        QString service;
        QDate from, to;
        QString pesel, name;
        /// The payer's branch of an insured patient.
        QString branch;
        QString basis;
        Decimal price;
        Variant tariff, extraTariff;
        bool peselUnknown = false;
    } shown;
};

/// Which positions of a plan position are read.
struct Selection {
    /// The first service month; the report month for that month alone.
    int fromMonth = 0;
    /// Only the visits that this member of staff led; 0 for any.
    int staff = 0;
    /// A closed report shows what it stamped; none for an open one.
    std::optional<int> correction;
    /// Once later months are reported, only the sent and confirmed positions marked into the month.
    bool closedView = false;
    /// With the patient that the marking screen shows beside each position; the month's marking weighs without.
    bool patients = true;
};

/// The positions of a plan position that the report month may count, in the order of priority.
std::vector<Mark> ReadMarks(int year, const QString& contract, int month, const QString& position,
                            const Selection& selection, const QString& ownBranch);

struct MarkOptions {
    /// Every position, whatever the limit and the categories.
    bool all = false;
    /// Only while the realised value stays within the limit of the schema.
    bool upToLimit = false;
    /// Only while the staff member's realised value stays within his personal limit.
    std::optional<Sum> staffLimit;
    Decimal staffRealised;
};

/// A staff member's personal limit of a plan position in the month, and what the visits he led realised in it.
struct StaffFigures {
    Sum limit;
    Sum realised;
};
/// Nothing when the staff member has no row.
std::optional<StaffFigures> ReadStaffFigures(int year, const QString& contract, int month, const QString& position,
                                             int staff);

/// Unmarks the positions not yet sent or confirmed, then marks them in the order of priority: the ticked categories,
/// up to the limit when asked. Answers what the marks moved in the realised sums.
Sum MarkUpToLimit(std::vector<Mark>& marks, const QString& schema, const Decimal& limitValue,
                  const Decimal& realisedValue, const Categories& ticked, const MarkOptions& options);
/// A mark changed by hand: what it moves in the realised sums. Raises for a position that may not change.
Sum ChangeMark(Mark& mark, bool marked);
/// Writes the changed marks where the positions are still as they were read; answers how many were not written.
int SaveMarks(const std::vector<Mark>& marks, int year, int month);

/// The plan positions of the report month that marking goes through, in its order, with their figures.
std::vector<PlanFigures> ReadFigures(int year, const QString& contract, int month);

/// Marks the exported positions of the open report month up to the cumulative limit of each plan position, the
/// ticked categories first. `progress` hears of each plan position done and answers false to stop. A plan position
/// that fails ends the run in the outcome, with those marked before it; only what fails before the first is raised.
Outcome MarkMonth(int year, const QString& contract, int month, const Categories& categories,
                  const std::function<bool(int done, int total)>& progress = {});

} // namespace report_marking
