/*
 * Checks the controls for typed values: text, memo, number, date, time and IP address. Typed text
 * first stays in the control while the field keeps its old value; leaving the control, pressing
 * Enter in a one-line edit or posting the row then writes it. Formatting, limits and validation
 * come in on that path, and a refusal keeps both the focus and the typed text. The tests show
 * controls on the sheet, type into them and compare the shown text with the field, while the IP
 * address control is tested alone.
 */
#include "forms/controls/ip_address_edit.h"
#include "forms/controls/words.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/control_sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QTabBar>
#include <QTabWidget>

namespace {

class Edits : public testing::Test, public ControlSheet {
protected:
    // Needs a control for the field on the sheet. Tab is what causes the write, so refused input
    // shows up as the field's earlier value.
    QString StoredAfterTyping(const QString& text, const QString& field)
    {
        Focus(field);
        Retype(text);
        Press(Qt::Key_Tab);
        return row[field].AsString();
    }

    // Set through As when a test shows its control. It points into the sheet that built the
    // control and is valid only as long as that sheet lives.
    TtvCustomEdit* edit = nullptr;
};

TEST_F(Edits, TypingStartsTheEditAndLeavingOrPostingWritesTheField)
{
    Show(ui::Text{"tekst"}.As(edit));
    Retype("żółw");
    // Typing puts the row into edit mode at once, but the field keeps its old value until the
    // control is left.
    EXPECT_TRUE(row.Editing());
    EXPECT_EQ(row["tekst"].AsString(), "pierwszy");
    Press(Qt::Key_Tab);
    EXPECT_EQ(row["tekst"].AsString(), "żółw");

    Focus("tekst");
    Retype("dłuższy niż pole");
    // Post collects the text without any change of focus. The field holds 10 characters, and the
    // control must then show the shortened text too.
    row.Post();
    EXPECT_EQ(row["tekst"].AsString(), "dłuższy ni");
    EXPECT_EQ(edit->text(), "dłuższy ni");
}

TEST_F(Edits, EnterFindsTheTypedTextInTheFieldAndAMemoKeepsItAsALine)
{
    // As a scanner types a number and ends it with Enter, without leaving the control.
    QStringList seen;
    int changes = 0;
    const auto heard = [&](QKeyEvent& key) {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        // Records the field twice: while the key is being handled, and again in a posted call that
        // runs once events are processed. Both must already see the new text.
        seen << row["tekst"].AsString();
        Post([&] { seen << row["tekst"].AsString(); });
        return true;
    };
    Show(ui::Column{ui::Text{"tekst"}.As(edit).OnKey(heard).OnChange([&] { ++changes; }), ui::Memo{"opis"}});
    Retype("12345");
    Press(Qt::Key_Return);
    ProcessPendingEvents();
    EXPECT_EQ(seen, QStringList({"12345", "12345"}));
    // The handler took the key by returning true, so Enter did not move the focus on.
    EXPECT_TRUE(edit->hasFocus());
    // Written once: leaving now changes nothing more.
    const int afterEnter = changes;
    Press(Qt::Key_Tab);
    EXPECT_EQ(changes, afterEnter);

    // Another key finds the field as it was; Enter in a memo is a new line, not the end of the typing.
    seen.clear();
    Focus("tekst");
    Retype("678");
    Press(Qt::Key_F3);
    EXPECT_EQ(row["tekst"].AsString(), "12345");
    Focus("opis");
    Type("ab");
    Press(Qt::Key_Return);
    EXPECT_EQ(row["opis"].AsString(), "");
    Type("c");
    Press(Qt::Key_Tab);
    EXPECT_EQ(row["opis"].AsString(), "ab\nc");
}

TEST_F(Edits, OnlyTheUserAndCodeFireOnChange)
{
    int changes = 0;
    AddRow({{"tekst", "drugi"}});
    Show(ui::Text{"tekst"}.As(edit).OnChange([&] { ++changes; }));
    row.First();
    EXPECT_EQ(edit->text(), "pierwszy");
    EXPECT_EQ(changes, 0);
    // One change for each typed character.
    Retype("ab");
    EXPECT_EQ(changes, 2);
    // A value set by code counts as one change and reaches the field at once, without leaving the
    // control.
    edit->SetValue("z kodu");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(row["tekst"].AsString(), "z kodu");
    // Cancel puts the old text back, and like moving the row it does not count as a change.
    row.Cancel();
    EXPECT_EQ(edit->text(), "pierwszy");
    EXPECT_EQ(changes, 3);
}

TEST_F(Edits, TakeNoTypingWhileTheRowCannotBeEdited)
{
    source.autoEdit = false;
    Show(ui::Text{"tekst"}.As(edit));
    Retype("x");
    EXPECT_EQ(edit->text(), "pierwszy");
    // With the row now in edit mode, read-only is the one thing left that can stop the typing.
    row.Edit();
    edit->SetReadOnly(true);
    Retype("x");
    EXPECT_EQ(edit->text(), "pierwszy");
    edit->SetReadOnly(false);
    // On a closed row the control is empty and read-only, although read-only was just switched
    // off.
    row.Close();
    EXPECT_TRUE(edit->text().isEmpty() && edit->isReadOnly());
}

TEST_F(Edits, AStoredTextThatBreaksTheRulesIsShownAndCanBeCorrected)
{
    // The stored "pierwszy" has no digit in it. The rule filters what is typed and not what is
    // stored, so the old text is shown and can be deleted.
    Show(ui::Text{"tekst"}.Digits().As(edit));
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "pierwsz");
    EXPECT_EQ(StoredAfterTyping("a1b2", "tekst"), "12");
}

