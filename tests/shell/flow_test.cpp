/*
 * Drives the running shell as a user would, by clicks, typing and keys, and checks which activity
 * is open, what its grids show and what reaches the database. Activities start from the start
 * page, from callables or directly by id, and a child hands its result back to its caller.
 * Messages, dialogs and called screens are arranged before the action that opens them, because
 * that action may wait for their answer.
 */
#include "sample_package.h"
#include "support/screens/shell.h"

namespace {

class ActivityFlow : public DemoTest {
protected:
    // The shell member is built before this body runs, so the shell has to start without needing
    // the sample tables.
    ActivityFlow() { CreateSampleTables(); }

    // Asks the database itself, so a name that was typed but not saved does not show here.
    QString NameOfRoom(int id) { return db::Scalar<QString>("SELECT nazwa FROM sala WHERE id = :0", id); }

    RunningShell shell{{SamplePackage}, "rejestracja"};
};

} // namespace

TEST_F(ActivityFlow, WithoutTheRightATaskIsNeitherSeenNorStarted)
{
    EXPECT_TRUE(shell.CanClick("Księga sal"));
    EXPECT_FALSE(shell.Shows("Sejf przychodni"));
    ExpectMessage("Nie posiadasz uprawnień do tej operacji: \"Konfiguracja systemu\"");
    // An activity id of 0 means that nothing was opened.
    EXPECT_EQ(shell.Start(kSecret).ActivityId(), 0);
    ExpectMessage("Niezaimplementowane dla czynności 9999");
    EXPECT_EQ(shell.Start(kNotBuilt).ActivityId(), 0);
    // This screen needs a room's id in its input, and none is passed here.
    ExpectMessage("Brak identyfikatora sali.");
    EXPECT_EQ(shell.Start(kRoomScreen).ActivityId(), 0);
}

TEST_F(ActivityFlow, TheStartPageIsWorkedByKeyboard)
{
    // The search ignores Polish diacritics: "ksiega" finds "Księga sal" and hides the tile that
    // does not match.
    shell.Type("ksiega");
    EXPECT_FALSE(shell.Shows("Sale"));
    shell.Press("Enter");
    EXPECT_EQ(shell.ActivityId(), kChooseRoom);

    shell.Press("Esc").Press("Down").Press("Down").Press("Up").Press("Enter");
    EXPECT_EQ(shell.ActivityId(), kRooms);

    // A tile is found by the line under its caption too.
    shell.Press("Esc").Type("wyposazenie");
    EXPECT_FALSE(shell.Shows("Księga sal"));
    shell.Press("Enter");
    EXPECT_EQ(shell.ActivityId(), kRooms);
}

TEST_F(ActivityFlow, CallablesFollowTheirRowsAndTheForm)
{
    shell.Click("Sale");
    EXPECT_FALSE(shell.Shows("Niegotowe"));
    EXPECT_FALSE(shell.Shows("Warunkowe"));
    EXPECT_TRUE(shell.CanClick("Dane"));
    // Typing in the grid looks for the row. "Dane" was available on the row before and is not on
    // this one, so availability is worked out again with each selection tested here.
    shell.Type("Zamknięta").Press("Enter");
    EXPECT_EQ(shell.Grid().Cell("Nazwa"), "Zamknięta");
    EXPECT_FALSE(shell.CanClick("Dane"));
}

TEST_F(ActivityFlow, TheLowerFormFollowsTheSelectionAndHasItsOwnCallables)
{
    shell.Click("Sale");
    EXPECT_EQ(shell.Grid(1).Rows(), QStringList{"EKG"});
    shell.Grid().Select("Beta");
    EXPECT_EQ(shell.Grid(1).Rows(), (QStringList{"USG", "Waga"}));

    // F8 deletes in the lower form although the selection was last made in the upper one: USG
    // goes, Waga stays, and all three rooms remain.
    ExpectMessage("Na pewno skasować?");
    shell.Press("F8");
    EXPECT_EQ(shell.Grid(1).Rows(), QStringList{"Waga"});
    EXPECT_EQ(shell.Grid().RowCount(), 3);
}

TEST_F(ActivityFlow, TheCallerStandsOnTheRowThatItsChildSaved)
{
    ExpectDialog([](FormDriver& dialog) { dialog.Fill("Nazwa:", "Gamma").Press("F9"); });
    shell.Click("Sale").Press("F7");
    EXPECT_EQ(shell.Grid().Cell("Nazwa"), "Gamma");
    EXPECT_EQ(shell.Grid(1).RowCount(), 0);

    shell.Click("Zmień");
    // The child was opened on Gamma but reports id 2. The caller moves to Beta, so the row comes
    // from the returned data and not from where the caller stood.
    Flow().FinishActivity(CreateRefreshData({{"id", 2}}));
    Settle();
    EXPECT_EQ(shell.Grid().Cell("Nazwa"), "Beta");
}

