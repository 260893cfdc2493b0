/*
 * Checks TryParseDate against a table of texts, where an empty date means that the text must be
 * refused.
 */
#include "payer_import/logic/spreadsheet_rows.h"

#include <gtest/gtest.h>

TEST(SpreadsheetRows, DatesAreReadYearFirstUnlessTheLastPartCannotBeADay)
{
    // "31/12/05" reads year first, as 1931-12-05; 2005 cannot be a day, so "31.12.2005" reads day
    // first.
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"2005-12-31", {2005, 12, 31}},
        {"31.12.2005", {2005, 12, 31}},
        {"31/12/05", {1931, 12, 5}},
        {"05-12-31", {2005, 12, 31}},
        {" 10.01.01 ", {2010, 1, 1}},
        {"2005-1-31", {}},
        {"2005-02-30", {}},
        {"2005 12 31", {}},
        {"2005-12-31-", {}},
        {"20051231", {}},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(TPF_Komunikacja_ImportXLS::TryParseDate(text).value_or(QDate()), date) << text;
}
