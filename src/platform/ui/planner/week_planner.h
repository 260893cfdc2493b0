// A week of time windows to select, drag and resize: `Custom<WeekPlanner>(WeekPlanner::DaysAs::Rows).As(planner_)`.
// Days run down the side as rows, or across as columns; the hours of the day run the other way in cells of a unit.
// Times are minutes from midnight, 1440 being the end of the day.
#pragma once

#include "platform/values/event.h"

#include <QAbstractScrollArea>
#include <QStringList>

#include <optional>
#include <vector>

class WeekPlanner : public QAbstractScrollArea {
public:
    enum class DaysAs { Rows, Columns };

    struct Item {
        int id = 0;
        /// 0 to 6.
        int day = 0;
        int start = 0;
        int end = 0;
        QString caption;
        QStringList lines;
    };

    explicit WeekPlanner(DaysAs days = DaysAs::Columns);

    void SetDayTitles(const QStringList& titles);
    int Unit() const { return unit_; }
    /// The minutes of a cell.
    void SetUnit(int minutes);

    const std::vector<Item>& Items() const { return items_; }
    void SetItems(std::vector<Item> items);
    void AddItem(Item item);
    void RemoveItem(int id);
    const Item* FindItem(int id) const;
    /// Changes what an item shows, not where it is.
    void SetItemText(int id, const QString& caption, const QStringList& lines);

    /// 0 when none is.
    int Selected() const { return selected_; }
    /// Does not fire `onSelect`.
    void Select(int id);
    void ScrollToMinute(int minute);
    /// The first cell of a day without an item, from `from` to the end of the day; nothing when all are taken.
    std::optional<int> FreeCell(int day, int from = 0, int to = 1440) const;
    /// The minutes that the view shows.
    std::pair<int, int> VisibleMinutes() const;

    /// Moves or resizes an item as the mouse does, and tells `onItemChanged`. A change that would leave the day is
    /// refused and returns false.
    bool ChangeItem(int id, int day, int start, int end);

    Event<void(int id)> onSelect;
    Event<void(const Item& item)> onItemChanged;
    /// At the start of the cell.
    Event<void(int day, int minute)> onCellDoubleClicked;
    Event<void(int id)> onDeleteKey;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    QSize sizeHint() const override;

private:
    enum class Drag { None, Move, Start, End };

    /// Along the hours and along the days, in pixels of the viewport.
    double TimeLength() const;
    double DayLength() const;
    double MinutePixels() const;
    QRectF ItemRect(const Item& item) const;
    QRectF DayTitleRect(int day) const;
    /// The day and the minute under a point of the viewport; the day is -1 outside them.
    std::pair<int, int> At(QPointF point) const;
    double TimeOf(QPointF point) const;
    const Item* ItemAt(QPointF point) const;
    void UpdateScrollBars();
    int ScrollOffset() const;

    DaysAs days_;
    QStringList titles_;
    int unit_ = 30;
    std::vector<Item> items_;
    int selected_ = 0;
    /// Kept until the view knows its size.
    int scrolledTo_ = 0;

    Drag drag_ = Drag::None;
    QPointF dragFrom_;
    std::optional<Item> dragged_;
};
