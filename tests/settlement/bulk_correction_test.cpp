/*
 * Drives the bulk correction window through the shell and checks which positions its filters list.
 * Positions are inserted with a price of their own, then plan, package or schema data is changed
 * under them, so a listed row means that the filter has found the difference. F5 is pressed after
 * each change to have the grid read anew.
 */
#include "contract_u1.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "support/screens/shell.h"

namespace {

/// January of U1: two confirmed positions of 6 and 3 units, an open one of 5, after the plan price rose to 12,00.
class BulkCorrection : public DemoTest {
protected:
    BulkCorrection()
    {
        contract.Add({.month = 1, .markedInto = 1, .quantity = 6, .correction = 0});
        contract.Add({.month = 1, .markedInto = 1, .quantity = 3, .correction = 0});
        open = contract.Add({.month = 1, .status = "N", .quantity = 5});
        // Add writes 10 as the price of the position itself, so raising the plan afterwards leaves
        // all three positions 2,00 behind their contract.
        db::Execute("UPDATE ps_plan_umow SET umowa_cena = 12 WHERE umowa_nr = 'U1'");
        // The dialog comes up during the click that opens it, so its answer has to be registered
        // first.
        ExpectDialog([](FormDriver& dialog) { dialog.Fill("Rok rozliczeniowy", "2010").Click("OK"); });
        shell.Click("Rok rozliczeniowy");
        shell.Click("Korekta pozycji zbiorczo");
        shell.Fill("Rok:", "2010").Fill("Umowa:", "U1");
    }

    QStringList Listed() { return shell.Grid().Column("Krotność"); }

    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    ContractU1 contract;
    RunningShell shell{{TPF_RozlNFZ}};
    int open = 0;
};

} // namespace

TEST_F(BulkCorrection, ListsThePositionsWhosePriceDiffersFromTheContract)
{
    EXPECT_FALSE(shell.CanClick("Skoryguj pozycje rozliczeniowe")) << "nothing is listed before Pokaż";
    shell.Fill("Różnice:", "tylko pozycje różniące się ceną").Press("F5");
    auto list = shell.Grid();
    EXPECT_EQ(list.Column("Krotność"), (QStringList{"6", "3"}));
    EXPECT_EQ(list.Column("Cena"), (QStringList{"10", "10"}));
    EXPECT_EQ(list.Column("Umowa cena"), (QStringList{"12", "12"}));
    EXPECT_EQ(list.Column("Status potw."), (QStringList{"P", "P"}));

    // The open one is there to be recalculated; the month schema alone is no difference.
    shell.Fill("Warunki:", "pozycje otwarte do przeliczenia").Press("F5");
    EXPECT_EQ(Listed(), QStringList{"5"});
    // With plan and positions both at 10 the price difference is gone, which leaves the month
    // schema as the one difference of the open position.
    db::Execute("UPDATE ps_plan_umow SET umowa_cena = 10");
    db::Execute("UPDATE ps_rozliczenia SET miesiac_schemat = 'X' WHERE id_rozliczenia = :0", open);
    shell.Fill("Różnice:", "").Press("F5");
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_FALSE(shell.CanClick("Dane rozliczenia"));
    shell.Fill("Różnice:", "tylko pozycje różniące się schematem miesiąca").Press("F5");
    EXPECT_EQ(Listed(), QStringList{"5"});
}

TEST_F(BulkCorrection, APositionLeftOutOfItsPackageCountsAsRemovedByAnAnnex)
{
    db::Execute("UPDATE ps_plan_umow SET umowa_cena = 10");
    // All three positions use this unit of package 15, so dropping it lists the closed 6 and 3 and
    // the open 5 alike.
    db::Execute("DELETE FROM ps_pakiety_pozycje WHERE id_pakietu = 15 AND kod_jedn = '5.01.00.0000121'");
    shell.Fill("Warunki:", "pozycje zamknięte do skorygowania oraz otwarte do przeliczenia")
        .Fill("Różnice:", "tylko pozycje usunięte aneksem wstecznym")
        .Press("F5");
    EXPECT_EQ(Listed(), (QStringList{"6", "3", "5"}));
}
