/*
 * Runs a set of tabs, each with a window of its own, inside a real window and operates it both by
 * calls and by clicking its buttons. The set keeps order, keys and the current tab; the tab widget
 * shows them, with titles worked out anew from index and key. Closing a window writes its name to
 * a shared list, so the tests can tell which windows went and in what order. Changes to flags and
 * titles show after UpdateWindows, which the tests therefore call before looking at the widget.
 */
#include "platform/ui/layout.h"
#include "platform/ui/tab_set.h"
#include "platform/ui/window.h"
#include "platform/values/error.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ui;

namespace {

/// What a tab holds: a window that says which record it shows and whether it was closed.
class Editor : public Window {
public:
    // The list is borrowed, not owned, and has to outlive the editor, which still writes to it on
    // closing.
    Editor(QString name, std::vector<QString>* closed) : name_(std::move(name)), closed_(closed) {}
    QString Name() const { return name_; }

protected:
    void Build() override { SetContent(Label(name_)); }
    void FormClose() override { closed_->push_back(name_); }

private:
    QString name_;
    std::vector<QString>* closed_;
};

/// A tab per record, numbered, closable while `closable`, and a button "Dodaj" that adds one.
class Records : public Window {
public:
    TabSet tabs;
    std::vector<QString> closed;
    std::vector<int> closeRequests;
    bool closable = true;
    bool adding = true;
    int added = 0;

    // An index of -1 appends. The name serves as the tab's key as well, which is how the tests
    // find it again. The cast holds because Insert returns the window it was just given.
    Editor& Add(const QString& name, int index = -1)
    {
        return static_cast<Editor&>(tabs.Insert(index, std::make_unique<Editor>(name, &closed), name));
    }
    QString Names() const
    {
        QStringList names;
        // Asks the windows themselves, not the titles, so a tab and its window that got out of
        // step would be noticed. It needs a window in every tab and cannot be used while one is
        // empty.
        for (int index = 0; index < tabs.Count(); ++index)
            names << tabs.As<Editor>(index)->Name();
        return names.join(",");
    }
    // The widget comes into being in Build, so this may be called only once the window has been
    // shown.
    QTabWidget& Widget() const { return *findChild<QTabWidget*>(); }
    QStringList Captions() const
    {
        QStringList captions;
        // Hidden tabs are skipped, so the list may be shorter than the widget's count.
        for (int index = 0; index < Widget().count(); ++index)
            if (Widget().isTabVisible(index))
                captions << Widget().tabText(index);
        return captions;
    }
    bool ShowsClose(int index) const
    {
        // There may be no button at all, which counts as not shown. Visibility is asked relative
        // to the tab widget, so it does not depend on the window being on screen.
        QWidget* button = Widget().tabBar()->tabButton(index, QTabBar::RightSide);
        return button && button->isVisibleTo(&Widget());
    }
    void PressAdd()
    {
        for (QToolButton* button : findChildren<QToolButton*>())
            if (button->text() == "Dodaj")
                QTest::mouseClick(button, Qt::LeftButton);
    }
    // Gives false both when the button is hidden and when there is none.
    bool OffersAdding() const
    {
        for (QToolButton* button : findChildren<QToolButton*>())
            if (button->text() == "Dodaj")
                return button->isVisible();
        return false;
    }
    void PressClose(int index) { QTest::mouseClick(Widget().tabBar()->tabButton(index, QTabBar::RightSide), Qt::LeftButton); }

protected:
    void Build() override
    {
        // The functions given here read the members each time they are asked, so a test changes
        // `closable` or `adding` and updates the windows. Titles count from 1: index 0 with key
        // "a" reads "1 a". The adding button numbers its tabs n1, n2 and brings each new one
        // forward.
        SetContent(FormTabs{tabs}
                       .Titled([this](int index) { return QString::number(index + 1) + " " + tabs.KeyOf(index).AsString(); })
                       .Closable([this](int) { return closable; },
                                 [this](int index) {
                                     // Noted before the removal, so the request is on record
                                     // whatever Remove does.
                                     closeRequests.push_back(index);
                                     tabs.Remove(index);
                                 })
                       .Adding("Dodaj", [this] { tabs.SetCurrent(tabs.IndexOf(&Add("n" + QString::number(++added)))); },
                               [this] { return adding; }));
        SetPreferredSize(400, 300);
    }
};

class FormTabsTest : public testing::Test {
protected:
    FormTabsTest()
    {
        records.ShowWindow();
        UpdateWindows();
    }
    ~FormTabsTest() override { records.Dismiss(); }

    Records records;
};

} // namespace

