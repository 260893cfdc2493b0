// The floor of a bulk job: the rows that it writes, moved by COPY through bare libpq into a table like theirs, with
// its defaults and indexes but without its triggers and foreign keys, and empty.
#pragma once

#include "bench/support/measure.h"

#include <QString>

/// Measures, under `name`, the COPY of the rows of `table` that `condition` selects (a condition over the table, as
/// text) into a temporary table made like it.
Measurement MeasureCopyFloor(const QString& name, const QString& table, const QString& condition);