TEST_F(Edits, AMisspeltFieldIsAnError)
{
    // Built directly with a source, without the sheet. The wrong name is found while building and
    // is quoted in the error.
    EXPECT_THAT(ErrorOf([&] { ui::Text{"tekts"}.Build({.source = &source}); }), HasText("tekts"));
}

TEST_F(Edits, AMemoKeepsItsLinesAndItsLimit)
{
    // The line break counts as a character: "ab", the break and "cd" make 5, and "ef" is dropped.
    Show(ui::Memo{"opis"}.MaxLength(5));
    Type("ab");
    Press(Qt::Key_Return);
    Type("cdef");
    Press(Qt::Key_Tab);
    EXPECT_EQ(row["opis"].AsString(), "ab\ncd");
}

TEST_F(Edits, AMemoShowsWholeLinesWhateverHeightItIsGiven)
{
    MemoEdit* memo = nullptr;
    Show(ui::Memo{"opis"}.As(memo));
    const int line = memo->fontMetrics().lineSpacing();
    const int margin = int(memo->document()->documentMargin());
    // Heights just above, below and between whole numbers of lines, where a half line would
    // otherwise show at the bottom.
    for (int height : {2 * line + 12, 2 * line + 15, 3 * line - 2, 3 * line + 11, 4 * line}) {
        memo->setFixedHeight(height);
        ProcessPendingEvents();
        EXPECT_EQ((memo->viewport()->height() - margin) % line, 0) << "at " << height << " pixels";
        // The memo may give up less than one line of its height. Without this check, a view that
        // is far too small would pass the one above.
        EXPECT_GT(memo->viewport()->height() + line, memo->contentsRect().height()) << "at " << height << " pixels";
    }
}

TEST_F(Edits, ARefusalKeepsTheFocusAndDropsTheClick)
{
    QTabWidget* tabs = nullptr;
    row["tekst"].onValidate = [](Field& field) {
        if (field == "zły")
            throw Error("Zła wartość.");
    };
    Show(ui::Tabs{{"A", ui::Text{"tekst"}.As(edit)}, {"B", ui::Text{"kod"}}}.As(tabs));
    Retype("zły");
    // Three ways to leave the control: by key, by a click on a button and by a click on another
    // tab. Each must raise the message once and leave the wrong text in place for correction.
    const std::function<void()> attempts[] = {[&] { Press(Qt::Key_Tab); }, [&] { ClickButton(); },
                                              [&] { Click(*tabs->tabBar()); }};
    for (const auto& attempt : attempts) {
        ExpectMessage("Zła wartość.");
        attempt();
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->text(), "zły");
    }
    // Called from code, the same refusal arrives as an exception and not as a message.
    EXPECT_EQ(ErrorOf([] { FlushFocusedEditor(); }), "Zła wartość.");
    EXPECT_EQ(clicks, 0);

    Retype("dobry");
    ClickButton();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(row["tekst"].AsString(), "dobry");
}

TEST_F(Edits, APageViewDoesNotTurnAwayFromWrongInput)
{
    TtvPageView* pages = nullptr;
    Show(ui::PageView{{ui::Date{"data"}, ui::Text{"tekst"}.As(edit)}}.As(pages));
    // A date that does not exist. Turning the page from code has to check it first and throws.
    Type("2023-02-30");
    EXPECT_THAT(ErrorOf([&] { pages->SetActivePageIndex(1); }), HasText("Nieprawidłowa data"));
    EXPECT_EQ(pages->GetActivePageIndex(), 0);
    // An empty date is acceptable, so the page can turn, and the focus moves to the first control
    // of the new page.
    Retype("");
    pages->SetActivePageIndex(1);
    EXPECT_TRUE(edit->hasFocus());
    // An index outside the pages leaves no page active, which is shown by -1.
    pages->SetActivePageIndex(7);
    EXPECT_EQ(pages->GetActivePageIndex(), -1);
}

