/*
 * Tests a batch that collects rows and sends them in one INSERT, with an array for each column. A
 * row of the wrong width must be refused whole, because unnest pairs the arrays by position.
 */
#include "data/row_batch.h"
#include "platform/postgres/db.h"
#include "platform/values/error.h"
#include "support/database.h"

class RowBatch : public EmptyDatabaseTest {
protected:
    RowBatch() { db::Execute("CREATE TABLE t (nr int, opis text)"); }

    static QString Stored() { return db::Scalar<QString>("SELECT string_agg(t::text, ' ' ORDER BY nr) FROM t"); }
};

TEST_F(RowBatch, ARowOfAnotherWidthIsRefusedAndTheOthersKeepTheirColumns)
{
    // Two columns, sent after every third row.
    db::RowBatch batch(R"(INSERT INTO t SELECT * FROM unnest(:0::integer[], :1::text[]))", 2, 3);
    batch.Add({1, "a"});
    for (const std::vector<Variant>& wrong : {std::vector<Variant>{2}, {2, "b", "c"}}) {
        try {
            batch.Add(wrong);
            ADD_FAILURE() << "a row of " << wrong.size() << " values was taken";
        } catch (const Error& error) {
            EXPECT_EQ(
                error.Message(),
                QString("Liczba wartości wiersza (%1) nie zgadza się z liczbą kolumn paczki (2).").arg(wrong.size()));
        }
    }
    // Neither refused row left a value behind: a stray 2 in the first array would shift the
    // numbers against the texts.
    EXPECT_EQ(batch.Pending(), 1);
    batch.Add({2, "b"});
    batch.Add({3, "c"});
    // The third row fills the batch, which is sent without a separate call.
    EXPECT_EQ(batch.Pending(), 0);
    EXPECT_EQ(Stored(), "(1,a) (2,b) (3,c)");
}
