/*
 * Drives a week planner with simulated mouse input and checks what it reports back. The fixture
 * shows one item, day 1 from 08:00 to 10:00, and collects the reported changes. At turns a day and
 * a minute into a viewport point, which Drag and the double click then use. Days run from 0 to 6,
 * and times are minutes since midnight.
 */
#include "platform/ui/planner/week_planner.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

/// Days as columns, hours of 60 minutes down the side, scrolled to midnight.
class WeekPlannerTest : public testing::Test {
protected:
    WeekPlannerTest()
    {
        planner.resize(748, 640);
        planner.SetUnit(60);
        planner.show();
        planner.ScrollToMinute(0);
        planner.SetItems({{.id = 1, .day = 1, .start = 8 * 60, .end = 10 * 60, .caption = "08:00 - 10:00"}});
        planner.onItemChanged = [this](const WeekPlanner::Item& item) { changes.push_back(item); };
    }

    /// The point of that minute of that day, in the middle of its column.
    QPoint At(int day, int minute) const
    {
        // Repeats the planner's own geometry, so both must change together: margins of 48 at the
        // left and 38 at the top, and hours at least 22 pixels high. It holds only while the view
        // is scrolled to midnight. A viewport 640 high gives (640 - 38) / 24, about 25 pixels an
        // hour.
        const QSize size = planner.viewport()->size();
        const double dayWidth = (size.width() - 48) / 7.0;
        const double minutePixels = std::max(22.0, (size.height() - 38) / 24.0) / 60;
        return QPoint(int(48 + (day + 0.5) * dayWidth), int(38 + minute * minutePixels));
    }

    void Drag(QPoint from, QPoint to)
    {
        QWidget* view = planner.viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        // The move names no button as its cause but the left one as held, which is how Qt reports
        // a drag.
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }

    WeekPlanner planner{WeekPlanner::DaysAs::Columns};
    std::vector<WeekPlanner::Item> changes;
};

} // namespace

TEST_F(WeekPlannerTest, DraggingMovesAnItemByWholeCellsToAnotherDay)
{
    int selected = 0;
    planner.onSelect = [&](int id) { selected = id; };
    // Grabbed at 09:00 and dropped at 11:10, the item moves by 130 minutes, which comes to two
    // whole cells: 08:00 becomes 10:00 and the length of two hours is kept.
    Drag(At(1, 9 * 60), At(3, 11 * 60 + 10));
    EXPECT_EQ(selected, 1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].day, 3);
    EXPECT_EQ(changes[0].start, 10 * 60);
    EXPECT_EQ(changes[0].end, 12 * 60);
}

TEST_F(WeekPlannerTest, TheEndIsDraggedAndTheDayIsNeverLeft)
{
    // Two minutes before the end is less than a pixel from the edge, so the drag takes hold of the
    // end and not of the whole item.
    Drag(At(1, 10 * 60 - 2), At(1, 13 * 60));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].start, 8 * 60);
    EXPECT_EQ(changes[0].end, 13 * 60);

    // 25:00 lies beyond midnight and day 7 beyond the last column. Both are refused without a
    // report, so the count stays at 1.
    EXPECT_FALSE(planner.ChangeItem(1, 1, 23 * 60, 25 * 60));
    EXPECT_FALSE(planner.ChangeItem(1, 7, 8 * 60, 9 * 60));
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(WeekPlannerTest, ADoubleClickOnAnEmptyCellOffersItsStart)
{
    std::pair<int, int> clicked{-1, -1};
    planner.onCellDoubleClicked = [&](int day, int minute) { clicked = {day, minute}; };
    QTest::mouseDClick(planner.viewport(), Qt::LeftButton, {}, At(4, 14 * 60 + 30));
    EXPECT_EQ(clicked, std::make_pair(4, 14 * 60));
    // 07:00 is free and comes back as it is; 08:00 is taken, so the answer is the item's end at
    // 10:00.
    EXPECT_EQ(planner.FreeCell(1, 7 * 60), 7 * 60);
    EXPECT_EQ(planner.FreeCell(1, 8 * 60), 10 * 60);
}
