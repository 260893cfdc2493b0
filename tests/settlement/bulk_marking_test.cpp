/*
 * Checks marking a month's exported positions against the plan limits of contract U1 and closing
 * the marked report, both in the window and in the tables behind it. Positions are inserted first,
 * a new January report is opened from the list, and then the buttons mark, compute or close. Two
 * tests disturb the connection in the middle of the work, to see that the user is told what is
 * known to be saved and that repeating the action ends in the right state.
 */
#include "contract_u1.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/lost_reply.h"
#include "support/messages.h"
#include "support/screens/shell.h"
#include "u1_reports_list.h"

#include <QPlainTextEdit>

namespace {

class BulkMarking : public DemoTest {
protected:
    /// The new January report of U1 in the reports list.
    void OpenJanuary()
    {
        ShowU1JanuaryReports(shell);
        ExpectMessage("Czy na pewno wygenerować nowe sprawozdanie?", Answer::Yes);
        ExpectMessage("Nowe sprawozdanie zostało wygenerowane.");
        shell.Click("Nowe");
    }

    // Price is 10 and weight 1, so a value of 60 becomes 6 units. The row starts unmarked, ready
    // for the marking to pick it.
    int Exported(double value) const { return contract.Add({.month = 1, .status = "Z", .quantity = value / 10}); }

    // Members are built in this order: the clock stands still and the contract's rows exist by the
    // time the shell is started.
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
    shell.Click("Oznacz pozycje");
    EXPECT_EQ(shell.ActivityId(), 1566);
    auto plan = shell.Grid(1);
    EXPECT_EQ(plan.Column("Kod produktu"), QStringList{"02.1100.001.02"});
    // January's 10 units at 10,00 make the limit of 100; the whole period has 12 times 10 units.
    EXPECT_EQ(plan.Cell("Limit wartościowo Narastająco"), "100");
    EXPECT_EQ(plan.Cell("Limit ilościowo W okres. obowiązyw."), "120");
    EXPECT_EQ(plan.Cell("Realizacja wartościowo Miesięcznie"), "");
    EXPECT_FALSE(shell.CanClick("Przerwij"));

    shell.Click("Oznacz zbiorczo");
    // 60 and 30 fit into the 100 together, while 60 and 50 would come to 110. The 50 therefore
    // stays unmarked, and the 9 units are 6 + 3.
    EXPECT_EQ(shell.Grid(1).Cell("Realizacja wartościowo Miesięcznie"), "90");
    EXPECT_EQ(shell.Grid(1).Cell("Realizacja ilościowo Narastająco"), "9");
    EXPECT_EQ(shell.Grid(1).Cell("Wykorzystanie procentowo Miesięcznie"), "") << "only a computation gives them";
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE status_rozl = '1' AND miesiac_rozl = 1"), 2);
    EXPECT_EQ(db::Scalar<QString>("SELECT status_rozl FROM ps_rozliczenia WHERE id_rozliczenia = :0", middle), "0");

    shell.Click("Realizacja");
    // 90 of January's 100 is 90 %, and 90 of the year's 1200 is 7,5 %.
    EXPECT_EQ(shell.Grid(1).Cell("Wykorzystanie procentowo Miesięcznie"), "90 %");
    EXPECT_EQ(shell.Grid(1).Cell("Wykorzystanie procentowo W okres. obowiązyw."), "7,5 %");

