/*
 * Opens the financial report of a closed month on screen and compares its grids, ticks and
 * printouts with the figures that the inserted positions must give. The constructor writes the
 * positions and the report, then walks to the screen, so each test starts with it open. Previews
 * are captured from the click that makes them and read as text.
 */
#include "contract_u1.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "support/paper/paper.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"
#include "u1_reports_list.h"

#include <gmock/gmock.h>

namespace {

/// The closed January report of U1 with two confirmed positions worth 60 and 30, opened from the reports list.
class FinancialReportScreen : public DemoTest {
protected:
    FinancialReportScreen()
    {
        contract.Add({.month = 1, .markedInto = 1, .quantity = 6, .correction = 0});
        contract.Add({.month = 1, .markedInto = 1, .quantity = 3, .correction = 0});
        // Number 0 matches the correction 0 given to both positions above, which is what ties them
        // to this report.
        db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa, status_potw)"
                    " VALUES (2010, 'U1', 1, 0, 'Styczeń', 'Z')");
        ShowU1JanuaryReports(shell);
        shell.Click("Sprawozdanie finansowe");
    }

    // The clock and the contract come before the shell, as members are built in order and the
    // shell has to start on the fixed date.
    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    ContractU1 contract;
    RunningShell shell{{TPF_RozlNFZ}};
};

} // namespace

TEST_F(FinancialReportScreen, ShowsThePlanAgainstTheMonthAndPrintsIt)
{
    EXPECT_EQ(shell.ActivityId(), 1556);
    EXPECT_TRUE(shell.Shows("Umowa: U1 Miesiąc: 1 Okres rozliczenowy: styczeń - grudzień"));
    auto plan = shell.Grid();
    // Twelve months of 10 units make 120; below, 6 + 3 units at 10,00 make 90. The cumulative
    // figures equal the month's, since January is the first month of the contract.
    EXPECT_EQ(plan.Cell("Liczba produktów w okresie obowiązywania umowy"), "120,00");
    EXPECT_EQ(plan.Cell("Liczba do rozliczenia w danym miesiącu"), "9,00");
    EXPECT_EQ(plan.Cell("Wartość do rozliczenia w danym miesiącu"), "90,0000");
    EXPECT_EQ(plan.Cell("Liczba zrealizowana narastająco od początku obowiązywania umowy"), "9,00");
    EXPECT_EQ(plan.Cell("Wartość zrealizowana narastająco od początku obowiązywania umowy"), "90,0000");
    // A closed report counts its closed positions alone, confirmed ones.
    EXPECT_TRUE(shell.IsTicked("zamkn. sprawozdań/korekt"));
    EXPECT_FALSE(shell.IsEditable("zamkn. sprawozdań/korekt"));
    EXPECT_TRUE(shell.IsTicked("pozycji potwierdzonych"));
    EXPECT_FALSE(shell.IsEditable("Korekta:")) << "the month has one report";

    // The month split by service month, below.
    EXPECT_EQ(shell.Grid(1).Column("Miesiąc sprawozdawczy"), QStringList{"styczeń"});
    EXPECT_EQ(shell.Grid(1).Cell("Wartość do rozliczenia w danym miesiącu"), "90,0000");

    const report::Printout printout = PreviewOf([&] { shell.Click("Podgląd wydruku"); });
    EXPECT_THAT(TextOf(printout), testing::HasSubstr("RAZEM 120,00 1 200,0000 9,00 90,0000"));
}

TEST_F(FinancialReportScreen, TheInsuredTakeSevenColumnsWithoutTheContractedOnes)
{
    shell.Fill("Sprawozdanie", "Ubezpieczonych");
    EXPECT_TRUE(shell.Shows("Pacjenci ubezpieczeni"));
    EXPECT_TRUE(shell.IsTicked("7 kolumn"));
    EXPECT_FALSE(shell.Grid().Titles().contains("Liczba produktów w okresie obowiązywania umowy"));
    // No position has the insurance basis of the insured.
    EXPECT_EQ(shell.Grid().Cell("Wartość do rozliczenia w danym miesiącu"), "");
    EXPECT_THAT(TextOf(PreviewOf([&] { shell.Click("Podgląd wydruku"); })), testing::HasSubstr("p513"));

    // The kind is still the insured: the choice of eleven columns alone changes the printout from
    // p513 to p501.
    shell.Click("11 kolumn");
    EXPECT_TRUE(shell.Grid().Titles().contains("Liczba produktów w okresie obowiązywania umowy"));
    EXPECT_THAT(TextOf(PreviewOf([&] { shell.Click("Podgląd wydruku"); })), testing::HasSubstr("p501"));

    // The move to this kind ends on eleven columns, unlike the move to the insured, which came
    // with seven.
    shell.Fill("Sprawozdanie", "Z tytułu OC");
    EXPECT_TRUE(shell.IsTicked("11 kolumn"));
}
