/*
 * Checks the controls that offer a set of choices, from check boxes and combos to button bars,
 * together with the delimited text that some of them store. Most tests put ui words on the sheet
 * with Show, act by key or mouse, and then compare the control with the row. Input travels from
 * the control to a field, and moving the row sends the field's value back to the control. Where a
 * test needs its own row, AddRow comes before Show so that the controls open on it.
 */
#include "forms/controls/delimited_text.h"
#include "forms/controls/words.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/control_sheet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace {

// Names and values differ, so a test can tell whether the value or the shown text was stored.
const ListItems kLetters{{"alfa", "A"}, {"beta", "B"}, {"gamma", "C"}};

class Choices : public testing::Test, public ControlSheet {
protected:
    // Reads the row and not the control, so a choice that is still waiting in the control does not
    // show here.
    QString Stored() { return row["kod"].AsString(); }
};

TEST_F(Choices, ACheckBoxStoresItsTextsOrABoolean)
{
    TtvCheckBox* letter = nullptr;
    AddRow({{"tekst", "p"}});
    Show(ui::Row{ui::Check{"kod", "Zwykłe"}, ui::Check{"flaga", "Logiczne"},
                 ui::Check{"tekst", "Litera"}.Values("P", "S").As(letter)});
    // The field holds a small "p" while the ticked value is "P": case does not matter when a
    // stored value is read.
    EXPECT_TRUE(letter->isChecked());
    // Without Values, a box on a text field writes "1" and "0".
    for (const char* stored : {"1", "0"}) {
        Press(Qt::Key_Space);
        EXPECT_EQ(Stored(), stored);
    }
    Press(Qt::Key_Tab);
    Press(Qt::Key_Space);
    EXPECT_TRUE(row["flaga"].AsBool());
    // The box was ticked, so this click unticks it and stores its second text, "S".
    Click(*letter);
    EXPECT_EQ(row["tekst"].AsString(), "S");
    letter->SetReadOnly(true);
    Click(*letter);
    EXPECT_FALSE(letter->isChecked());
}

TEST_F(Choices, EscapeTakesBackATickThatIsNotWrittenYet)
{
    TtvCheckBox* box = nullptr;
    // Immediate(false) keeps the tick in the control until it is left or the row is posted.
    Show(ui::Check{"kod", "Pole"}.Immediate(false).As(box));
    Press(Qt::Key_Space);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(box->isChecked());
    // Post would write a tick that is still waiting. The field staying empty shows that Escape
    // dropped the tick itself and not just its picture.
    row.Post();
    EXPECT_EQ(Stored(), "");
}

TEST_F(Choices, BoxesOfAGroupExcludeEachOtherWithinTheirCard)
{
    TtvCheckBox *a = nullptr, *b = nullptr, *own = nullptr, *elsewhere = nullptr;
    // All four boxes use group number 1. The inner Row does not separate them, so a, b and own
    // exclude each other even across two fields; the box inside ui::Group belongs to another card.
    Show(ui::Column{ui::Check{"kod", "A"}.Values("A").InGroup(1).As(a),
                    ui::Row{ui::Check{"kod", "B"}.Values("B").InGroup(1).AllowAllUnchecked().As(b),
                            ui::Check{"flaga", "Inne"}.InGroup(1).As(own)},
                    ui::Group{"Obok", ui::Check{"Obok"}.InGroup(1).Initial(true).As(elsewhere)}});
    Click(*own);
    Click(*a);
    // A second click on the ticked box changes nothing, because a does not allow the group to be
    // left without a tick.
    Click(*a);
    EXPECT_EQ(Stored(), "A");
    EXPECT_FALSE(row["flaga"].AsBool());
    Click(*b);
    EXPECT_EQ(Stored(), "B");
    EXPECT_FALSE(a->isChecked());
    // The same second click clears b, which has AllowAllUnchecked, and the field becomes empty.
    Click(*b);
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(elsewhere->isChecked());
}

TEST_F(Choices, ARadioGroupFollowsTheRowAndRefusesWhenReadOnly)
{
    RadioGroup* group = nullptr;
    AddRow({{"kod", "B"}});
    Show(ui::Radio{"kod", kLetters}.As(group));
    Press(Qt::Key_Right);
    EXPECT_EQ(Stored(), "C");
    group->SetReadOnly(true);
    Click(group->Button(0));
    EXPECT_TRUE(group->Button(2).isChecked() && !group->Button(0).isChecked());
    // The first row has no value from the list, so the index is -1 and no button may stay down. Qt
    // does not let the checked button of an exclusive group simply be unchecked, which makes this
    // worth a test.
    row.First();
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_FALSE(group->Button(2).isChecked());
}

