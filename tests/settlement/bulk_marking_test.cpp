#include "contract_u1.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "support/screens/shell.h"

namespace {

class BulkMarking : public DemoTest {
protected:
    /// The January report of U1, and the list of its plan positions below it.
    void OpenJanuary()
    {
        ExpectDialog([](FormDriver& dialog) { dialog.Fill("Rok rozliczeniowy", "2010").Click("OK"); });
        shell.Click("Rok rozliczeniowy");
        shell.Click("Sprawozdania");
        shell.Fill("Numer umowy:", "U1").Fill("Miesiąc rozliczeniowy:", "Styczeń").Click("Filtruj");
        ExpectMessage("Czy na pewno wygenerować nowe sprawozdanie?", Answer::Yes);
        ExpectMessage("Nowe sprawozdanie zostało wygenerowane.");
        shell.Click("Nowe");
        shell.Click("Oznacz pozycje");
    }

    int Exported(double value) const { return contract.Add({.month = 1, .status = "Z", .quantity = value / 10}); }

    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    ContractU1 contract;
    RunningShell shell{{TPF_RozlNFZ}};
};

} // namespace

TEST_F(BulkMarking, MarksTheMonthAndShowsWhatEachPlanPositionRealised)
{
    const int lifeSaving = Exported(60);
    const int middle = Exported(50);
    Exported(30);
    db::Execute("UPDATE ps_rozliczenia SET czy_rat_zycie = 'T' WHERE id_rozliczenia = :0", lifeSaving);
    OpenJanuary();
    EXPECT_EQ(shell.ActivityId(), 1566);
    auto plan = shell.Grid(1);
    EXPECT_EQ(plan.Column("Kod produktu"), QStringList{"02.1100.001.02"});
    EXPECT_EQ(plan.Cell("Limit wartościowo Narastająco"), "100");
    EXPECT_EQ(plan.Cell("Limit ilościowo W okres. obowiązyw."), "120");
    EXPECT_EQ(plan.Cell("Realizacja wartościowo Miesięcznie"), "");
    EXPECT_FALSE(shell.CanClick("Przerwij"));

    shell.Click("Oznacz zbiorczo");
    EXPECT_EQ(shell.Grid(1).Cell("Realizacja wartościowo Miesięcznie"), "90");
    EXPECT_EQ(shell.Grid(1).Cell("Realizacja ilościowo Narastająco"), "9");
    EXPECT_EQ(shell.Grid(1).Cell("Wykorzystanie procentowo Miesięcznie"), "") << "only a computation gives them";
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE status_rozl = '1' AND miesiac_rozl = 1"), 2);
    EXPECT_EQ(db::Scalar<QString>("SELECT status_rozl FROM ps_rozliczenia WHERE id_rozliczenia = :0", middle), "0");

    shell.Click("Realizacja");
    EXPECT_EQ(shell.Grid(1).Cell("Wykorzystanie procentowo Miesięcznie"), "90 %");
    EXPECT_EQ(shell.Grid(1).Cell("Wykorzystanie procentowo W okres. obowiązyw."), "7,5 %");
}
