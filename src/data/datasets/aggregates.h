// What the validation rules ask of a dataset: a figure over one field of all its rows, and a field as a typed literal.
#pragma once

#include "platform/dataset/dataset.h"

enum class Aggregate { Rows, Count, Sum, Max, Min, Exists };

/// Over the rows that `included` admits (all when it is empty); the cursor does not move. Count, Sum and Exists take
/// the values equal to `match`, or all when that has no value. Only Rows counts nulls; Max and Min of nothing are null.
Variant AggregateField(Dataset& dataset, const QString& field, Aggregate kind, const Variant& match = {},
                       const Dataset::Predicate& included = {});

/// `'O''Brien'::TEXT`, `NULL::INTEGER`, `true::BOOLEAN`.
QString ValueToSqlCast(const Field& field);
