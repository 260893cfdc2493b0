/*
 * Checks a row object that writes, reads and deletes itself by its key, here rok and nr, and
 * trades values with a dataset. Both tests start from Row on a new table t. Stored gives the whole
 * table as one text, ordered by nr.
 */
#include "data/table_row.h"
#include "platform/dataset/dataset.h"
#include "support/database.h"

class TableRow : public EmptyDatabaseTest {
protected:
    TableRow() { db::Execute("CREATE TABLE t (rok int, nr int, opis text, stan text DEFAULT 'N')"); }

    static TSqlBase Row(int number)
    {
        TSqlBase row("t", {"rok", "nr", "opis", "stan"}, 2);
        row.SetValue("rok", 2024);
        row.SetValue("NR", number);
        return row;
    }

    static QString Stored() { return db::Scalar<QString>("SELECT string_agg(t::text, ' ' ORDER BY nr) FROM t"); }
};

TEST_F(TableRow, NullIsLeftToTheDefaultOnInsertButWrittenOnUpdate)
{
    Row(1).Insert();
    TSqlBase row = Row(2);
    row.SetValue("opis", "a");
    row.SetValue("stan", Variant::Null());
    row.Insert();
    EXPECT_EQ(Stored(), "(2024,1,,N) (2024,2,a,N)");

    // An empty Variant leaves opis out of the update, so it stays a, while the NULL still held for
    // stan is written.
    row.SetValue("opis", Variant());
    row.Update();
    EXPECT_EQ(Stored(), "(2024,1,,N) (2024,2,a,)");

    EXPECT_TRUE(row.Select());
    row.Delete();
    EXPECT_FALSE(row.Select());
    // A Select that finds no row leaves the values in the object as they were.
    EXPECT_EQ(row.GetValue("opis"), "a");
    EXPECT_EQ(Stored(), "(2024,1,,N)");
}

TEST_F(TableRow, ExchangesItsColumnsWithADataset)
{
    Row(1).Insert();
    Dataset rows;
    rows.Open(db::Statement("SELECT nr, stan FROM t"));
    TSqlBase row = Row(0);
    row.LoadFromDataSet(rows);
    row.SetValue("stan", "Z");
    row.SaveToDataSet(rows);

    EXPECT_TRUE(rows.Editing());
    EXPECT_EQ(rows["nr"].Value(), 1);
    EXPECT_EQ(rows["stan"].Value(), "Z");
}
