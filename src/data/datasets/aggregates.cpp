#include "data/datasets/aggregates.h"

#include "platform/postgres/sql_text.h"

#include <numeric>

namespace {

const char* SqlTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return "INTEGER";
    case FieldType::Boolean: return "BOOLEAN";
    case FieldType::Float:
    case FieldType::Decimal: return "DOUBLE PRECISION";
    case FieldType::Date: return "DATE";
    case FieldType::Time: return "TIME";
    case FieldType::DateTime: return "TIMESTAMP";
    default: return "TEXT";
    }
}

} // namespace

Variant AggregateField(Dataset& dataset, const QString& field, Aggregate kind, const Variant& match,
                       const Dataset::Predicate& included)
{
    const Field& column = dataset[field];
    std::vector<Variant> values;
    for (const DataRow row : dataset)
        if (!included || included(row))
            values.push_back(row.Value(column));
    if (kind == Aggregate::Rows)
        return values.size();

    std::erase_if(values, [](const Variant& value) { return !value.HasValue(); });
    if (kind == Aggregate::Max)
        return values.empty() ? Variant::Null() : *std::max_element(values.begin(), values.end());
    if (kind == Aggregate::Min)
        return values.empty() ? Variant::Null() : *std::min_element(values.begin(), values.end());

    if (match.HasValue())
        std::erase_if(values, [&](const Variant& value) { return value != match; });
    if (kind == Aggregate::Sum)
        return std::accumulate(values.begin(), values.end(), Decimal(),
                               [](const Decimal& sum, const Variant& value) { return sum + value.AsDecimal(); });
    return kind == Aggregate::Count ? Variant(values.size()) : Variant(!values.empty());
}

QString ValueToSqlCast(const Field& field)
{
    QString literal = "NULL";
    if (!field.IsNull() && field.Type() == FieldType::Boolean)
        literal = field.AsBool() ? "true" : "false";
    else if (!field.IsNull())
        literal = db::Literal(db::ServerText(field.Value()));
    return literal + "::" + SqlTypeName(field.Type());
}
