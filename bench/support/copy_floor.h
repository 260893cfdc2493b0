// The floor of a bulk job: the rows that it writes, moved by COPY through bare libpq into a table like theirs, with
// its defaults and indexes but without its triggers and foreign keys, and empty.
#pragma once

#include "bench/support/measure.h"

#include <QString>

/// Measures, under `name`, the COPY of the rows of `table` that `condition` selects (a condition over the table, as
/// text) into a temporary table made like it.
Measurement MeasureCopyFloor(const QString& name, const QString& table, const QString& condition);

/// The figures of a bulk job that wrote `units` rows, each a `unit` (such as "positions"), beside its floor: the units
/// a second, the statements for 100 of them and the job's time against the floor's.
void ReportBulkJob(const QString& job, const QString& unit, int units, const Measurement& run,
                   const Measurement& floor);