TEST_F(ActivityFlow, AScreenIsAcceptedFromTheBarAndAsksBeforeItIsLeft)
{
    shell.Click("Sale").Grid().Select("Beta");
    shell.Click("Zmień");
    // The child's input carries the stack of its callers, with the room list at index 1.
    EXPECT_EQ(Flow().CurrentActivity()->input.ValueAt("ActivityStack/[1]/ActivityId"), kRooms);
    // Accepting is possible only after a change.
    EXPECT_FALSE(shell.CanClick("Zatwierdź"));
    // The stored name is "Bravo" and not "BetaBravo": the typed text replaces the field's content
    // without the field being chosen first.
    shell.Type("Bravo").Click("Zatwierdź");
    EXPECT_EQ(NameOfRoom(2), "Bravo");

    // Going back asks whether to save, and Cancel keeps the screen open. Esc asks whether to drop
    // the changes instead; after Yes, the second Esc leaves without a question and "Brak" is never
    // stored.
    ExpectMessage("Czy zapisać zmiany danych?", Answer::Cancel);
    shell.Fill("Nazwa:", "Brak").Click("Wróć");
    EXPECT_EQ(shell.ActivityId(), kRoomScreen);
    ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    shell.Press("Esc").Press("Esc");
    EXPECT_EQ(shell.ActivityId(), kRooms);
    EXPECT_EQ(shell.Grid().Cell("Nazwa"), "Bravo");
}

TEST_F(ActivityFlow, TasksKeepTheirPlaceAndClosingTheProgramAsksAboutEach)
{
    shell.Click("Sale").Click("Zmień").Fill("Nazwa:", "Aula");
    // The second click on "Sale" returns to the task already open, with its unsaved text, instead
    // of starting a third.
    shell.Press("Alt+Home").Click("Księga sal").Press("Alt+Home").Click("Sale");
    EXPECT_EQ(shell.Read("Nazwa:"), "Aula");
    EXPECT_EQ(shell.window.FlowControl().Tasks().size(), 2u);

    // Moves away from the task with the unsaved change, so that closing has to find it in the
    // background. After Cancel that task is the one in front.
    shell.Press("Alt+PgDown");
    ExpectMessage("Czy zapisać zmiany danych?", Answer::Cancel);
    EXPECT_TRUE(shell.CloseWindow().IsOpen());
    EXPECT_EQ(shell.ActivityId(), kRoomScreen);

    ExpectMessage("Czy zapisać zmiany danych?", Answer::Yes);
    EXPECT_FALSE(shell.Click("Wyloguj").IsOpen());
    EXPECT_EQ(NameOfRoom(1), "Aula");
}

TEST_F(ActivityFlow, ACallWaitsForItsScreenAndHoldsTheOtherTasksBack)
{
    // The work given here runs while the caller waits. Alt+Home does not lead away from the called
    // screen, since the next step still picks a row in its grid.
    shell.ExpectCalledScreen([&] {
        shell.Press("Alt+Home").Grid().Select("Beta");
        shell.Click("Wybierz");
    });
    ExpectMessage("Wybrano: Beta");
    shell.Click("Sale").Click("Zapytaj");
    EXPECT_EQ(shell.ActivityId(), kRooms);

    // The caller does not go on when the program is closed under it.
    shell.ExpectCalledScreen([&] { shell.CloseWindow(); });
    EXPECT_FALSE(shell.Click("Zapytaj").IsOpen());
}

TEST_F(ActivityFlow, TheWaitEndsWhenTheUserLeavesTheScreen)
{
    // CallActivity blocks, so the hook is set beforehand. The callable is posted rather than run
    // directly, which lets it work once the wait has begun.
    shell.window.FlowControl().onWait = [&] { shell.window.Post([] { Flow().RunCallable(call::Tagged(1)); }); };
    EXPECT_EQ(Flow().CallActivity(kChooseRoom).Name(), "nazwa");
    EXPECT_EQ(shell.ActivityId(), 0);
}

TEST_F(ActivityFlow, AScreenStartedFromADialogIsADialogToo)
{
    // The two handlers are used in order: this one works the "Dane" dialog and, inside it, makes a
    // call that opens the second. Both must be arranged before the click, because this one blocks
    // until the other has chosen Beta.
    ExpectDialog([](FormDriver& dialog) {
        EXPECT_EQ(Flow().CallActivity(kChooseRoom).GetValue(), "Beta");
        dialog.CloseWindow();
    });
    ExpectDialog([](FormDriver& screen) {
        screen.Grid().Select("Beta");
        screen.Click("Wybierz");
    });
    shell.Click("Sale").Click("Dane");
    EXPECT_EQ(shell.ActivityId(), kRooms);
}

TEST_F(ActivityFlow, AnActivityCanTurnIntoAnother)
{
    // The room's id is given to the first activity and reaches the one it turns into, which shows
    // Beta.
    shell.Start(kRedirect, {{"sala/id", 2}});
    EXPECT_EQ(shell.ActivityId(), kRoomScreen);
    EXPECT_EQ(shell.Read("Nazwa:"), "Beta");
}

TEST_F(ActivityFlow, ASharedFormGoesToTheChildAndComesBack)
{
    shell.Click("Sale").Grid().Select("Beta");
    shell.Click("Sam sprzęt");
    EXPECT_EQ(shell.ActivityId(), kRoomsShared);
    // Beta's two devices are there at once, because the child takes over the form together with
    // its selection; the choice of Alfa goes back the same way.
    EXPECT_EQ(shell.Grid(1).RowCount(), 2);

    shell.Grid().Select("Alfa");
    shell.Click("Wróć");
    EXPECT_EQ(shell.Grid().Cell("Nazwa"), "Alfa");
    EXPECT_EQ(shell.Grid(1).Rows(), QStringList{"EKG"});
}
