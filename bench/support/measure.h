// A benchmark is written like a test, with the tests' fixtures and form driver, and calls Measure for each operation:
//
//     TEST_F(Register, Search) { Open(...); Measure("patients: search by PESEL", [&] { ... }); }
//
// scripts/bench runs it twice, with the large and with the small clinic in place of the demo clinic. Both begin as the
// demo clinic grown. Each benchmark finds the clinic as it was made: one that commits what its forms save is named in
// the run, and the clinic is made anew from a copy before the next.
#pragma once

#include <QString>

#include <functional>

struct Measurement {
    /// The median of the runs.
    double milliseconds;
    /// The part of that spent inside libpq, waiting for the server.
    double libpqMilliseconds;
    int statements;
};

struct Runs {
    int count = 7;
    /// Untimed, before each run: brings the screen or the data to where the operation starts.
    std::function<void()> before = {};
};

/// Runs `operation` once to warm the caches, then times it, and adds its line to the table.
Measurement Measure(const QString& name, const std::function<void()>& operation, const Runs& runs = {});

/// Adds a figure that is no time, such as a ratio or an amount of memory, below the table.
void ReportFigure(const QString& name, double value, const QString& unit = {});

/// For the `before` of an operation that changes the clinic, run inside a transaction that the benchmark never commits:
/// each run finds the data as the set-up left them, and the end of the transaction takes the set-up away too, so that
/// the benchmarks after it find the clinic as it was.
///
///     db::Transaction setUp;   // rolled back when the benchmark ends
///     ...                      // the set-up's changes
///     Measure("...", [&] { ... }, {.before = BackToSetUp()});
std::function<void()> BackToSetUp();

/// Whether this is the run on the large clinic. A benchmark that makes its own data needs only that one.
bool IsLargeRun();
