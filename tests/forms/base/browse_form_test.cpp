/*
 * Drives the list of people through its window as a user would: filtering, deleting, choosing a
 * row, turning pages, and feeding a second form from the selection. The fixture fills the table
 * with 250 rows whose values follow from the row number, so the expected counts can be worked out
 * by hand. A FormDriver presses keys and reads the screen, while direct queries check what reached
 * the database. Messages and dialogs are announced before the step that raises them, because that
 * step waits for their answer.
 */
#include "core/activities/callable.h"
#include "data/settings/setting.h"
#include "forms/base/sample_forms.h"
#include "forms/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "support/expectations.h"
#include "support/screens/form_driver.h"

#include <QHeaderView>
#include <QTableView>

namespace {

using BrowseForm = PeopleTest;
using Position = TfBFDSets::Position;

/// The list above and the dialog below it, as an activity has them.
class Page : public Window {
public:
    TfPeople* list = nullptr;
    TfPerson* person = nullptr;

protected:
    void Build() override
    {
        using namespace ui;
        SetPreferredSize(1000, 700);
        // Follow() uses list, so the upper pane has to be filled before the lower one.
        SetContent(Split{Embedded{[this](QWidget& host) { list = &ShowEmbedded<TfPeople>(host, {}); }},
                         Embedded{[this](QWidget& host) { Follow(host); }}}
                       .Vertical());
    }

private:
    void Follow(QWidget& host)
    {
        person = &ShowEmbedded<TfPerson>(host, {.start = Op::None});
        following_ = list->AddSelectionListener([this] {
            // The keys go in before the refresh is asked for, because the person's query takes its
            // :id from them.
            person->ApplyParams(list->GetSelectionData());
            person->PostRefresh();
        });
    }

