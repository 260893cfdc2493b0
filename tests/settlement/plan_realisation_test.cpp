/*
 * Checks the screen that sets a contract's plan against what was settled, and the services screen
 * opened from it. The fixture plans one product at two places, settles three positions there and
 * filters the plan by contract and month. The tests then read the upper grid, and the lower one
 * that follows its selected row. A derived fixture repeats the same preparation for a user who may
 * not see prices.
 */
#include "contract_u1.h"
#include "core/rights.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "support/screens/shell.h"

namespace {

/// January's plan of U1 at two places of realisation, with 6 and 3 units settled at the first and 5 at the second.
class PlanRealisation : public DemoTest {
protected:
    // With prices false, the loaded rights refuse only the plan's prices. They are loaded before
    // any screen is opened, so that the grids are built under them. With prices true the rights
    // are left as they are.
    explicit PlanRealisation(bool prices = true)
    {
        if (!prices)
            Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}},
                           {Right::ChangeWorkYear, {"Rok rozliczeniowy", true}},
                           {Right::ViewPlanRealisation, {"Realizacja planu", true}},
                           {Right::ViewPlanPrices, {"Ceny planu", false}}});
        // A plan row knows its place only by the code 001 or 002, and a position only by its cell.
        // The codes entered for 2010 join the two: P-KARD is 001 with 7 planned, P-KARD2 is 002
        // with 3.
        db::Execute(R"(
            INSERT INTO jos (idk_jos, nazwa) VALUES ('P-KARD', 'Poradnia kardiologiczna'), ('P-KARD2', 'Filia');
            INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok) VALUES ('P-KARD', '001', 2010), ('P-KARD2', '002', 2010);
            INSERT INTO ps_plan_miejsca (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, kod_nfz,
                                         komorka_liczba)
            VALUES (2010, 'U1', 'P1', '02.1100.001.02', 1, 1, '001', 7), (2010, 'U1', 'P1', '02.1100.001.02', 1, 1,
                    '002', 3))");
        for (const auto& [quantity, place, status] :
             {std::tuple{6.0, "P-KARD", "P"}, std::tuple{3.0, "P-KARD", "Z"}, std::tuple{5.0, "P-KARD2", "Z"}}) {
            const int position = contract.Add({.month = 1, .status = status, .quantity = quantity});
            // The cell is set afterwards, since it is not among the values passed when the
            // position is added.
            db::Execute("UPDATE ps_rozliczenia SET idk_jos = :0 WHERE id_rozliczenia = :1", place, position);
        }
        ExpectDialog([](FormDriver& dialog) { dialog.Fill("Rok rozliczeniowy", "2010").Click("OK"); });
        shell.Click("Rok rozliczeniowy");
        shell.Click("Realizacja planu umowy");
        shell.Fill("Umowa:", "U1").Fill("Miesiąc:", "Styczeń").Click("Filtruj");
    }

    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    ContractU1 contract;
    RunningShell shell{{TPF_RozlNFZ}};
};

// The test framework creates a fixture without arguments, so the flag has to be passed by a class
// of its own.
class PlanRealisationWithoutPrices : public PlanRealisation {
protected:
    PlanRealisationWithoutPrices() : PlanRealisation(false) {}
};

} // namespace

TEST_F(PlanRealisation, EachPlaceOfRealisationHasItsOwnRowAndSums)
{
    EXPECT_EQ(shell.ActivityId(), 1552);
    auto plan = shell.Grid();
    EXPECT_EQ(plan.Column("Kod komórki"), (QStringList{"001", "002"}));
    EXPECT_EQ(plan.Column("Liczba dla miejsca real."), (QStringList{"7", "3"}));
    // 6 and 3 were settled at P-KARD, which makes 9 for code 001, and 5 at P-KARD2 for code 002.
    EXPECT_EQ(plan.Column("Rozliczana liczba"), (QStringList{"9", "5"}));

    // A status group counts its statuses alone.
    shell.Fill("Status rozliczenia:", "Zatwierdzone (wszystkie)").Click("Filtruj");
    // The 6 in status P drops out of the first sum, leaving 3; both other positions are in status
    // Z.
    EXPECT_EQ(shell.Grid().Column("Rozliczana liczba"), (QStringList{"3", "5"}));

    // Below, the positions of the plan row under the cursor, of the chosen status and any place.
    shell.Grid().SelectRow(0);
    // The selected row is that of 001, yet the 5 settled at 002 is listed too.
    EXPECT_EQ(shell.Grid(1).Column("Krotność"), (QStringList{"3", "5"}));
}

TEST_F(PlanRealisation, TheServicesTakeOverTheFiltersOfThePlan)
{
    shell.Click("Przegląd świadczeń");
    EXPECT_EQ(shell.ActivityId(), 1553);
    // Contract and month were entered on the plan screen alone; nothing is filled in again here.
    EXPECT_EQ(shell.Grid().RowCount(), 2);
    shell.Grid().SelectRow(0);
    // One sum over both places, 6 + 3 + 5, until the tick splits it into a row for each place.
    EXPECT_EQ(shell.Grid(1).Column("Rozliczana liczba"), QStringList{"14"});
    shell.LowerForm().Tick("Podział wg miejsc realizacji");
    EXPECT_EQ(shell.Grid(1).Column("Miejsce realizacji"), (QStringList{"Filia", "Poradnia kardiologiczna"}));
}

TEST_F(PlanRealisationWithoutPrices, ShowsNoPriceOrValue)
{
    const QStringList plan = shell.Grid().Titles();
    // The quantity column has to be there, or a grid without columns would pass the two checks
    // that follow.
    EXPECT_TRUE(plan.contains("Rozliczana liczba"));
    EXPECT_FALSE(plan.contains("Rozliczana wartość"));
    EXPECT_FALSE(plan.contains("Cena"));
    shell.Grid().SelectRow(0);
    const QStringList positions = shell.Grid(1).Titles();
    EXPECT_TRUE(positions.contains("Krotność"));
    EXPECT_FALSE(positions.contains("Cena"));
    EXPECT_FALSE(positions.contains("Waga"));
}
