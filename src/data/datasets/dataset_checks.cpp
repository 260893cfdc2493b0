/*
 * Turns each rule into a predicate on a single row and lets one shared search find a row that
 * satisfies it, so the answer and the cursor move are one step. Rules that compare rows use counts
 * made beforehand or a nested search. An inactive dataset passes every check.
 */
#include "data/datasets/dataset_checks.h"

#include "platform/dataset/dataset.h"

#include <algorithm>
#include <map>

namespace {

bool GoToOffender(Dataset& dataset, const Dataset::Predicate& offends)
{
    return dataset.Active() && dataset.Locate(offends);
}

} // namespace

bool DataSetHasDuplicateKeys(Dataset& dataset, const QStringList& fields, NullKeys nulls)
{
    if (!dataset.Active())
        return false;
    dataset.CheckBrowseMode();
    // Every blank becomes null here, so blanks of different kinds match and the Ignore test has
    // only null to look for.
    const auto keyOf = [&fields](const DataRow& row) {
        std::vector<Variant> key;
        for (const QString& field : fields)
            key.push_back(row[field].IsBlank() ? Variant::Null() : row[field]);
        return key;
    };
    std::map<std::vector<Variant>, int> counts;
    for (const DataRow row : dataset)
        ++counts[keyOf(row)];
    return GoToOffender(dataset, [&](const DataRow& row) {
        const std::vector<Variant> key = keyOf(row);
        const bool ignored = nulls == NullKeys::Ignore && std::count(key.begin(), key.end(), Variant::Null()) > 0;
        return !ignored && counts[key] > 1;
    });
}

bool DataSetHasOverlappingRanges(Dataset& dataset, const QString& fromField, const QString& toField)
{
    const auto bounded = [&](const DataRow& row) { return !row[fromField].IsBlank() && !row[toField].IsBlank(); };
    // Touching ranges fail the strict tests: for 1 to 5 and 5 to 9, 5 > 5 is false. The bookmark
    // keeps a row from overlapping itself.
    return GoToOffender(dataset, [&](const DataRow& row) {
        return bounded(row) && dataset.Find([&](const DataRow& other) {
            return other.GetBookmark() != row.GetBookmark() && bounded(other) && row[toField] > other[fromField] &&
                   row[fromField] < other[toField];
        });
    });
}

bool DataSetHasEmptyField(Dataset& dataset, const QStringList& fields)
{
    return GoToOffender(dataset, [&fields](const DataRow& row) {
        return std::any_of(fields.begin(), fields.end(), [&row](const QString& field) { return row[field].IsBlank(); });
    });
}
