/*
 * Times an operation with Google Benchmark and appends the result as a line of tab-separated cells
 * to the file that an environment variable names. Measure registers the operation as the sole
 * benchmark, runs it the asked number of times and takes the medians from a reporter that prints
 * nothing.
 */
#include "bench/support/measure.h"

#include "data/db.h"
#include "support/database.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

class MedianKeeper : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // A single run has no aggregates and is taken itself. Each figure is a median of its own,
        // so they may stem from different runs; between 4 and 5 statements it is 4.5, rounded to
        // 5.
        for (const Run& run : runs)
            if (runs.size() == 1 || run.aggregate_name == "median")
                median = {run.GetAdjustedRealTime(), run.counters.at("libpq"), qRound(run.counters.at("statements"))};
    }

    Measurement median{};
};

/// scripts/bench joins the lines of its two runs.
void WriteLine(const QStringList& cells)
{
    QFile file(qEnvironmentVariable("TAVREL_BENCH_OUTPUT"));
    // A failed assertion leaves only this function: the test is marked as failed and goes on.
    ASSERT_TRUE(file.open(QIODevice::Append)) << "Run the benchmarks through scripts/bench.";
    file.write((cells.join('\t') + '\n').toUtf8());
}

QString Figure(double value)
{
    // 3.14159 becomes 3.14, and 12.345 becomes 12.3.
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

} // namespace

Measurement Measure(const QString& name, const std::function<void()>& operation, const Runs& runs)
{
    const auto prepare = runs.before ? runs.before : [] {};
    prepare();
    operation();

    const auto timed = [&](benchmark::State& state) {
        for ([[maybe_unused]] const auto iteration : state) {
            prepare();
            int statements = 0;
            // Subscribed after the preparation, whose statements must not count.
            const Subscription counting = db::StatementTrace().Subscribe([&] { ++statements; });
            const qint64 libpqBefore = db::NanosecondsInLibpq();
            const Clock::time_point start = Clock::now();
            operation();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            state.counters["libpq"] = static_cast<double>(db::NanosecondsInLibpq() - libpqBefore) / 1e6;
            state.counters["statements"] = statements;
        }
    };
    // The benchmark of an earlier call would run again, with references to locals that are gone.
    benchmark::ClearRegisteredBenchmarks();
    // One iteration for each repetition, because the counters are assigned, not added up.
    benchmark::RegisterBenchmark("operation", timed)
        ->Iterations(1)
        ->Repetitions(runs.count)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    MedianKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper, ".");

    const Measurement median = keeper.median;
    WriteLine(
        {name, QString::number(median.statements), Figure(median.milliseconds), Figure(median.libpqMilliseconds)});
    return median;
}

void ReportFigure(const QString& name, double value, const QString& unit)
{
    WriteLine({name, (Figure(value) + ' ' + unit).trimmed()});
}

std::function<void()> BackToSetUp()
{
    // ROLLBACK TO keeps the savepoint, so one serves all later runs: with 7 runs and the warm-up,
    // one SAVEPOINT and 7 rollbacks.
    return [taken = false]() mutable {
        db::Execute(taken ? "ROLLBACK TO SAVEPOINT set_up" : "SAVEPOINT set_up");
        taken = true;
    };
}

bool IsLargeRun()
{
    return qEnvironmentVariable("TAVREL_BENCH_RUN") == "large";
}
