#include "../contract_u1.h"
#include "../u1_reports_list.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/forms/tools/product_unit_summary.h"
#include "settlement/package.h"
#include "support/paper/paper.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

namespace {

/// January of U1, opened from the reports list: two positions of weight 1 settled into the basic report, and two of
/// weight nought, one closed and one only confirmed.
class ProductUnitSummary : public DemoTest {
protected:
    ProductUnitSummary()
    {
        contract.Add({.month = 1, .markedInto = 1, .quantity = 6, .correction = 0});
        contract.Add({.month = 1, .markedInto = 1, .quantity = 3, .correction = 0});
        db::Execute("UPDATE ps_rozliczenia SET taryfa = 2 WHERE krotnosc = 3");
        for (const char* status : {"Z", "P"})
            db::Execute("UPDATE ps_rozliczenia SET waga_efekt = 0, kod_jedn = '5.01.00.0000122', status_potw = :1"
                        " WHERE id_rozliczenia = :0",
                        contract.Add({.month = 1, .quantity = 4}), status);
    }

    void Open(const QString& status, int reports)
    {
        for (int number = 0; number < reports; ++number)
            db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa, status_potw)"
                        " VALUES (2010, 'U1', 1, :0, 'Styczeń', :1)",
                        number, status);
        ShowU1JanuaryReports(shell);
        shell.Click("Zbiorcze zestawienie produktów jednostkowych");
    }

    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    ContractU1 contract;
    RunningShell shell{{TPF_RozlNFZ}};
};

} // namespace

TEST_F(ProductUnitSummary, AClosedReportSumsItsUnitsWithTheirTariffsAndPrintsThem)
{
    Open("Z", 1);
    EXPECT_EQ(shell.ActivityId(), 1548);
    EXPECT_TRUE(shell.Shows("[U1 Miesiąc: 1]"));
    // The month's one report is chosen for good, and a closed one prints its confirmed closed positions.
    EXPECT_EQ(shell.Read("Korekta:"), "Sprawozdanie");
    EXPECT_FALSE(shell.IsEditable("Korekta:"));
    for (const char* box : {"zamkn. sprawozdań/korekt", "poprawnie potwierdz. pozycji"}) {
        EXPECT_TRUE(shell.IsTicked(box)) << box;
        EXPECT_FALSE(shell.IsEditable(box)) << box;
    }
    auto grid = shell.Grid();
    // 6 without a tariff count 6 points, 3 with tariff 2 count 6; of weight nought only the closed one is listed.
    EXPECT_EQ(grid.Column("Kod świadczenia"), (QStringList{"5.01.00.0000121", "5.01.00.0000122"}));
    EXPECT_EQ(grid.Column("Krotność"), (QStringList{"9,00", "4,00"}));
    EXPECT_EQ(grid.Column("Łączna liczba punktów"), (QStringList{"12,0000", "0,0000"}));
    EXPECT_EQ(grid.Column("Lp"), (QStringList{"1", "2"}));

    const report::Printout printout = PreviewOf([&] { shell.Click("Podgląd wydruku"); });
    EXPECT_THAT(TextOf(printout), testing::HasSubstr("RAZEM 13,00 12,0000"));
    // The statement travels to the printout with parameters, not with the contract written into it.
    const TStructuredData selection = shell.MainForm<TfROZLZbiorczeZestawienieProdJedn>().GetSelectionData();
    const TStructuredData* record = selection.FindField("PS_ROZL_ZBIOR_ZEST_PROD_JEDN");
    ASSERT_NE(record, nullptr);
    const QString statement = TRozlRapFun::GetParamStr(*record, "SELECT_MAIN");
    EXPECT_THAT(statement.toStdString(), testing::HasSubstr(":umowa_nr"));
    EXPECT_THAT(statement.toStdString(), testing::Not(testing::HasSubstr("'U1'")));
}

TEST_F(ProductUnitSummary, CorrectionsAreListedAndTheCollectiveReportLeavesTheBoxesToTheUser)
{
    Open("N", 3);
    // The list shows the month's latest correction.
    EXPECT_EQ(shell.Read("Korekta:"), "Korekta nr  2");
    EXPECT_TRUE(shell.IsEditable("Korekta:"));
    shell.Fill("Korekta:", "Korekta nr  1");
    EXPECT_FALSE(shell.IsTicked("zamkn. sprawozdań/korekt"));
    EXPECT_FALSE(shell.IsEditable("zamkn. sprawozdań/korekt")) << "a single report has its own state";

    shell.Fill("Korekta:", "Sprawozdanie zbiorcze");
    EXPECT_TRUE(shell.IsEditable("zamkn. sprawozdań/korekt"));
    shell.Tick("zamkn. sprawozdań/korekt");
    EXPECT_TRUE(shell.IsTicked("poprawnie potwierdz. pozycji"));
    EXPECT_FALSE(shell.IsEditable("poprawnie potwierdz. pozycji"));
    shell.Click("Filtruj");
    // Every report of the month counts, and a position of weight nought once it is closed.
    EXPECT_EQ(shell.Grid().Column("Krotność"), (QStringList{"9,00", "4,00"}));

    shell.Click("Wyczyść");
    EXPECT_EQ(shell.Read("Korekta:"), "Korekta nr  2") << "the report chosen in the list";
    EXPECT_FALSE(shell.IsEditable("zamkn. sprawozdań/korekt"));
}

TEST_F(ProductUnitSummary, ANewModelContractSumsTheVersionsOfItsPositions)
{
    // The archive holds one version alone, of the position of 6.
    db::Execute("UPDATE ps_umowy SET model_rozl = 1 WHERE umowa_nr = 'U1';"
                " INSERT INTO ps_rozliczenia_arch SELECT * FROM ps_rozliczenia WHERE krotnosc = 6");
    Open("Z", 1);
    EXPECT_EQ(shell.Grid().Column("Krotność"), QStringList{"6,00"});
    EXPECT_EQ(shell.Grid().Column("Łączna liczba punktów"), QStringList{"6,0000"});
}