TEST_F(Edits, ANumberIsFilteredAsItIsTypedAndLimitedWhenItIsLeft)
{
    // A dot counts as the decimal comma, and a second comma is dropped. 1.005 rounds to 1,01,
    // where binary floating point would give 1,00. Values beyond a limit are set to it, as with
    // 100 to 99. An empty field stays empty in spite of Min(1) unless NotEmpty is given. Seven
    // decimals are cut down to four.
    const struct {
        ui::Number word;
        const char* typed;
        const char* shown;
    } cases[] = {
        {ui::Number{"cena"}, "12,5", "12,50"},
        {ui::Number{"cena"}, "1.005", "1,01"},
        {ui::Number{"cena"}, ",", "0,00"},
        {ui::Number{"cena"}, "1,2,3", "1,23"},
        {ui::Number{"cena"}, "99999", "9999,99"},
        {ui::Number{"cena"}.Immediate(), "12,5", "12,50"},
        {ui::Number{"cena"}.Negative(), "-3", "-3,00"},
        {ui::Number{"ilosc"}, "-1x2", "12"},
        {ui::Number{"ilosc"}.Range(1, 99), "100", "99"},
        {ui::Number{"ilosc"}.Min(1), "", ""},
        {ui::Number{"ilosc"}.Min(1).NotEmpty(), "", "1"},
        {ui::Number{"kod"}.Fractional(), "36,60", "36,6"},
        {ui::Number{"kod"}.Decimals(7), "1", "1,0000"},
    };
    for (auto [word, typed, shown] : cases) {
        ControlSheet sheet;
        // The quantity starts at 5, so the case that leaves it empty shows that the old number is
        // really cleared.
        sheet.AddRow({{"ilosc", 5}});
        sheet.Show(word.As(edit));
        sheet.Retype(typed);
        sheet.Press(Qt::Key_Tab);
        EXPECT_EQ(edit->text(), shown) << typed;
        const Field& field = *edit->GetField();
        EXPECT_TRUE(*shown ? field.AsDecimal() == Decimal::Parse(QString(shown)) : field.IsNull()) << typed;
    }
}

TEST_F(Edits, ANumberStepsWithinItsLimitsAndRefusesAForeignPaste)
{
    AddRow({{"ilosc", 7}});
    Show(ui::Number{"ilosc"}.Spin(2).Max(3).As(edit));
    EXPECT_EQ(edit->text(), "7") << "a stored value is shown as it is";
    // 7 - 2 is 5, which Max(3) brings down to 3; then come 1 and, in place of -1, the lower limit
    // 0, since negative numbers are not allowed.
    for (const int expected : {3, 1, 0, 0}) {
        Press(Qt::Key_Down);
        EXPECT_EQ(row["ilosc"].AsInt(), expected);
    }
    // The paste is refused as a whole and not filtered down to its digit 2.
    QApplication::clipboard()->setText("2 szt.");
    edit->paste();
    EXPECT_EQ(edit->text(), "0");
}

TEST_F(Edits, ADateIsTypedWithOrWithoutSeparators)
{
    Show(ui::Date{"data"}.NotAfter({2049, 12, 31}));
    // Two-digit years up to 49 fall in this century and those from 50 in the last, and single
    // digits for month and day are filled up.
    for (const auto& [typed, stored] : {std::pair{"20240131", "2024-01-31"},
                                        {"2024-02-29", "2024-02-29"},
                                        {"49.1.5", "2049-01-05"},
                                        {"50-12-1", "1950-12-01"},
                                        {"", ""}})
        EXPECT_EQ(StoredAfterTyping(typed, "data"), stored);
    EXPECT_TRUE(row["data"].IsNull());

    for (const auto& [typed, message] : {std::pair{"2023-02-29", "Nieprawidłowa data: 2023-02-29."},
                                         {"2024-1", "Nieprawidłowa data"},
                                         {"2050-01-01", "późniejsza niż 2049-12-31"}}) {
        // After each refusal the field is still empty. The last date does exist but lies beyond
        // NotAfter, so it gets a message of its own.
        ExpectMessage(message);
        EXPECT_EQ(StoredAfterTyping(typed, "data"), "");
    }
}

