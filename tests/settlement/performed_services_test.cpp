/*
 * Checks the report of performed services through its screen, comparing the listed rows with the
 * text of the printouts. The fixture adds three January positions, chooses the year 2010 and opens
 * the report with its month filled in. Each test then changes data or filters and presses F5,
 * which runs the query, before it reads the grid or prints. The quantities 6, 3 and 5 differ, so
 * the quantity column alone tells which positions are listed and in what order.
 */
#include "contract_u1.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "support/paper/paper.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

/// January of U1: two confirmed positions worth 60 and 30, an exported one worth 50, in the report of 2010.
class PerformedServices : public DemoTest {
protected:
    // The positions are added before the screen opens, and the dialog's answer is registered
    // before the click that brings the dialog up. No query is run here, so every test has to press
    // F5 itself.
    PerformedServices()
    {
        first = contract.Add({.month = 1, .markedInto = 1, .quantity = 6, .correction = 0});
        contract.Add({.month = 1, .markedInto = 1, .quantity = 3, .correction = 0});
        exported = contract.Add({.month = 1, .status = "Z", .quantity = 5});
        ExpectDialog([](FormDriver& dialog) { dialog.Fill("Rok rozliczeniowy", "2010").Click("OK"); });
        shell.Click("Rok rozliczeniowy");
        shell.Click("Raport wykonanych świadczeń");
        shell.Fill("Rok:", "2010").Fill("Miesiąc realizacji:", "Styczeń");
    }

    QStringList Listed() { return shell.Grid().Column("Krotność"); }
    // The click runs inside PreviewOf, which catches the preview it opens; the result is the text
    // of that preview.
    std::string Printed(const QString& callable)
    {
        return TextOf(PreviewOf([&] { shell.Click(callable); }));
    }

    // The clock stands in June 2011, so the report's year, 2010, is not the current one and has to
    // be chosen in the dialog.
    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    ContractU1 contract;
    RunningShell shell{{TPF_RozlNFZ}};
    int first = 0, exported = 0;
};

} // namespace

TEST_F(PerformedServices, ListsTheMonthAndPrintsItsTotals)
{
    shell.Press("F5");
    EXPECT_EQ(Listed(), (QStringList{"6", "3", "5"}));
    const std::string detail = Printed("Podgląd wydruku");
    EXPECT_THAT(detail, HasSubstr("p741"));
    EXPECT_THAT(detail, HasSubstr("Raport z wykonanych świadczeń"));
    EXPECT_THAT(detail, HasSubstr("80010112345 Kowalczyk Anna"));
    // 6 + 3 + 5 gives 14 units, and 60 + 30 + 50 gives 140. With a single product and a single
    // contract, the product, contract and report totals are all the same.
    EXPECT_THAT(detail, HasSubstr("Razem 02.1100.001.02 - 1 14,0000 140,0000"));
    EXPECT_THAT(detail, HasSubstr("Razem U1 14,0000 140,0000 Razem raport: 14,0000 140,0000 Strona"));

    // The summary has the totals without the positions.
    const std::string summary = Printed("Podgląd zestawienia");
    EXPECT_THAT(summary, Not(HasSubstr("Kowalczyk")));
    EXPECT_THAT(summary, HasSubstr("Razem raport: 14,0000 140,0000"));
}

TEST_F(PerformedServices, AStatusThatIsAMultipleOfTenStandsForItsGroup)
{
    const struct {
        const char* status;
        QStringList listed;
    } cases[] = {{"", {"6", "3", "5"}}, {"30", {"6", "3"}}, {"32", {"6", "3"}}, {"31", {}}, {"40", {"5"}}};
    for (const auto& kind : cases) {
        // The field takes the status by its displayed name, so the name is looked up from the code
        // first.
        shell.Fill("Status:", db::Scalar<QString>("SELECT nazwa FROM wart_kodowa WHERE slownik = 'PS_STATUS_POZ_ROZL'"
                                                  " AND kod = :0",
                                                  kind.status));
        shell.Press("F5");
        EXPECT_EQ(Listed(), kind.listed) << kind.status;
    }
}