    Subscription following_;
};

TEST_F(BrowseForm, FiltersByAPrefixAndARangeOfDates)
{
    auto form = OpenForm<TfPeople>();
    EXPECT_EQ(form.Grid().RowCount(), 250);

    // Row n is born 73 * n days after 1950-01-01, so row 1 falls on 1950-03-15 and row 9 on
    // 1951-10-20: both ends of the range are included. Among rows 1 to 9 the prefix, in either
    // case, leaves 1, 4, 6 and 9; Lukas in rows 2 and 7 stays out because l is not ł.
    form.Fill("Nazwisko:", "łuk").Fill("Urodzeni od:", "1950-03-15").Fill("do:", "1951-10-20").Press("Enter");
    EXPECT_EQ(form.Grid().Column("Nr"), (QStringList{"1", "4", "6", "9"}));
    EXPECT_TRUE(form->IsFilterSet());

    EXPECT_EQ(form.Click("Wyczyść").Grid().RowCount(), 250);
    EXPECT_EQ(form.Read("Nazwisko:"), "");
    EXPECT_FALSE(form->IsFilterSet());

    // Rows 241 to 250 have status N, so ten of the 250 drop out.
    EXPECT_EQ(form.Tick("Tylko aktualni").Click("Filtruj").Grid().RowCount(), 240);
    EXPECT_EQ(form.Tick("Tylko aktualni", false).Click("Filtruj").Grid().RowCount(), 250);
}

TEST_F(BrowseForm, WhatIsTypedIntoTheFilterIsPlainText)
{
    auto form = OpenForm<TfPeople>();
    // These texts hold characters that mean something in SQL or in a filter condition, such as a
    // quote or the #do# mark of the date filter. Row 7 takes each as its name and must then be the
    // one row found.
    for (const QString name : {"#do#", "@@UPPER", "O'Hara", "A\\\\'b", "/*@FILTER_COND_END*/"}) {
        db::Execute("UPDATE osoba SET nazwisko = :0 WHERE id_os = 7", name);
        form.Focus("Nazwisko:").Press("Ctrl+A").Type(name).Press("Enter");
        EXPECT_EQ(form.Grid().Column("Nazwisko"), QStringList{name});
    }
}

TEST_F(BrowseForm, TheAutomaticFilterRunsOnceAfterAPause)
{
    WriteSetting("SYSTEM.SLU\\AUTO_FILTR", 'X', true);
    auto form = OpenForm<TfPeople>();
    int opens = 0;
    // Set after the form has loaded, so that only queries caused by typing are counted.
    form->dsetMain.afterOpen = [&] { ++opens; };
    form.Focus("Nazwisko:").Type("now");
    EXPECT_TRUE(WaitUntil([&] { return form.Grid().RowCount() == 50; }));
    EXPECT_EQ(opens, 1);
    // Typing goes on without a new Focus(), so the reload must have left the focus, the text and
    // the cursor in place.
    EXPECT_EQ(form.Type("ak").Read("Nazwisko:"), "nowak");
}

TEST_F(BrowseForm, DeleteAsksWithCancelAsTheDefault)
{
    auto form = OpenForm<TfPeople>();
    form.Grid().Select("Imię 3");
    ExpectMessage("Na pewno skasować?", Answer::Cancel);
    EXPECT_EQ(form.Press("F8").Grid().RowCount(), 250);
    const Message question = ShownMessages().back();
    EXPECT_EQ(question.buttons[question.defaultButton], Answer::Cancel);

    // Row 3 has no phone, so the reference from osoba_tel does not block the deletion.
    ExpectMessage("Na pewno skasować?");
    EXPECT_EQ(form.Press("F8").Grid().RowCount(), 249);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM osoba WHERE id_os = 3"));
}

TEST_F(BrowseForm, PostedRefreshesMergeAndWaitForATransaction)
{
    auto form = OpenForm<TfPeople>();
    EXPECT_TRUE(form->RefreshAndLocate("nazwisko;imie", {"nowak", "imię 8"}));
    int opens = 0;
    form->dsetMain.afterOpen = [&] { ++opens; };

    // Both requests wait until the transaction ends, even though Settle() is called inside it. One
    // query then serves the two, and the list stays on row 8.
    db::InTransaction([&] {
        form->PostRefresh();
        form->PostRefresh();
        Settle();
        EXPECT_EQ(opens, 0);
    });
    Settle();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(form.Grid().Cell("Nr"), "8");

    // A Reset among merged requests wins even over a later Keep, so the single reload ends on row
    // 1.
    for (const Position position : {Position::Keep, Position::Reset, Position::Keep})
        form->PostRefresh(position);
    Settle();
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(form.Grid().Cell("Nr"), "1");
}

TEST_F(BrowseForm, ChoosesARow)
{
    ExpectDialog([](FormDriver& list) {
        EXPECT_FALSE(list.Shows("Usuń"));
        // The double click reaches ActChoice through the grid's OnActivate, and ActChoiceExecute()
        // puts id 5 in the result.
        list.Grid().Select("Imię 5").DoubleClick();
    });
    EXPECT_EQ(ChooseRecord<TfPeople>(), Variant(5));

    ExpectDialog([](FormDriver& list) { list.Press("Esc"); });
    EXPECT_TRUE(ChooseRecord<TfPeople>().IsUnassigned());
}

TEST_F(BrowseForm, RemembersItsColumns)
{
    {
        auto form = OpenForm<TfPeople>();
        // Section 2 is Imię. resizeSection() takes a logical index and moveSection() a visual one;
        // the two agree only while no column has been moved, so the resize comes first.
        form.Grid().Widget().View().horizontalHeader()->resizeSection(2, 400);
        form.Grid().Widget().View().horizontalHeader()->moveSection(2, 0);
        form.CloseWindow();
    }
    auto form = OpenForm<TfPeople>();
    EXPECT_EQ(form.Grid().Titles(), (QStringList{"Imię", "Nr", "Nazwisko", "Data ur."}));
    EXPECT_GT(form.Grid().Widget().VisibleColumns()[0].width, 40);
}

TEST_F(BrowseForm, CanWaitForAFilterAndHaveASecondOne)
{
    class TfSearch : public TfABFDSetsBrw {
        void Build() override
        {
            using namespace ui;
            // The list stays empty until a filter is applied.
            waitsForFilter = true;
            Query("SELECT * FROM osoba WHERE true /*@FILTER_COND_BEG0*/ /*@FILTER_COND_END0*/"
                  " /*@FILTER_COND_BEG1*/ /*@FILTER_COND_END1*/");
            SetFilter(Fields{{"Nazwisko:", Text{"nazwisko__EQ"}}});
            SetContent(Column{Check{"byli", "Byli"}.Where("status = 'N'").Source(SecondFilter()), Grid{}});
        }
    };
    auto form = OpenForm<TfSearch>();
    EXPECT_EQ(form.Grid().RowCount(), 0);
    EXPECT_EQ(form.Type("Nowak").Press("Enter").Grid().RowCount(), 50);
    // Of the 50 people named Nowak, only rows 243 and 248 lie above 240, where the status is N.
    EXPECT_EQ(form.Tick("Byli").Grid().RowCount(), 2);
}

TEST_F(BrowseForm, ALowerFormFollowsTheSelectionAndGetsItsKeys)
{
    Page page;
    FormDriver screen(page);
    FormDriver list(*page.list);
    FormDriver person(*page.person);
    EXPECT_EQ(person.Read("Imię:"), "Anna");
    EXPECT_FALSE(page.person->IsActivityCallEnabled(call::kAccept));

    list.Grid().Select("Imię 2");
    EXPECT_EQ(screen.Press("Down").Read("Imię:"), "Imię 3");
    EXPECT_TRUE(page.list->isAncestorOf(page.focusWidget()));

    person.Fill("Imię:", "Olga");
    EXPECT_TRUE(page.person->IsActivityCallEnabled(call::kAccept));
    // F9 is pressed in the list's filter field, yet it saves the person edited below.
    list.Focus("Nazwisko:").Press("F9");
    EXPECT_EQ(db::Scalar<QString>("SELECT imie FROM osoba WHERE id_os = 3"), "Olga");

    // With no row selected above, the lower form has no record to edit.
    list.Fill("Nazwisko:", "nikt").Press("Enter");
    EXPECT_FALSE(person.IsEditable("Imię:"));
}

TEST_F(BrowseForm, TurnsPagesWhenTheUserHasAskedForThem)
{
    WriteSetting("ORGANIZACJA.PODZIAL_STRON", 'X', true);
    WriteSetting("ORGANIZACJA.PODZIAL_STRON_AUTO", 'X', false);
    Page page;
    FormDriver screen(page);
    FormDriver list(*page.list);
    EXPECT_EQ(list.Grid().SelectRow(0).RowCount(), 100);

    // The 250 rows make pages of 100, 100 and 50, so the second page starts at 101 and the third
    // is the last.
    EXPECT_EQ(list.Press("PgDown").Grid().Cell("Nr"), "101");
    EXPECT_EQ(list.Click("Następna strona").Grid().RowCount(), 50);
    EXPECT_FALSE(list.CanClick("Następna strona"));
    EXPECT_EQ(list.Click("Filtruj").Grid().Column("Nr").front(), "1");

    list.Grid().SelectRow(0);
    // End brings in all the rows, so nothing is left to page through and the page controls go
    // away.
    EXPECT_EQ(list.Press("End").Grid().Cell("Nr"), "250");
    EXPECT_EQ(list.Grid().RowCount(), 250);
    EXPECT_FALSE(list.Shows("Strona"));
}

} // namespace
