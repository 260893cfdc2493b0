/*
 * Checks how book numbers are handed out: yearly or continuous counting, reuse of released numbers
 * and drawing by several stations at once. The tests enter procedures straight into the table and
 * then ask for the next number.
 */
#include "registers/logic/books.h"
#include "support/database.h"

using namespace TKsiega;

class Books : public DatabaseTest {
protected:
    Books()
    {
        db::Execute(R"(
            INSERT INTO pacjent (id_pac, nazwisko, imiona) VALUES (1, 'Nowak', 'Jan');
            INSERT INTO ksiega (idk_ksiegi, k_typu_ks, nazwa, czy_numeracja_roczna)
            VALUES ('ROK', 'ZAB', 'Roczna', true), ('CIAG', 'ZAB', 'Ciągła', false))");
    }

    static void Enter(const QString& book, int year, int number)
    {
        db::Execute("INSERT INTO zabiegi (id_pac, idk_ksiegi, ksiega_rok, ksiega_nr) VALUES (1, :0, :1, :2)", book,
                    year, number);
    }
};

TEST_F(Books, NumbersStartAnewEachYearUnlessTheBookSaysOtherwise)
{
    Enter("ROK", 2023, 41);
    Enter("CIAG", 2023, 7);
    EXPECT_EQ(GetNextNumber("ROK", 2023), 42);
    EXPECT_EQ(GetNextNumber("ROK", 2024), 1);
    // A year without entries has -1 as its last number, yet its next number is 1, not 0.
    EXPECT_EQ(GetLastNumber("ROK", 2024), -1);
    EXPECT_FALSE(IsNumberUsed(2024, 41, "ROK"));
    EXPECT_EQ(GetNextNumber("CIAG", 2024), 8);
    EXPECT_TRUE(IsNumberUsed(2024, 7, "CIAG"));
}

TEST_F(Books, AReleasedNumberIsOfferedUntilAnEntryTakesIt)
{
    Enter("ROK", 2024, 2);
    Enter("ROK", 2024, 5);
    // Of the three, 2 is still in use and 9 lies beyond the last number, 5, so just 3 is offered;
    // once it is taken, counting goes on at 6.
    for (const int number : {2, 3, 9})
        ReleaseNumber("ROK", 2024, number);
    EXPECT_EQ(GetNextNumber("ROK", 2024), 3);
    EXPECT_EQ(GetNextNumber("ROK", 2024), 3);
    Enter("ROK", 2024, 3);
    EXPECT_EQ(GetNextNumber("ROK", 2024), 6);
}

TEST_F(Books, EightStationsNeverDrawTheSameNumber)
{
    database.AtManyStations(8, [](int) {
        // Drawing and entering share a transaction, since asking for a number does not use it up;
        // 8 stations with 100 draws each must fill 1 to 800.
        for (int i = 0; i < 100; ++i)
            db::InTransaction([] { Enter("ROK", 2024, GetNextNumber("ROK", 2024)); });
    });
    EXPECT_EQ(db::Scalar<int>("SELECT count(DISTINCT ksiega_nr) FROM zabiegi WHERE ksiega_nr <= 800"), 800);
}