TEST_F(Choices, AComboStoresTheValueOfTheItemAndDropsOneThatTheFieldRefuses)
{
    TtvComboBox* box = nullptr;
    row["kod"].onValidate = [](Field& field) {
        if (field == "C")
            throw Error("Nie gamma.");
    };
    Show(ui::Choice{"kod", kLetters}.As(box));
    // A typed letter picks the item whose name starts with it, here beta, and its value is stored
    // at once.
    Type("b");
    EXPECT_EQ(Stored(), "B");
    ExpectMessage("Nie gamma.");
    // Down moves to gamma, which the field refuses, so the box must fall back to beta and not show
    // a value that was never stored.
    Press(Qt::Key_Down);
    EXPECT_EQ(box->currentText(), "beta");
    box->SetReadOnly(true);
    Press(Qt::Key_Up);
    EXPECT_EQ(Stored(), "B");
}

TEST_F(Choices, AnEditableComboTakesAnyText)
{
    Show(ui::Choice{"kod", {"rano", "wieczorem"}}.Editable());
    Press(Qt::Key_Down);
    EXPECT_EQ(Stored(), "rano");
    // "ran" is the beginning of the item "rano" and must not be completed to it.
    Retype("ran");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Stored(), "ran");
}

TEST_F(Choices, ACheckComboStoresItsTicksInTheOrderOfTheList)
{
    TtvCustomComboCheckList* box = nullptr;
    // Small letters, a space, an unknown value and the wrong order are all accepted when read. The
    // next tick writes the list afresh as "A,B,C", without the X.
    AddRow({{"kod", "c, X,A"}});
    Show(ui::CheckChoice{"kod", kLetters}.As(box));
    EXPECT_EQ(box->GetDisplayText(), "alfa, gamma");
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    EXPECT_EQ(Stored(), "A,B,C");
    QAbstractItemView& list = *box->view();
    // A click unticks alfa but leaves the list open, so that several items can be changed in one
    // go.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 0)).center());
    EXPECT_TRUE(list.isVisible());
    Press(Qt::Key_Return);
    EXPECT_EQ(Stored(), "B,C");
    // The valid indexes are 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(ErrorOf([&] { box->GetChecked(3); }), "Indeks listy poza zakresem (3)");
}

TEST_F(Choices, ACheckComboCanStoreASumOfBits)
{
    TtvCustomComboCheckList* box = nullptr;
    // 6 is 2 + 4, so b and c are ticked. Adding 1 and taking away 2 then leaves 5.
    AddRow({{"ilosc", 6}});
    Show(ui::CheckChoice{"ilosc", {{"a", "1"}, {"b", "2"}, {"c", "4"}}}.SumValues().As(box));
    EXPECT_EQ(box->GetDisplayText(), "b, c");
    box->SetChecked(0, true);
    box->SetChecked(1, false);
    EXPECT_EQ(row["ilosc"].AsInt(), 5);
}

TEST_F(Choices, ACheckListStoresItsOrderAndKeepsTheRequiredTicks)
{
    TtvCheckList* list = nullptr;
    // The default gives both the order and the ticks. B is not named in it and is appended without
    // a tick.
    Show(ui::CheckList{"opis", kLetters}.Default("C=1^A=0").AtLeast(1).As(list));
    EXPECT_EQ(list->Value().AsString(), "C=1^A=0^B=0");
    // Row 0 is C, the only tick, so Space cannot remove it. Ctrl+Down then moves C below A, Down
    // goes on to B, and Space ticks it.
    list->setCurrentRow(0);
    Press(Qt::Key_Space);
    Press(Qt::Key_Down, Qt::ControlModifier);
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    row.Post();
    EXPECT_EQ(row["opis"].AsString(), "A=0^C=1^B=1");
}

TEST(DelimitedTexts, KeepQuotedPartsTogetherAndEmptyOnesWhereTheyCount)
{
    // The parts contain a space, the delimiter itself and quotes, each of which could break the
    // round trip.
    const QStringList parts{"a b=1", "c^\"d\"", "e"};
    EXPECT_EQ(ParseDelimitedText(DelimitedText(parts, '^'), '^'), parts);
    // Empty parts count at the start and in the middle, but a final delimiter only ends the last
    // part. By the same rule the long text below gives 3000 parts and not 3001.
    EXPECT_EQ(SplitDelimited(";a;;b;", ";"), QStringList({"", "a", "", "b"}));
    EXPECT_EQ(SplitDelimited(QString("12345;").repeated(3000), ";").size(), 3000);
}

