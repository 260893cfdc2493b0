/*
 * Drives a window of two folding panels with mouse clicks and by changing its member, and checks
 * which contents show and how high the panels are. The fold state of the upper panel runs both
 * ways: a click writes the member, and a changed member folds the panel at the next update. After
 * each change the tests settle the window, because contents and heights follow only then. The
 * window's height decides between the two rules tested: panels that fold on their own, or one open
 * at a time.
 */
#include "platform/ui/layout.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace ui;

namespace {

/// Two folding panels whose contents want 200 pixels each; the upper one's state is a member.
class Panels : public Window {
public:
    bool upperFolded = false;

    QWidget& Content(const char* name) const { return *findChild<QWidget*>(name); }
    bool IsOpen(const char* name) const { return Content(name).isVisible(); }
    // The caption bar is the parent of the label that shows the title. An unknown title throws, so
    // the helpers built on this never work on a null widget.
    QWidget& Caption(const char* title) const
    {
        for (QLabel* label : findChildren<QLabel*>())
            if (label->text() == title)
                return *label->parentWidget();
        throw std::runtime_error(title);
    }
    // Counts from the right edge because the arrow stands there: 2 pixels hits the arrow, 60 the
    // bar beside it.
    void DoubleClick(const char* title, int fromRight)
    {
        QWidget& caption = Caption(title);
        QTest::mouseDClick(&caption, Qt::LeftButton, {}, QPoint(caption.width() - fromRight, caption.height() / 2));
        Settle();
    }
    void PressArrow(const char* title)
    {
        QTest::mouseClick(Caption(title).findChild<QToolButton*>(), Qt::LeftButton);
        Settle();
    }
    // The panel is the caption's parent, so its height covers the caption and the contents
    // together.
    int PanelHeight(const char* title) const { return Caption(title).parentWidget()->height(); }
    static void Settle()
    {
        // The update comes first, as it may change the layout; the events that follow then carry
        // out the resizing.
        UpdateWindows();
        QApplication::processEvents();
    }

protected:
    void Build() override
    {
        const auto tall = [](const char* text) {
            return Label(text).Named(text).With([](QLabel& label) { label.setMinimumHeight(200); });
        };
        // Only the upper panel is tied to a member; the lower one keeps its state to itself.
        SetContent(Folds{Collapsible("Górny", tall("upper")).Collapsed(upperFolded),
                         Collapsible("Dolny", tall("lower"))});
        // At 700 both contents of 200 fit with room to spare.
        SetPreferredSize(500, 700);
    }
};

class FoldsTest : public testing::Test {
protected:
    FoldsTest()
    {
        panels.ShowWindow();
        UpdateWindows();
    }
    ~FoldsTest() override { panels.Dismiss(); }

    Panels panels;
};

} // namespace

TEST_F(FoldsTest, WithRoomForBothEachFoldsOnItsOwnAndTheMemberFollows)
{
    EXPECT_TRUE(panels.IsOpen("upper"));
    EXPECT_TRUE(panels.IsOpen("lower"));

    // 60 pixels from the right is on the bar, clear of the arrow.
    panels.DoubleClick("Górny", 60);
    EXPECT_FALSE(panels.IsOpen("upper"));
    EXPECT_TRUE(panels.upperFolded);
    EXPECT_TRUE(panels.IsOpen("lower"));
    EXPECT_LT(panels.PanelHeight("Górny"), 60) << "only the caption is left";
    // Of 700 the folded panel keeps less than 60, and the open one takes over the rest.
    EXPECT_GT(panels.PanelHeight("Dolny"), 500);

    panels.DoubleClick("Górny", 2);
    EXPECT_TRUE(panels.upperFolded) << "a double click on the arrow is no double click on the caption";
    panels.PressArrow("Górny");
    EXPECT_FALSE(panels.upperFolded);

    // No click here: the changed member alone must fold the panel.
    panels.upperFolded = true;
    Panels::Settle();
    EXPECT_FALSE(panels.IsOpen("upper")) << "the form folds it by its member";
    panels.PressArrow("Dolny");
    EXPECT_FALSE(panels.IsOpen("lower")) << "both may be folded";
}

TEST_F(FoldsTest, WithoutRoomForBothOneIsOpenAtATime)
{
    // Two contents of 200 need 400 before any caption, so 330 has room for only one.
    panels.resize(500, 330);
    Panels::Settle();
    EXPECT_TRUE(panels.IsOpen("upper"));
    EXPECT_FALSE(panels.IsOpen("lower")) << "the lower one folds when the room shrinks";
    EXPECT_LT(panels.PanelHeight("Dolny"), 60) << "the open one takes the room";

    panels.PressArrow("Górny");
    EXPECT_TRUE(panels.upperFolded);
    EXPECT_TRUE(panels.IsOpen("lower")) << "folding one opens the other";

    // The same rule has to hold when the change comes from the member instead of a click.
    panels.upperFolded = false;
    Panels::Settle();
    EXPECT_TRUE(panels.IsOpen("upper"));
    EXPECT_FALSE(panels.IsOpen("lower")) << "opening one folds the other";

    // A folded panel opens by a double click too, and folding the upper one in return must reach
    // its member.
    panels.DoubleClick("Dolny", 60);
    EXPECT_TRUE(panels.IsOpen("lower"));
    EXPECT_TRUE(panels.upperFolded);
}
