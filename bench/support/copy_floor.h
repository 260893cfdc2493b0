// The floor of a bulk job: the rows that it writes, moved by COPY through bare libpq into a table like theirs, with
// its defaults and indexes but without its triggers and foreign keys, and empty.
#pragma once

#include "bench/support/measure.h"

#include <QString>

#include <array>
#include <vector>

/// Measures, under `name`, the COPY of the rows of `table` that `condition` selects (a condition over the table, as
/// text) into a temporary table made like it.
Measurement MeasureCopyFloor(const QString& name, const QString& table, const QString& condition);

/// The same for the rows of `table` whose `key` is one of `ids`, read when it is measured.
Measurement MeasureCopyFloor(const QString& name, const QString& table, const QString& key,
                             const std::vector<int>& ids);

/// The figures of a bulk job that wrote `units` rows, each a `unit` (such as "positions"), beside its floor: the units
/// a second, the statements for 100 of them and the job's time against the floor's.
void ReportBulkJob(const QString& job, const QString& unit, int units, const Measurement& run,
                   const Measurement& floor);

/// The floor of a job that writes several tables: each of `written` (what its rows are, their table and the condition
/// that finds what the job left in it) moved by COPY, under a name that begins with `job`, their times added up.
double MeasureCopyFloors(const QString& job, const std::vector<std::array<QString, 3>>& written);

/// The figures of an import of the payer's message of `units` units beside the floor of what it wrote, each of
/// `written` (as for MeasureCopyFloors); it sends at most one statement for 100 units.
void ReportImportJob(const QString& job, int units, const Measurement& imported,
                     const std::vector<std::array<QString, 3>>& written);
