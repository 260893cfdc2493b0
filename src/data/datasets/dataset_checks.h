// Checks over all rows of a detail grid before it is saved. Each leaves the offending row current.
#pragma once

#include <QStringList>

class Dataset;

enum class NullKeys { Compare, Ignore };

/// Two rows agree on all the fields. With `NullKeys::Ignore`, a row with a null in one of them agrees with none.
bool DataSetHasDuplicateKeys(Dataset& dataset, const QStringList& fields, NullKeys nulls = NullKeys::Compare);
/// Ranges that only touch do not overlap; rows that lack a bound are skipped.
bool DataSetHasOverlappingRanges(Dataset& dataset, const QString& fromField, const QString& toField);
bool DataSetHasEmptyField(Dataset& dataset, const QStringList& fields);
