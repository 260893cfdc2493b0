// The payer's bill lines for declarations, through the main window.
#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "declarations/forms/bills/declaration_bills.h"
#include "declarations/package.h"
#include "patients/package.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "support/messages.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/screens/shell.h"

#include <QDate>

namespace {

/// The payer's bill dialog belongs to the settlement; here it only notes the month and version it was asked for.
QString billAskedFor;

// Passed to the shell like a package, it registers activity 1596 under the number that the new
// bill button starts. Opening it writes contract, month and version with spaces between, for
// example "07/POZ 3 0" for March.
void PayerBillDialog(Program& program)
{
    program.Add(Activities{{.id = 1596, .opens = {[](TBryRunningActivity& activity) {
                                            billAskedFor = activity.Selected("PARAMS/UMOWA_NR").AsString() + " " +
                                                           activity.Selected("PARAMS/MIESIAC").AsString() + " " +
                                                           activity.Selected("PARAMS/WERSJA").AsString();
                                        }}}});
}

class DeclarationBills : public DemoTest {
protected:
    DeclarationBills()
    {
        // The lines are dated by the work year and today's month, so the month expected in the
        // bill request has to come from the same clock.
        const int year = AppCtxGeneral().GetWorkYear();
        const int month = Today().month();
        line_ = db::Scalar<int>(R"sql(
            INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, wersja, prod_kontr, wyroznik, prod_jedn, lb_dekl)
            VALUES (:0, '07/POZ', :1, 0, '01.0010.094.01', 0, '5.01.00.0000001', 120),
                   (:0, '07/POZ', :1, 0, '01.0010.094.01', 0, '5.01.00.0000002', 30)
            RETURNING lid_pozycji)sql",
                                year, month);
        // The line marked wlasne = 'T' has the count 99, which would show up at once in the grid
        // or turn the report's total of 150 into 249.
        db::Execute(R"sql(
            INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, wersja, prod_kontr, wyroznik, prod_jedn, lb_dekl,
                                           wlasne)
            VALUES (:0, '07/POZ', :1, 0, '01.0010.094.01', 0, '5.01.00.0000003', 99, 'T');
            )sql",
                    year, month);
        // Only the first product gets a statistics row, copied with its count from the bill line,
        // so the lower grid has exactly one category to show for row 0.
        db::Execute(R"sql(
            INSERT INTO poz_rach_stat_dekl (lid_pozycji, kryterium, kategoria, lb_dekl)
            SELECT lid_pozycji, 'W', 'Wiek 0-6', lb_dekl FROM poz_rachunek_dekl WHERE prod_jedn = '5.01.00.0000001')sql");
        // With this setting at 0 a click on a report goes straight to the fake printers, where the
        // tests read it through Last().
        WriteSetting("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", 'X', "0");
        shell.Click("Rachunki z deklaracjami POZ");
    }

    int line_ = 0;
    // Declared before the shell, the printers are in place when it starts and are destroyed after
    // it. Keep this order.
    FakePrinters printers;
    RunningShell shell{{TPF_Pacjent, TPF_Dekl, PayerBillDialog}};
};

TEST_F(DeclarationBills, ListsThePayersLinesAndPrintsTheirReportsAndTheCollectiveBill)
{
    ASSERT_EQ(shell.Grid().Column("Liczba deklaracji"), QStringList({"120", "30"}))
        << "the clinic's own line is not shown";
    shell.Grid().SelectRow(0);
    EXPECT_EQ(shell.Grid(1).Column("Kategoria"), QStringList({"Wiek 0-6"}));

    shell.Click("Raport populacyjny - p305");
    const std::string text = TextOf(printers.Last());
    EXPECT_NE(text.find("120 - 5.01.00.0000001"), std::string::npos) << text;
    EXPECT_NE(text.find("30 - 5.01.00.0000002"), std::string::npos) << text;
    // The total is 120 + 30 over the payer's two lines.
    EXPECT_NE(text.find("Liczba osób zadeklarowanych w miesiącu: 150"), std::string::npos) << text;

    // Last() now returns this newer printout, which is why the report's text was read before the
    // click.
    shell.Click("Rachunek zbiorczy");
    const std::string bill = TextOf(printers.Last());
    EXPECT_NE(bill.find("Rachunek zbiorczy za miesiąc"), std::string::npos) << bill;
    EXPECT_NE(bill.find("do umowy nr 07/POZ"), std::string::npos) << bill;
}

TEST_F(DeclarationBills, ANewBillNeedsTheLinesVersionAndLinesNotBilledYet)
{
    EXPECT_FALSE(shell.CanClick("Nowy rachunek")) << "no contract and version chosen";
    auto& bills = shell.MainForm<TfDEKLRachunkiDeklPOZ>();
    // The contract is set through the form's filter and the version through the field on screen;
    // the button needs both, and a selected line.
    bills.Filter("umowa_nr__EQ") = "07/POZ";
    bills.ApplyFilter();
    shell.Fill("Wersja:", "0").Click("Filtruj");
    shell.Grid().SelectRow(0);
    ASSERT_TRUE(shell.CanClick("Nowy rachunek"));

    // Without a bill of the month yet, the payer's bill dialog opens at once.
    shell.Click("Nowy rachunek");
    EXPECT_EQ(billAskedFor, "07/POZ " + QString::number(Today().month()) + " 0");

    // The month's bill was corrected twice, and every line of the version went to it.
    const int bill = db::Scalar<int>("INSERT INTO ps_rachunek (nr_rachunku) VALUES ('R/1') RETURNING id_rachunku");
    // Each correction points to the bill just before it, so R/1/K2 refers to R/1/K1 and not to
    // R/1. The newest bill is reached only by following the chain through two steps.
    const int first = db::Scalar<int>("INSERT INTO ps_rachunek (nr_rachunku, id_rachunku_kor) VALUES ('R/1/K1', :0) "
                                      "RETURNING id_rachunku",
                                      bill);
    const int second = db::Scalar<int>("INSERT INTO ps_rachunek (nr_rachunku, id_rachunku_kor) VALUES ('R/1/K2', :0) "
                                       "RETURNING id_rachunku",
                                       first);
    // The lines keep the id of the original bill, not of a correction, and no line is left
    // unbilled.
    db::Execute("UPDATE poz_rachunek_dekl SET id_rachunku = :0", bill);
    // The message appears during the click, so it has to be announced beforehand.
    ExpectMessage("Do aktualnych danych został już wygenerowany rachunek!");
    shell.Click("Nowy rachunek");
    // The dialog is started with the id of the last correction, although the lines themselves name
    // the first bill.
    EXPECT_EQ(bills.RetrieveAFData(TBryAFDataKind::StartedActivity, 1596).ValueAt("PARAMS/ID_RACHUNKU").AsInt(),
              second);
}

} // namespace