TEST_F(Choices, AButtonBarKeepsItsButtonDownWhenTheSwitchFails)
{
    TtvButtonBar* bar = nullptr;
    const auto onClick = [](int index) {
        if (index == 2)
            throw Error("Najpierw zapisz.");
    };
    Show(ui::ButtonBar{Qt::Horizontal, {{"Wizyta"}, {"Wywiad"}, {"Recepty"}}, onClick}.As(bar));
    Click(bar->GetItem(1));
    ExpectMessage("Najpierw zapisz.");
    Click(bar->GetItem(2));
    // The click on the third button threw, so the bar must still mark the second one.
    EXPECT_EQ(bar->DownIndex(), 1);
}

TEST(ButtonBar, SharesItsLengthAndScrollsToTheButtonThatIsDown)
{
    TtvButtonBar bar(Qt::Vertical);
    for (int index = 0; index < 10; ++index)
        bar.AddItem("Karta");
    bar.GetItem(3).hide();
    bar.resize(100, 394);
    bar.show();
    // Nine buttons are visible, and 394 / 9 gives 43 whole pixels each. The hidden one takes no
    // room, so button 4 is the fourth in view and starts at 3 * 43.
    EXPECT_EQ(bar.GetItem(4).geometry(), QRect(0, 3 * 43, 100, 43));

    // At 60 pixels each the nine need 540, more than the 394 there are, so the last lies out of
    // view until SetDown scrolls to it.
    bar.SetButtonSizes(60, 0);
    EXPECT_TRUE(bar.GetItem(9).visibleRegion().isEmpty());
    bar.SetDown(9);
    EXPECT_EQ(bar.GetItem(9).visibleRegion().boundingRect().height(), 60);
}

TEST(ButtonBar, GivesEachButtonItsOwnLengthWhereThatShowsThemAll)
{
    TtvButtonBar bar(Qt::Horizontal);
    bar.AddItem("Zabiegi");
    bar.AddItem("Karta opieki pielęgniarskiej i położniczej");
    bar.AddItem("Szczepienia");
    const int own = bar.GetItem(0).sizeHint().width() + bar.GetItem(1).sizeHint().width() +
                    bar.GetItem(2).sizeHint().width();
    // The 30 spare pixels are split evenly, 10 to each button.
    bar.resize(own + 30, 60);
    bar.show();
    EXPECT_EQ(bar.GetItem(0).width(), bar.GetItem(0).sizeHint().width() + 10);
    EXPECT_EQ(bar.GetItem(1).width(), bar.GetItem(1).sizeHint().width() + 10);
    // QRect::right() is the last pixel inside, hence 29 and not 30.
    EXPECT_EQ(bar.GetItem(2).geometry().right(), own + 29);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(bar.GetItem(index).visibleRegion().boundingRect().width(), bar.GetItem(index).width());

    // Narrower than that, they share one length and the bar scrolls.
    bar.resize(own - 30, 60);
    EXPECT_EQ(bar.GetItem(0).width(), bar.GetItem(1).width());
    EXPECT_TRUE(bar.GetItem(2).visibleRegion().isEmpty());
}

TEST_F(Choices, ATouchButtonRunsItsDefaultItemOrTheOneFoundInItsList)
{
    TtvTouchComboGlowButton* button = nullptr;
    std::vector<int> chosen;
    Show(ui::TouchButton{"Drukuj",
                         {{1, "Format A4"}, {.id = 2, .name = "Format A5", .isDefault = true}, {3, "Format recepty"}},
                         [&](const auto& item) { chosen.push_back(item.id); }}
             .Split()
             .Filtered()
             .As(button));
    // On a split button the click runs the item marked isDefault, id 2, although it is not the
    // first. The caption stays because it is fixed.
    Click(*button);
    EXPECT_EQ(button->text(), "Drukuj");

    // Without the split, the click opens the list. "REC" is found inside "Format recepty" whatever
    // its case, and Return runs that item and closes the list.
    button->SetDropDownSplit(false);
    button->fixedCaption = false;
    Click(*button);
    Type("REC");
    Press(Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector({2, 3}));
    EXPECT_EQ(button->text(), "Format recepty");
    EXPECT_FALSE(QApplication::activePopupWidget());
}

} // namespace