TEST_F(PerformedServices, TypedNumbersAreMatchedAsTextsAndReachThePrintout)
{
    // Only the position of 6 is tied to a decision, so it is the only row the filter may leave.
    const int patient = db::Scalar<int>("SELECT max(id_pac) FROM pacjent WHERE pesel = '80010112345'");
    const int decision =
        db::Scalar<int>("INSERT INTO decyzja (id_pac, numer) VALUES (:0, 'XAB/1') RETURNING id_dec", patient);
    db::Execute("UPDATE ps_rozliczenia SET id_dec = :0 WHERE id_rozliczenia = :1", decision, first);
    // The typed "ab" finds XAB/1: case does not matter and the text may stand anywhere in the
    // number. The printout shows it in capitals.
    shell.Fill("Na podstawie decyzji wójta/burmistrza:", "Tak").Fill("NR_DECYZJI", "ab").Press("F5");
    EXPECT_EQ(Listed(), QStringList{"6"});
    EXPECT_THAT(Printed("Podgląd wydruku"), HasSubstr("Na podstawie decyzji wójta/burmistrza: Tak, nr AB"));

    // A quote or a percent sign is a character to look for, nothing more.
    shell.Fill("NR_DECYZJI", "'%").Press("F5");
    EXPECT_TRUE(Listed().isEmpty());
    // An empty result still prints, with totals of zero.
    EXPECT_THAT(Printed("Podgląd wydruku"), HasSubstr("Razem raport: 0,0000 0,0000"));
}

TEST_F(PerformedServices, DeletedPositionsOnlyWithTheCorrections)
{
    // The exported position is only marked as deleted; its row stays in the table, which is why
    // the tick can bring it back.
    db::Execute("UPDATE ps_rozliczenia SET czy_usuniete = '1' WHERE id_rozliczenia = :0", exported);
    shell.Press("F5");
    EXPECT_EQ(Listed(), (QStringList{"6", "3"}));
    shell.Tick("Pokaż korekty").Press("F5");
    EXPECT_EQ(Listed(), (QStringList{"6", "3", "5"}));
}

TEST_F(PerformedServices, ThePeriodBoundsTheDayAPositionEnds)
{
    // From 30 December to 2 January lies in a period from 1 January; one that ends on 31 December does not.
    db::Execute("UPDATE ps_rozliczenia SET data_od = '2009-12-30', data_do = '2010-01-02' WHERE id_rozliczenia = :0",
                first);
    db::Execute("UPDATE ps_rozliczenia SET data_od = '2009-12-20', data_do = '2009-12-31' WHERE id_rozliczenia = :0",
                exported);
    shell.Fill("DATA_OD", "2010-01-01").Fill("DATA_DO", "2010-01-04").Press("F5");
    // The first position ends on 2 January and stays although it began before the period. The
    // position of 3 keeps the dates it was created with and falls out too.
    EXPECT_EQ(Listed(), QStringList{"6"});
    EXPECT_THAT(Printed("Podgląd wydruku"), HasSubstr("Wykonane w okresie: od 2010-01-01 do 2010-01-04"));
}

TEST_F(PerformedServices, GroupedByTheStaffWhoPerformedThem)
{
    // The exported position on a visit that another user led, who sorts first.
    const auto users = db::Column<int>("SELECT kod FROM dbap_uzytkownicy ORDER BY kod LIMIT 2");
    // An assertion that stops the test, because users[1] is read right after it.
    ASSERT_EQ(users.size(), 2u);
    db::Execute("UPDATE opieka SET id_lek_prow = :0 WHERE id_opi = :1", users[1], contract.visit);
    // A second visit copied from the first, with the same patient and start date, so that the two
    // differ in the leading user alone.
    const int other = db::Scalar<int>("INSERT INTO opieka (id_pac, dt_od, id_lek_prow) SELECT id_pac, dt_od, :0"
                                      " FROM opieka WHERE id_opi = :1 RETURNING id_opi",
                                      users[0], contract.visit);
    db::Execute("UPDATE ps_rozliczenia SET id_opi = :0 WHERE id_rozliczenia = :1", other, exported);
    shell.Tick("Grupuj").Press("F5");
    // The position of 5 was added last but now comes first, because its user has the lower code.
    EXPECT_EQ(Listed(), (QStringList{"5", "6", "3"}));
    const std::string printed = Printed("Podgląd wydruku");
    // The contract total starts again for each person, 5 and 50 for one, 9 and 90 for the other,
    // while the report total still covers both.
    EXPECT_THAT(printed, HasSubstr("5,0000 50,0000 Razem U1 5,0000 50,0000"));
    EXPECT_THAT(printed, HasSubstr("9,0000 90,0000 Razem U1 9,0000 90,0000"));
    EXPECT_THAT(printed, HasSubstr("Razem raport: 14,0000 140,0000"));
}