TEST_F(FormTabsTest, TabsAreAddedAndMovedWhileTheCurrentOneStaysWithItsRecord)
{
    records.Add("a");
    records.Add("c");
    EXPECT_EQ(records.tabs.Current(), 0) << "the first tab comes forward; later ones do not";
    // "c" stands at 1 and is current. Inserting "b" at 1 pushes it to 2, and the current index has
    // to move along.
    records.tabs.SetCurrent(1);
    records.Add("b", 1);
    UpdateWindows();
    EXPECT_EQ(records.Names(), "a,b,c");
    EXPECT_EQ(records.Captions(), QStringList({"1 a", "2 b", "3 c"})) << "numbers follow the order";
    EXPECT_EQ(records.tabs.CurrentAs<Editor>()->Name(), "c");

    // Taking the last to the front turns a,b,c into c,a,b. The current "c" goes from 2 to 0.
    records.tabs.Move(2, 0);
    UpdateWindows();
    EXPECT_EQ(records.Names(), "c,a,b");
    EXPECT_EQ(records.Captions(), QStringList({"1 c", "2 a", "3 b"}));
    EXPECT_EQ(records.tabs.Current(), 0);
    EXPECT_EQ(records.tabs.IndexOf(Variant("b")), 2);
    // The result tells whether the key was found; "a" now stands at 1.
    EXPECT_TRUE(records.tabs.ShowKey("a"));
    EXPECT_EQ(records.Widget().currentWidget(), records.tabs.PageOf(1));
    EXPECT_TRUE(records.tabs.At(1)->isVisible()) << "the window lives in its page";
    EXPECT_FALSE(records.tabs.ShowKey("x"));
}

TEST_F(FormTabsTest, TheAddingButtonAddsATabWhileOffered)
{
    records.Add("a");
    UpdateWindows();
    EXPECT_TRUE(records.OffersAdding());
    records.PressAdd();
    EXPECT_EQ(records.added, 1);
    EXPECT_EQ(records.Names(), "a,n1");
    EXPECT_EQ(records.tabs.Current(), 1);

    records.adding = false;
    UpdateWindows();
    EXPECT_FALSE(records.OffersAdding());

    // Windows close from the last to the first, and with no tab left the current index is -1.
    records.tabs.Clear();
    EXPECT_EQ(records.closed, std::vector<QString>({"n1", "a"}));
    EXPECT_EQ(records.tabs.Current(), -1);
}

TEST_F(FormTabsTest, AClosedTabTakesItsWindowAwayAndItsNeighbourComesForward)
{
    for (const char* name : {"a", "b", "c"})
        records.Add(name);
    UpdateWindows();
    EXPECT_TRUE(records.ShowsClose(0));
    records.closable = false;
    UpdateWindows();
    EXPECT_FALSE(records.ShowsClose(1));
    // The button still exists but is hidden; a click sent to it must not reach the closing
    // function.
    records.PressClose(1);
    EXPECT_TRUE(records.closeRequests.empty()) << "a hidden button asks nothing";

    records.closable = true;
    UpdateWindows();
    records.tabs.SetCurrent(2);
    // The last tab has no neighbour after it, so the one before, at 1, must come forward.
    records.PressClose(2);
    EXPECT_EQ(records.closeRequests, std::vector<int>{2});
    EXPECT_EQ(records.closed, std::vector<QString>{"c"});
    EXPECT_EQ(records.Names(), "a,b");
    EXPECT_EQ(records.tabs.Current(), 1) << "the one before comes forward";

    records.tabs.SetCurrent(1);
    // Removing a tab before the current one shifts it from 1 to 0; the window in front must stay
    // "b".
    records.tabs.Remove(0);
    EXPECT_EQ(records.tabs.CurrentAs<Editor>()->Name(), "b");
    // The pointer turns null when the window is destroyed. No events run between the removal and
    // the check, so the window must go at once.
    QPointer<Window> last = records.tabs.At(0);
    records.tabs.Remove(0);
    EXPECT_TRUE(last.isNull());
    EXPECT_EQ(records.tabs.Current(), -1);
    EXPECT_EQ(records.tabs.CurrentWindow(), nullptr);
}

TEST_F(FormTabsTest, AnEmptyTabHoldsItsPlaceAndTitleUntilItsWindowComes)
{
    records.Add("a");
    // Only the key is given. The titles are made from it, so they are complete before any window
    // exists.
    records.tabs.InsertEmpty(-1, "b");
    records.tabs.InsertEmpty(-1, "c");
    UpdateWindows();
    EXPECT_EQ(records.Captions(), QStringList({"1 a", "2 b", "3 c"}));
    EXPECT_EQ(records.tabs.At(1), nullptr);
    EXPECT_EQ(records.tabs.IndexOf(Variant("b")), 1);

    Window& b = records.tabs.Fill(1, std::make_unique<Editor>("b", &records.closed));
    records.tabs.SetCurrent(1);
    UpdateWindows();
    EXPECT_EQ(records.tabs.CurrentWindow(), &b);
    EXPECT_TRUE(b.isVisible()) << "the window lives in its page";
    // A tab that already has its window refuses a second one instead of replacing the first.
    EXPECT_THROW(records.tabs.Fill(1, std::make_unique<Editor>("x", &records.closed)), Error);

    // Goes from the back: "c" has no window to report, then "b" and "a" close.
    records.tabs.Clear();
    EXPECT_EQ(records.closed, std::vector<QString>({"b", "a"})) << "the tab still empty has no window to close";
}
