/*
 * Checks that chooser settings are stored per user and take effect in the chooser. A test opens
 * the chooser, opens the settings dialog from it, changes something there, and then looks at the
 * same chooser or at a new one. Switching users in between shows whose settings were touched.
 * Since the settings are kept in slu_ustawienia, some tests also look at that table directly.
 */
#include "fixture.h"
#include "platform/ui/grid/data_grid.h"

#include <QListWidget>

using testing::ElementsAre;

namespace {

class ChooserSettings : public ChooserTest {
protected:
    // Two dialogs are nested here: the settings script is registered inside the chooser's script,
    // just before the click that opens it. The work must close the settings dialog itself; Choose
    // closes the chooser.
    static void Change(const std::function<void(FormDriver&)>& work)
    {
        Choose([&](FormDriver& chooser) {
            ExpectDialog(work);
            chooser.Click("Ustawienia");
        });
    }

    static int FontOf(FormDriver& chooser) { return chooser.Grid().Widget().font().pointSize(); }

    // Leaves the given user logged in, without the right to edit dictionaries.
    static int FontFor(int user)
    {
        BecomeUser(user);
        int size = 0;
        Choose([&](FormDriver& chooser) { size = FontOf(chooser); });
        return size;
    }
};

TEST_F(ChooserSettings, FontStartViewAndOrderComeBackForThatUserOnly)
{
    // Fills the recent list with two items, which the start view will show later.
    for (const char* code : {"3", "12"})
        Choose([](FormDriver& chooser) { chooser.Press("F4"); }, code);
    Change([](FormDriver& dialog) {
        dialog.Fill("Rozmiar czcionki w tabelce:", "14")
            .Fill("Widok wyświetlany po otwarciu słownika:", "Ostatnio wybierane")
            .Fill("Kolumna, po której są sortowane dane po otwarciu słownika:", "Kod")
            .Tick("Sortuj malejąco (od Z do A)")
            .Click("Zapisz");
    });

    // Descending order compares codes as text, so K3 comes before K12; by number it would be the
    // other way round.
    Choose([](FormDriver& chooser) {
        EXPECT_EQ(FontOf(chooser), 14);
        EXPECT_THAT(chooser.Grid().Column("Kod"), ElementsAre("K3", "K12"));
    });
    BecomeUser(kOtherDoctor);
    Choose([](FormDriver& chooser) {
        EXPECT_EQ(FontOf(chooser), 10);
        EXPECT_EQ(chooser.Grid().RowCount(), 30);
        EXPECT_EQ(chooser.Grid().Cell("Kod"), "K1");
    });
}

TEST_F(ChooserSettings, HidingViewsMovesTheStartViewAndLeavesTheLastOne)
{
    Choose([](FormDriver& chooser) {
        // End and Space hide "Wszystkie", so the start view moves to "Preferowane". Hiding that
        // moves it to "Ostatnio wybierane", and the last Space has no effect because one view must
        // remain.
        ExpectDialog([](FormDriver& dialog) {
            dialog.Focus("views").Press("End").Press("Space");
            EXPECT_EQ(dialog.Read("Widok wyświetlany po otwarciu słownika:"), "Preferowane");
            dialog.Press("Home").Press("Space").Press("Down").Press("Space");
            EXPECT_EQ(dialog.Read("Widok wyświetlany po otwarciu słownika:"), "Ostatnio wybierane");
            dialog.Click("Zapisz");
        });
        chooser.Click("Ustawienia");
        // With one view left there is nothing to switch, and adding to a hidden preferred list is
        // not offered. The recent list is empty as nothing was chosen yet.
        EXPECT_FALSE(chooser.Shows("Widok:"));
        EXPECT_FALSE(chooser.Shows("Dodaj do preferowanych"));
        EXPECT_EQ(chooser.Grid().RowCount(), 0);
    });

    Change([](FormDriver& dialog) {
        dialog.Click("Przywróć domyślne");
        EXPECT_EQ(dialog.Read("Widok wyświetlany po otwarciu słownika:"), "Wszystkie");
        dialog.Click("Anuluj");
    });
    // Restoring defaults was cancelled, so the earlier choice still stands: of the three views in
    // list order, just the middle one is on.
    EXPECT_EQ(db::Scalar("SELECT widoki FROM slu_ustawienia"), "2=0^3=1^0=0");
}

TEST_F(ChooserSettings, TheListCanFollowTypingAndMatchAnywhere)
{
    Change([](FormDriver& dialog) {
        dialog.Tick("Odświeżaj zawartość słownika po każdej zmianie w filtrze")
            .Fill("Sposób dopasowywania tekstu przy wyszukiwaniu po polach tekstowych:",
                  "dopasuj dowolny fragment tekstu")
            .Click("Zapisz");
    });
    Choose([](FormDriver& chooser) {
        // Matching anywhere finds 9, 19 and 29. The list refreshes on its own, hence the wait, and
        // the second key must append to the text, giving "99", instead of replacing it.
        chooser.Type("9");
        EXPECT_TRUE(WaitUntil([&] { return chooser.Grid().RowCount() == 3; }));
        chooser.Type("9");
        EXPECT_EQ(chooser.Read("Kod lub nazwa:"), "99");
    });
}

TEST_F(ChooserSettings, SavingForOthersNeedsTheRightAndLeavesOnesOwnAlone)
{
    Change([](FormDriver& dialog) {
        EXPECT_ANY_THROW(dialog.Click("Zapisz dla wszystkich użytkowników"));
        dialog.Click("Anuluj");
    });

    BecomeUser(kDoctor, true);
    Choose([](FormDriver& chooser) {
        ExpectDialog([](FormDriver& dialog) {
            ExpectDialog([](FormDriver& users) {
                // Moves all users to the selected side, then takes the doctor's own entry back
                // out, so that his font can be compared with the others' afterwards.
                users.Click(">>").Focus("lbSelected");
                auto& selected = static_cast<QListWidget&>(users.Find("lbSelected"));
                selected.setCurrentItem(selected.findItems(Slu().GetItemName("UZYTK", "13"), Qt::MatchExactly).at(0));
                users.Click("<").Click("Wybierz");
            });
            dialog.Fill("Rozmiar czcionki w tabelce:", "18").Click("Zapisz dla wybranych użytkowników...");
        });
        EXPECT_EQ(FontOf(chooser.Click("Ustawienia")), 10);
    });
    EXPECT_EQ(FontFor(kOtherDoctor), 18);
    EXPECT_EQ(FontFor(kDoctor), 10);
}

TEST_F(ChooserSettings, OnlyASizeThatTheUserGaveIsRemembered)
{
    // Merely opening and closing must not write a settings row; a resize must.
    Choose([](FormDriver&) {});
    EXPECT_FALSE(db::Exists("SELECT 1 FROM slu_ustawienia"));

    Choose([](FormDriver& chooser) { chooser.Widget().resize(760, 550); });
    Choose([](FormDriver& chooser) { EXPECT_EQ(chooser.Widget().size(), QSize(760, 550)); });
}

} // namespace
