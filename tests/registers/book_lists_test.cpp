/*
 * Checks that four register lists show and print just their own entries of a chosen period. The
 * fixture fills a book of each kind with entries on both sides of the end date, and the test takes
 * each activity through filtering, printing and closing in one shell.
 */
#include "registers/package.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

namespace {

class BookLists : public DemoTest {
protected:
    /// Patient 1 gets an entry of each kind late on 2020-03-31, and patient 2 the next day.
    BookLists()
    {
        // The last procedure, number 43, falls inside March but is marked as deleted, so 41 must
        // be the only one listed.
        for (
            const char* statement : {
                "INSERT INTO ksiega VALUES ('tA', 'AMB', 'A'), ('tG', 'GLO', 'G'), ('tZ', 'ZAB', 'Z'), ('tR', 'RAT', 'R')",
                "INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES (-1, 1, '2020-03-31 23:30'), (-2, 2, '2020-04-01')",
                "INSERT INTO ks_amb VALUES (-1, 'tA', 2020, 11), (-2, 'tA', 2020, 12)",
                "INSERT INTO hospitalizacja VALUES (-1, 'tG', 2020, 21), (-2, 'tG', 2020, 22)",
                "INSERT INTO ksiega_rat_med VALUES (-1, -1, 'tR', 2020, 31), (-2, -2, 'tR', 2020, 32)",
                R"(INSERT INTO zabiegi (id_pac, data_wykonania, idk_ksiegi, ksiega_rok, ksiega_nr, czy_usuniety)
                    VALUES (1, '2020-03-31', 'tZ', 2020, 41, false), (2, '2020-04-01', 'tZ', 2020, 42, false),
                           (2, '2020-03-31', 'tZ', 2020, 43, true))",
            })
            db::Execute(statement);
    }

    RunningShell shell{{TPF_Rejestry}};
};

TEST_F(BookLists, EachListsAndPrintsItsOwnEntriesOfThePeriod)
{
    for (const auto& [activity, number] :
         {std::pair(3030, "11/2020"), {3050, "21/2020"}, {3120, "31/2020"}, {3040, "41/2020"}}) {
        SCOPED_TRACE(activity);
        // The end date covers its whole day: number 11 belongs to a stay that began at 23:30 on
        // it.
        shell.Start(activity).Fill("Od:", "2020-03-01").Fill("do:", "2020-03-31").Click("Filtruj");
        EXPECT_EQ(shell.Grid().Column("Nr wpisu"), QStringList{number});

        const QString text = QString::fromStdString(TextOf(PreviewOf([&] { shell.Click("Drukuj"); })));
        EXPECT_TRUE(text.contains(number) && text.contains("Nowak Piotr")) << qPrintable(text);
        // The number of each entry ends in /2020, so a single match shows that no other entry was
        // printed.
        EXPECT_EQ(text.count("/2020"), 1);
        shell.Click("Zamknij");
    }
}

} // namespace
