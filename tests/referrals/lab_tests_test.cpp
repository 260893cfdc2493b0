/*
 * Tests laboratory referrals: choosing tests in a dialog, saving them as a named scheme, reusing
 * that scheme for another patient, and printing. Dialogs are answered by callbacks registered
 * before the click that opens them, because the click does not return until the dialog is closed.
 * The last test checks on its own the function that merges the recommendations of several tests.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/lab_tests.h"
#include "referrals/logic/lab_schemes.h"
#include "support/screens/form_driver.h"
#include "forms/controls/touch_button.h"
#include "support/screens/printouts.h"

#include <QToolButton>

using testing::HasSubstr;
using testing::IsEmpty;

// Adds to the referral fixture a way to open a new laboratory form and to pick a saved scheme from
// its drop-down button.
class LabReferral : public ReferralTest {
protected:
    DrivenForm<TfSkierowanieBadanieLab> OpenNew(int visit, int patient)
    {
        return OpenForm<TfSkierowanieBadanieLab>({.keys = {0, visit, patient}, .start = Op::New});
    }
    // Picks a scheme by its exact name, as a user would from the button's list. An unknown name
    // clicks nothing, so the caller has to check the grid afterwards.
    static void ChooseScheme(FormDriver& form, const QString& name)
    {
        TtvTouchComboGlowButton* button = nullptr;
        // Goes through all child widgets and tests each by dynamic_cast; if several buttons
        // matched, the last would be used.
        for (QWidget* widget : form.Widget().findChildren<QWidget*>())
            if (auto* found = dynamic_cast<TtvTouchComboGlowButton*>(widget))
                button = found;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(button, nullptr);
        for (size_t index = 0; index < button->items.size(); ++index)
            if (button->items[index].name == name)
                button->ClickItem(int(index));
        Settle();
    }
};

TEST_F(LabReferral, ASchemeSavedForOnePatientFillsTheReferralOfAnother)
{
    const int visit = AddVisit();
    auto form = OpenNew(visit, kPatient);
    ExpectDialog([](FormDriver& chooser) {
        // Ctrl adds each row to the selection. The tests are picked in the opposite order to the
        // one expected in the grid, so the grid does not follow the clicks.
        chooser.Grid().Select("(OB)", Qt::ControlModifier).Select("Morfologia", Qt::ControlModifier);
        chooser.Press("F4");
    });
    form.Click("Dodaj badanie");
    EXPECT_EQ(form.Grid().Column("Nazwa"),
              QStringList({"Morfologia krwi obwodowej", "Odczyn opadania krwinek czerwonych (OB)"}));
    ExpectDialog([](FormDriver& scheme) {
        scheme.Fill("Nazwa:", "Kontrola").Press("F9");
    });
    form.Click("Dodaj schemat");
    // The 1 in the middle means that id_uzytk is null, so the scheme belongs to no single user;
    // the 2 counts its tests.
    EXPECT_EQ(RowsText("SELECT s.nazwa, s.id_uzytk IS NULL, count(*) FROM schematy_badan_lab s "
                    "JOIN schematy_badan_lab_badania USING (id_schematu) GROUP BY 1, 2"),
              "Kontrola|1|2");
    // Drops the first referral; the scheme is already stored by its own dialog and remains
    // available to the second form.
    form->datamgrMain.CancelData();

    const int other = AddVisit(kPatient + 1);
    auto second = OpenNew(other, kPatient + 1);
    ChooseScheme(second, "Kontrola");
    EXPECT_EQ(second.Grid().RowCount(), 2);
    second.Fill("Liczba wykonań:", "3");
    const report::Printout printout = PreviewOf([&] { second->Print(PrintFormat::A4); });
    const std::string text = TextOf(printout);
    EXPECT_THAT(text, HasSubstr("1. Morfologia krwi obwodowej 2. Odczyn opadania krwinek czerwonych (OB)"));
    EXPECT_THAT(text, HasSubstr("Skierowanie cykliczne: 3 razy"));
    EXPECT_EQ(printout.PageCount(), 1) << "no recommendations";
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    EXPECT_EQ(RowsText("SELECT s.kod_elecz, s.liczba_wyk, count(*) FROM skierowanie s JOIN skier_badania_lab USING "
                    "(id_skier) WHERE id_opi = :0 GROUP BY 1, 2",
                    other),
              "BLXXX|3|2");

    // The name differs from the saved one only in case and is still refused. The dialog then stays
    // open with unsaved input, so Esc asks for confirmation, and both messages are announced
    // before the key that raises them.
    ExpectDialog([](FormDriver& scheme) {
        ExpectMessage("Schemat o podanej nazwie już istnieje.");
        scheme.Fill("Nazwa:", "KONTROLA").Press("F9");
        ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
        scheme.Press("Esc");
    });
    second.Click("Dodaj schemat");
}

TEST_F(LabReferral, RecommendationsComeOnceAndAPrintNeedsATest)
{
    auto form = OpenNew(AddVisit(), kPatient);
    ExpectMessage("Brak wybranych badań laboratoryjnych.");
    form->Print(PrintFormat::Prescription);

    ExpectDialog([](FormDriver& chooser) {
        chooser.Grid().Select("Glukoza", Qt::ControlModifier).Select("Cholesterol", Qt::ControlModifier);
        chooser.Press("F4");
    });
    form.Click("Dodaj badanie");
    // Two tests were added, yet the shared advice appears once.
    EXPECT_EQ(form->Field("zalecenia").AsString(), "Na czczo.");
    // A single performance is not a cycle: 1 is stored as null, and the printout carries no line
    // about a cyclic referral.
    form.Fill("Liczba wykonań:", "1");
    EXPECT_TRUE(form->Field("liczba_wyk").IsNull());

    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::Prescription); });
    // Recommendations take a second page. This is an ASSERT because the next check reads page 2.
    ASSERT_EQ(printout.PageCount(), 2);
    EXPECT_THAT(TextOf(printout, 2), HasSubstr("Zalecenia"));
    EXPECT_THAT(TextOf(printout, 1), testing::Not(HasSubstr("cykliczne")));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
}

TEST(LabRecommendations, EachTextOnceInTheOrderOfTheTests)
{
    // Blanks and repeats are skipped and the first occurrence sets the place, so four entries give
    // two lines.
    EXPECT_EQ(TPF_Skierowania_FunDod::JoinRecommendations({"Na czczo.", "", "Rano.", "Na czczo."}), "Na czczo.\r\nRano.");
}
