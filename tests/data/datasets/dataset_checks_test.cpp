/*
 * Checks the searches for duplicate keys, empty fields and overlapping ranges, and the text form
 * of a table. The fixture defines one table whose rows Holding replaces from text, with semicolons
 * between fields and ¦ after each row. A search that finds something leaves the cursor on the
 * offending row, which later checks read.
 */
#include "data/datasets/dataset_checks.h"

#include "data/datasets/dataset_routines.h"
#include "support/printers.h"

#include <gtest/gtest.h>

class Ranges : public testing::Test {
protected:
    Ranges()
    {
        table.AddField("od", FieldType::Integer);
        table.AddField("do", FieldType::Integer);
        table.AddField("opis", FieldType::String);
        table.AddField("dzien", FieldType::Date);
        table.AddField("cena", FieldType::Decimal);
    }

    Dataset& Holding(const QString& rows)
    {
        MemTableFromText(table, rows);
        return table;
    }

    Dataset table;
};

TEST_F(Ranges, DuplicatesAndEmptyFieldsLeaveTheOffenderCurrent)
{
    EXPECT_FALSE(DataSetHasDuplicateKeys(Holding("1;2¦1;3¦"), {"od", "do"}));
    EXPECT_TRUE(DataSetHasDuplicateKeys(Holding("5;5¦1;¦1;¦"), {"od", "do"}));
    // Rows 2 and 3 both have 1 and a null, which count as equal keys; the earlier of the two stays
    // current.
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_FALSE(DataSetHasDuplicateKeys(table, {"od", "do"}, NullKeys::Ignore));
    table.Last();
    EXPECT_FALSE(DataSetHasEmptyField(table, {"od"}));
    EXPECT_TRUE(DataSetHasEmptyField(table, {"od", "do"}));
    EXPECT_EQ(table.RecNo(), 2);
}

TEST_F(Ranges, OverlapUnlessTheyOnlyTouchOrLackABound)
{
    // Here 5 ends one range and starts the next, which is no overlap, and the range without an
    // upper bound is passed over.
    EXPECT_FALSE(DataSetHasOverlappingRanges(Holding("1;5¦5;9¦2;¦"), "od", "do"));
    EXPECT_TRUE(DataSetHasOverlappingRanges(Holding("2;¦1;5¦4;9¦"), "od", "do"));
}

TEST_F(Ranges, SurviveTheirTextForm)
{
    EXPECT_EQ(MemTableToText(Holding(" ")), "");
    table.AppendRow({{"od", 1}, {"opis", "a;b¦c\\"}, {"dzien", QDate(2024, 3, 5)}, {"cena", 12.5_d}});
    table.AppendRow({{"do", 2}});
    const QString text = MemTableToText(table);
    // Separators and backslashes inside a value are escaped, so they can't be taken for the end of
    // a field or row.
    EXPECT_EQ(text, R"(1;;a\;b\¦c\\;2024-03-05;12.5¦;2;;;¦)");
    EXPECT_EQ(Holding(text)["opis"].AsString(), "a;b¦c\\");
    EXPECT_EQ(MemTableToText(table), text);
}
