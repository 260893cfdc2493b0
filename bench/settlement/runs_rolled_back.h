// For a job of the report month, whose set-up changes tens of thousands of positions: the set-up is committed (and
// put back when the benchmark ends, by the KeptRows made before it), and each run is a transaction of its own, rolled
// back before the next. A run then changes committed rows, as the job does at a desk, not rows of a transaction that
// the server must check the keys of again; and the table is vacuumed between the runs, so that no run steps over the
// versions that the runs before it left in the positions' pages and indexes, as a month is marked or closed once.
#pragma once

#include "bench/support/copy_floor.h"
#include "bench/support/measure.h"
#include "data/db.h"
#include "support/database.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

class RunsRolledBack {
public:
    RunsRolledBack() = default;
    RunsRolledBack(const RunsRolledBack&) = delete;
    RunsRolledBack& operator=(const RunsRolledBack&) = delete;
    ~RunsRolledBack() { End(); }

    /// For the `before` of Measure: rolls the run before back and begins the next.
    std::function<void()> Before()
    {
        return [this] {
            End();
            // By the owner of the schema, as only he may.
            TestDatabase::Current().AtAnotherStation([] { db::Execute("VACUUM ps_rozliczenia"); });
            run_.emplace();
        };
    }

    /// Rolls the last run back.
    void End() { run_.reset(); }

private:
    std::optional<db::Transaction> run_;
};

/// Measures `job` under `name` in runs that are each a transaction of their own, rolled back before the next.
inline Measurement MeasureRolledBack(const QString& name, const std::function<void()>& job)
{
    RunsRolledBack runs;
    const Measurement run = Measure(name, job, {.before = runs.Before()});
    runs.End();
    return run;
}

/// The figures of a report month's `job` over `positions` positions beside the COPY of those of `ids`, as they are
/// once it is done (`done`, such as "marked").
inline void ReportMonthJob(const QString& job, const QString& done, int positions, const std::vector<int>& ids,
                           const Measurement& run)
{
    EXPECT_LE(run.statements, positions / 100);
    const Measurement floor =
        MeasureCopyFloor(QString("settlement: the same %1 %2 positions moved by COPY").arg(ids.size()).arg(done),
                         "ps_rozliczenia", "id_rozliczenia", ids);
    ReportBulkJob(job, "positions", positions, run, floor);
}