    // A plan position that another desk removed meanwhile has nothing to compute.
    db::Execute("DELETE FROM ps_plan_umow WHERE umowa_nr = 'U1' AND miesiac = 1");
    ExpectMessage("Nie odnaleziono sprawozdania dla kodu: P1");
    shell.Click("Realizacja");
    EXPECT_TRUE(shell.CanClick("Realizacja"));
}

TEST_F(BulkMarking, ClosingTheMarkedMonthLogsHowManyPositionsItHolds)
{
    const int first = Exported(60);
    const int second = Exported(30);
    // Marked into the same month but under U2, so a closing that chose its positions by month
    // alone would catch it.
    const int other = contract.Add({.month = 1, .status = "Z", .markedInto = 1, .contract = "U2"});
    // Puts both positions straight into the marked and confirmed state, without the marking
    // window. Their nr_korekty stays null until the closing stamps it.
    db::Execute("UPDATE ps_rozliczenia SET status_rozl = '1', miesiac_rozl = 1, rok_rozl = 2010, status_potw = 'P' "
                "WHERE id_rozliczenia IN (:0, :1)",
                first, second);
    contract.Add({.month = 1, .status = "B", .quantity = 2.5});
    OpenJanuary();

    ExpectDialog([](FormDriver& dialog) {
        EXPECT_TRUE(dialog.Shows("9 pkt."));
        EXPECT_TRUE(dialog.Shows("2,5 pkt."));
        EXPECT_TRUE(dialog.Shows("0 pkt."));
        // Answering No leaves the report as it was and the window ready.
        ExpectMessage("Czy na pewno chcesz zamknąć sprawozdanie?\n\rZamknięcie sprawozdania jest operacją "
                      "nieodwracalną. Po zamknięciu sprawozdania,\n\rwszelkie zmiany będą wykonywane w trybie korekt "
                      "do sprawozdania",
                      Answer::No);
        dialog.Click("Zamknij sprawozdanie");
        const auto log = [&] { return dialog.Widget().findChild<QPlainTextEdit*>()->toPlainText(); };
        EXPECT_EQ(log(), "Operacja zamykania sprawozdania została przerwana przez użytkownika.");
        ExpectMessage("Czy na pewno chcesz zamknąć sprawozdanie?\n\rZamknięcie sprawozdania jest operacją "
                      "nieodwracalną. Po zamknięciu sprawozdania,\n\rwszelkie zmiany będą wykonywane w trybie korekt "
                      "do sprawozdania",
                      Answer::Yes);
        dialog.Click("Zamknij sprawozdanie");
        // The whole log is compared, so this also shows that the second attempt replaced the text
        // of the interrupted one. The 2 counts U1's marked rows, without the B row or the one of
        // U2.
        EXPECT_EQ(log(), "Sprawozdanie zostało poprawnie zamknięte.\nLiczba pozycji na sprawozdaniu: 2\n"
                         "PROSZĘ NIEZWŁOCZNIE WYKONAĆ KOPIĘ ZAPASOWĄ.");
        EXPECT_FALSE(dialog.CanClick("Zamknij sprawozdanie"));
        dialog.CloseWindow();
    });
    shell.Click("Zamknij sprawozdanie");
    EXPECT_EQ(db::Scalar<QString>("SELECT status_potw FROM ps_sprawozdania WHERE umowa_nr = 'U1'"), "Z");
    // The closing gives its two positions the report's number 0; the B row and the row of U2 were
    // inserted without a number and keep none.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE nr_korekty = 0"), 2);
    EXPECT_EQ(
        db::Scalar<QString>("SELECT status_rozl || miesiac_rozl FROM ps_rozliczenia WHERE id_rozliczenia = :0", other),
        "11")
        << "another contract's marks stay";

    // The closed report shows its limits and realisation, but marks nothing more.
    shell.Click("Oznacz pozycje");
    EXPECT_FALSE(shell.CanClick("Oznacz zbiorczo"));
    EXPECT_EQ(shell.Grid(1).Cell("Limit wartościowo Narastająco"), "100");
    shell.Click("Realizacja");
    EXPECT_EQ(shell.Grid(1).Cell("Realizacja wartościowo Miesięcznie"), "90");
}

/// The reply to the closing's commit is lost where the desk cannot ask the server: the window does not say that the
/// report was not closed, lets the user close it again, and the repeat finds it closed.
TEST_F(BulkMarking, AClosingLeftUnconfirmedIsFoundClosedWhenRepeated)
{
    const int first = Exported(60);
    const int second = Exported(30);
    db::Execute("UPDATE ps_rozliczenia SET status_rozl = '1', miesiac_rozl = 1, rok_rozl = 2010, status_potw = 'P' "
                "WHERE id_rozliczenia IN (:0, :1)",
                first, second);
    OpenJanuary();
    const QString question = "Czy na pewno chcesz zamknąć sprawozdanie?\n\rZamknięcie sprawozdania jest operacją "
                             "nieodwracalną. Po zamknięciu sprawozdania,\n\rwszelkie zmiany będą wykonywane w trybie "
                             "korekt do sprawozdania";
    ExpectDialog([&](FormDriver& dialog) {
        const auto log = [&] { return dialog.Widget().findChild<QPlainTextEdit*>()->toPlainText(); };
        {
            // The condition keeps state: it waits for the update that closes the report and picks
            // a COMMIT sent after it, so earlier transactions pass untouched. It depends on the
            // text of that update; if the statement is reworded, the check of HasLost fails and
            // shows that nothing was lost.
            const LoseReply lost(
                [closing = false](const db::Statement& sent) mutable {
                    closing = closing || sent.text.contains("UPDATE ps_sprawozdania SET status_potw = 'Z'");
                    return closing && sent.text == u"COMMIT";
                },
                LoseReply::After::RefusesOnce);
            ExpectMessage(question, Answer::Yes);
            ExpectMessage("nie została potwierdzona");
            dialog.Click("Zamknij sprawozdanie");
            ASSERT_TRUE(lost.HasLost());
        }
        EXPECT_THAT(log(), HasText("nie wiadomo, czy sprawozdanie zostało zamknięte"));
        EXPECT_THAT(log(), testing::Not(HasText("NIE ZOSTAŁO ZAMKNIĘTE")));
        // The block above has ended, so the repeat runs without the lost reply and reads the state
        // that the first attempt left.
        ExpectMessage(question, Answer::Yes);
        dialog.Click("Zamknij sprawozdanie");
        EXPECT_EQ(log(), "Wybrane sprawozdanie jest już zamknięte.");
        EXPECT_FALSE(dialog.CanClick("Zamknij sprawozdanie"));
        dialog.CloseWindow();
    });
    shell.Click("Zamknij sprawozdanie");
    EXPECT_EQ(db::Scalar<QString>("SELECT status_potw FROM ps_sprawozdania WHERE umowa_nr = 'U1'"), "Z");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE nr_korekty = 0"), 2);
}

/// A month of two plan positions whose second fails to be saved: the window says which one was marked and shows
/// its new realisation, and marking again marks the month as one run would.
TEST_F(BulkMarking, AFailedPartLeavesTheMarkedPartsShown)
{
    ContractU1::AddPlanPositionP3();
    Exported(60);
    Exported(30);
    // Add writes P1 into every row, so these two are moved to P3 afterwards. P3 has the same limit
    // of 100, and 40 with 70 would be 110, so just one of them can be marked.
    for (const double value : {40, 70})
        db::Execute("UPDATE ps_rozliczenia SET kod_pozycji = 'P3' WHERE id_rozliczenia = :0", Exported(value));
    OpenJanuary();
    shell.Click("Oznacz pozycje");
    const QString realised = "Realizacja wartościowo Miesięcznie";
    {
        // The counter moves on the saving updates alone, and the connection is cut before the
        // second: P1 is stored by then, P3 is not.
        const CutBeforeStatement cut([saves = 0](const db::Statement& sent) mutable {
            return sent.text.contains("UPDATE ps_rozliczenia pr") && ++saves == 2;
        });
        ExpectMessage("Oznaczono i zapisano pozycje planu: P1.");
        shell.Click("Oznacz zbiorczo");
        ASSERT_TRUE(cut.HasCut());
    }
    EXPECT_THAT(ShownMessages().back().text, HasText("pozycji planu P3"));
    EXPECT_THAT(ShownMessages().back().text, HasText("Utracono połączenie z serwerem bazy danych"));
    EXPECT_EQ(shell.Grid(1).Column(realised), QStringList({"90", ""}));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE status_rozl = '1'"), 2);

    // P1 keeps its two marked rows and P3 gains the 40, which makes three; the 70 stays out.
    shell.Click("Oznacz zbiorczo");
    EXPECT_EQ(shell.Grid(1).Column(realised), QStringList({"90", "40"}));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE status_rozl = '1'"), 3);
}