TEST_F(Edits, ADateFollowsTheFormatOfTheInstallation)
{
    // The format is shared by the whole program, so it is put back even if the test ends early.
    const Finally restore([before = ShortDateFormat()] { SetShortDateFormat(before); });
    SetShortDateFormat("dd.mm.yyyy");
    Show(ui::Date{"data"}.As(edit));
    Type("31012024");
    EXPECT_EQ(edit->text(), "31.01.2024");
    // Typing over an existing date replaces its digits and steps over the separators, which gives
    // 15.02.2024. The caret is then at the month, so Up makes it March, and the field has it
    // without leaving the control.
    edit->setCursorPosition(0);
    Type("1502");
    Press(Qt::Key_Up);
    EXPECT_EQ(row["data"].AsDate(), QDate(2024, 3, 15));
}

TEST_F(Edits, KeysStepThePartUnderTheCaret)
{
    Show(ui::DateTime{"chwila"}.As(edit));
    // Caret positions within a text such as "2024-01-31 10:00".
    enum Caret { Year = 2, Month = 6, Day = 9, Hour = 12, Minute = 16 };
    // A day that the new month or year lacks is brought back to its last day: 31 January goes to
    // 29 February, and 29 February in the year 9999 to the 28th. End and Home take the largest and
    // smallest value of the part. Minutes and hours carry over into the date, and there is no year
    // before 1.
    const struct {
        const char* before;
        Caret caret;
        Qt::Key key;
        const char* after;
    } cases[] = {
        {"2024-01-31 10:00", Month, Qt::Key_Up, "2024-02-29 10:00"},
        {"2023-02-10 10:00", Day, Qt::Key_End, "2023-02-28 10:00"},
        {"2024-02-29 10:00", Year, Qt::Key_End, "9999-02-28 10:00"},
        {"2024-02-29 10:00", Year, Qt::Key_Home, "0001-02-28 10:00"},
        {"0001-03-01 10:00", Year, Qt::Key_Down, "0001-01-01 10:00"},
        {"2023-12-31 23:59", Minute, Qt::Key_Plus, "2024-01-01 00:00"},
        {"2024-03-01 00:30", Hour, Qt::Key_Minus, "2024-02-29 23:30"},
        {"", Year, Qt::Key_Up, ""},
    };
    for (const auto& [before, caret, key, after] : cases) {
        Retype(before);
        // Typing leaves the caret at the end, so it has to be placed before the key is pressed.
        edit->setCursorPosition(caret);
        Press(key);
        EXPECT_EQ(edit->text(), after) << before;
    }
}

TEST_F(Edits, ADateAndATimeShareOneTimeStamp)
{
    AddRow({{"chwila", QDateTime({2024, 5, 6}, {8, 30})}});
    Show(ui::Row{ui::Date{"chwila"}, ui::Time{"chwila"}});
    Retype("2024-06-07");
    Press(Qt::Key_Tab);
    // The date control changes its half of the stamp and keeps 8:30. The time control then does
    // the reverse, reading "9" as 9:00.
    EXPECT_EQ(row["chwila"].AsDateTime(), QDateTime({2024, 6, 7}, {8, 30}));
    Retype("9");
    Press(Qt::Key_Tab);
    EXPECT_EQ(row["chwila"].AsDateTime(), QDateTime({2024, 6, 7}, {9, 0}));
}

TEST_F(Edits, TheCalendarOpensOnTodayAndEscapeLeavesTheDateAlone)
{
    const FixedClock clock({{2024, 5, 6}, {12, 0}});
    Show(ui::Date{"data"});
    // Escape comes first. The check at the top of the second round then shows that it left the
    // field empty, while Return stores the day after today.
    for (const Qt::Key closing : {Qt::Key_Escape, Qt::Key_Return}) {
        EXPECT_TRUE(row["data"].IsNull());
        Press(Qt::Key_Down, Qt::AltModifier);
        Press(Qt::Key_Right);
        Press(closing);
        EXPECT_FALSE(QApplication::activePopupWidget());
    }
    EXPECT_EQ(row["data"].AsDate(), QDate(2024, 5, 7));
}

TEST(IpAddressEdit, TakesWholeAndPartialAddressesWithinItsRanges)
{
    TIPAddressControl control;
    EXPECT_EQ(control.IPAddress(), "");
    control.SetIPAddress("10.1.2.3");
    EXPECT_EQ(control.Address(), 0x0A010203u);
    // Three parts replace the first three, and the last keeps its 3.
    control.SetIPAddress("11.2.9");
    EXPECT_EQ(control.IPAddress(), "11.2.9.3");
    EXPECT_THAT(ErrorOf([&] { control.SetPart(2, 300); }), HasText("nie zawiera się w zakresie"));
    // A part that is no number clears the whole address, where a shorter address would keep the
    // rest.
    control.SetIPAddress("10.1.x.3");
    EXPECT_EQ(control.IPAddress(), "");
}

} // namespace
