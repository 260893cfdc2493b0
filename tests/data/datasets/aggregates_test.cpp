/*
 * Checks aggregates computed over the rows of a dataset in memory, and the conversion of a field
 * to a SQL literal with its type. Each test fills its own Dataset, which needs its fields added
 * before Open and its rows appended after it.
 */
#include "data/datasets/aggregates.h"

#include <gtest/gtest.h>

namespace {

TEST(Aggregates, SkipNullsAndLeaveTheCursor)
{
    Dataset rows;
    rows.AddField("n", FieldType::Integer);
    rows.Open();
    for (const Variant& value : {Variant(3), Variant::Null(), Variant(7), Variant(5)})
        rows.AppendRow({{"n", value}});
    rows.MoveTo(2);

    using enum Aggregate;
    // Rows counts the null row too and gives 4, where Count gives 3. The match narrows Count and
    // Exists, but Max still gives 7 when 3 is passed.
    for (const auto& [kind, match, result] : {std::tuple<Aggregate, Variant, Variant>{Rows, {}, 4},
                                              {Count, {}, 3},
                                              {Count, "5", 1},
                                              {Sum, {}, 15},
                                              {Max, 3, 7},
                                              {Min, {}, 3},
                                              {Exists, 9, false},
                                              {Exists, 7, true}})
        EXPECT_EQ(AggregateField(rows, "n", kind, match), result) << static_cast<int>(kind);
    // The filter passes only the row whose n is null, so Max has no value to take and gives null.
    EXPECT_TRUE(AggregateField(rows, "n", Max, {}, [](const DataRow& row) { return row["n"].IsNull(); }).IsNull());
    EXPECT_EQ(rows.CurrentIndex(), 2);
}

TEST(Aggregates, AFieldBecomesATypedLiteral)
{
    for (const auto& [type, value, literal] :
         {std::tuple<FieldType, Variant, QString>{FieldType::Integer, Variant::Null(), "NULL::INTEGER"},
          {FieldType::String, "O'Neil", "'O''Neil'::TEXT"},
          {FieldType::Boolean, true, "true::BOOLEAN"},
          {FieldType::Float, 2.5, "'2.5'::DOUBLE PRECISION"},
          {FieldType::Date, QDate(2024, 2, 29), "'2024-02-29'::DATE"}}) {
        Dataset rows;
        rows.AddField("f", type);
        rows.Open();
        rows.AppendRow({{"f", value}});
        EXPECT_EQ(ValueToSqlCast(rows["f"]), literal);
    }
}

} // namespace
