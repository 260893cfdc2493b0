/*
 * Draws the items of a week on a grid of days and minutes, and lets the user select, move and
 * resize them. days_ decides which axis carries the time; the geometry methods turn days and
 * minutes into viewport pixels and back, and painting, tool tips and mouse all rely on them. A
 * drag starts with a copy of the item at the press, writes each provisional place into items_, and
 * ends by handing the result to ChangeItem, which checks it and fires onItemChanged. A selection
 * of 0 means none.
 */
#include "platform/ui/planner/week_planner.h"

#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDays = 7;
constexpr int kDayMinutes = 1440;
/// The strip of the day titles and the strip of the hours.
constexpr int kDayHeaderRows = 112;
constexpr int kDayHeaderColumns = 38;
constexpr int kHourHeaderRows = 22;
constexpr int kHourHeaderColumns = 48;
// The least length of one unit along the time axis, in pixels, for days as rows and as columns.
// When the view is too small for it, the planner scrolls.
constexpr int kMinCellRows = 28;
constexpr int kMinCellColumns = 22;
/// How near to an end of an item the mouse resizes it.
constexpr double kEdge = 5;

// Minute 485 gives "08:05".
QString TimeText(int minute)
{
    return QString("%1:%2").arg(minute / 60, 2, 10, QChar('0')).arg(minute % 60, 2, 10, QChar('0'));
}

} // namespace

// Only the time axis scrolls. The days always share the room there is, so the bar across them is
// switched off.
WeekPlanner::WeekPlanner(DaysAs days) : days_(days)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    (days_ == DaysAs::Rows ? this->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff)
                           : this->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff));
    // Places are worked out from the bar's value while painting, so a scroll needs no more than a
    // repaint.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

QSize WeekPlanner::sizeHint() const
{
    return days_ == DaysAs::Rows ? QSize(720, 7 * 40 + kHourHeaderRows) : QSize(720, 420);
}

void WeekPlanner::SetDayTitles(const QStringList& titles)
{
    titles_ = titles;
    viewport()->update();
}

void WeekPlanner::SetUnit(int minutes)
{
    // The unit is a divisor and the step of loops, so zero or less must not get in.
    if (minutes <= 0 || minutes == unit_)
        return;
    unit_ = minutes;
    UpdateScrollBars();
    // Has to follow UpdateScrollBars, because a bar cuts its value to the range it has at that
    // moment.
    ScrollToMinute(scrolledTo_);
    viewport()->update();
}

void WeekPlanner::SetItems(std::vector<Item> items)
{
    items_ = std::move(items);
    // Keeps the selection across a reload as long as an item with the same id is there.
    if (!FindItem(selected_))
        selected_ = 0;
    viewport()->update();
}

void WeekPlanner::AddItem(Item item)
{
    items_.push_back(std::move(item));
    viewport()->update();
}

void WeekPlanner::RemoveItem(int id)
{
    std::erase_if(items_, [id](const Item& item) { return item.id == id; });
    if (selected_ == id)
        selected_ = 0;
    viewport()->update();
}

// The pointer leads into items_, so it must not be kept across SetItems, AddItem or RemoveItem.
// Null when no item has the id.
const WeekPlanner::Item* WeekPlanner::FindItem(int id) const
{
    const auto found = std::ranges::find(items_, id, &Item::id);
    return found == items_.end() ? nullptr : &*found;
}

void WeekPlanner::SetItemText(int id, const QString& caption, const QStringList& lines)
{
    for (Item& item : items_)
        if (item.id == id) {
            item.caption = caption;
            item.lines = lines;
        }
    viewport()->update();
}

// An unknown id clears the selection. Unlike a click, this does not fire onSelect.
void WeekPlanner::Select(int id)
{
    selected_ = FindItem(id) ? id : 0;
    viewport()->update();
}

// Everything is checked before anything is written, so a refused change leaves the item as it was
// and fires nothing. The end may be 1440, which is midnight.
bool WeekPlanner::ChangeItem(int id, int day, int start, int end)
{
    const auto found = std::ranges::find(items_, id, &Item::id);
    if (found == items_.end() || day < 0 || day >= kDays || start < 0 || end > kDayMinutes ||
        end <= start)
        return false;
    found->day = day;
    found->start = start;
    found->end = end;
    viewport()->update();
    onItemChanged(*found);
    return true;
}

// Finds the first cell of one unit, lying wholly before `to`, that no item of the day touches. The
// search starts at the cell containing `from`: with a unit of 30, minute 500 begins at 480.
std::optional<int> WeekPlanner::FreeCell(int day, int from, int to) const
{
    for (int minute = from - from % unit_; minute + unit_ <= std::min(to, kDayMinutes); minute += unit_) {
        const bool taken = std::ranges::any_of(items_, [&](const Item& item) {
            // Ends are exclusive: an item that ends at 480 leaves the cell from 480 to 510 free.
            return item.day == day && item.start < minute + unit_ && item.end > minute;
        });
        if (!taken)
            return minute;
    }
    return std::nullopt;
}

// --- Geometry

double WeekPlanner::TimeLength() const
{
    // The viewport also holds the strips of titles, so the one lying along the time axis is taken
    // off.
    const QSize size = viewport()->size();
    return days_ == DaysAs::Rows ? size.width() - kDayHeaderRows : size.height() - kDayHeaderColumns;
}

double WeekPlanner::DayLength() const
{
    const QSize size = viewport()->size();
    // At divides by this, so it stays at one pixel or more even in a tiny window.
    return std::max(1.0, (days_ == DaysAs::Rows ? size.height() - kHourHeaderRows : size.width() - kHourHeaderColumns) /
                             double(kDays));
}

// The day is stretched over the view unless its cells would get too small. With a unit of 30 there
// are 48 cells; in a view of 960 pixels each would get 20, so with days as rows the least length
// of 28 applies, and a minute takes 28/30 of a pixel.
double WeekPlanner::MinutePixels() const
{
    const double cells = double(kDayMinutes) / unit_;
    const double least = days_ == DaysAs::Rows ? kMinCellRows : kMinCellColumns;
    return std::max(least, TimeLength() / cells) / unit_;
}

int WeekPlanner::ScrollOffset() const
{
    return (days_ == DaysAs::Rows ? horizontalScrollBar() : verticalScrollBar())->value();
}

void WeekPlanner::UpdateScrollBars()
{
    QScrollBar* bar = days_ == DaysAs::Rows ? horizontalScrollBar() : verticalScrollBar();
    const int whole = int(std::ceil(kDayMinutes * MinutePixels()));
    // A day of 1344 pixels in a view of 960 leaves about 384 to scroll.
    bar->setRange(0, std::max(0, whole - int(TimeLength())));
    bar->setPageStep(int(TimeLength()));
    bar->setSingleStep(int(unit_ * MinutePixels()));
}

void WeekPlanner::ScrollToMinute(int minute)
{
    // Kept as a minute, not in pixels, so that the same time can be found again after the size or
    // the unit has changed.
    scrolledTo_ = minute;
    (days_ == DaysAs::Rows ? horizontalScrollBar() : verticalScrollBar())->setValue(int(minute * MinutePixels()));
}

// Rounded inwards, so that both minutes lie within the view.
std::pair<int, int> WeekPlanner::VisibleMinutes() const
{
    const double from = ScrollOffset() / MinutePixels();
    return {int(std::ceil(from)), int(std::floor(from + TimeLength() / MinutePixels()))};
}

QRectF WeekPlanner::ItemRect(const Item& item) const
{
    // Only the time is shifted by scrolling; the origin of the days stays fixed.
    const double timeOrigin = (days_ == DaysAs::Rows ? kDayHeaderRows : kDayHeaderColumns) - ScrollOffset();
    const double dayOrigin = days_ == DaysAs::Rows ? kHourHeaderRows : kHourHeaderColumns;
    const double from = timeOrigin + item.start * MinutePixels();
    const double length = (item.end - item.start) * MinutePixels();
    // The 2 pixels here and the 4 taken off the width leave a gap on both sides between an item
    // and the lines of its day.
    const double across = dayOrigin + item.day * DayLength() + 2;
    return days_ == DaysAs::Rows ? QRectF(from, across, length, DayLength() - 4)
                                 : QRectF(across, from, DayLength() - 4, length);
}

QRectF WeekPlanner::DayTitleRect(int day) const
{
    const double across = (days_ == DaysAs::Rows ? kHourHeaderRows : kHourHeaderColumns) + day * DayLength();
    return days_ == DaysAs::Rows ? QRectF(0, across, kDayHeaderRows, DayLength())
                                 : QRectF(across, 0, DayLength(), kDayHeaderColumns);
}

// The reverse of what ItemRect does along the time axis. The result is not limited to the day, so
// it can be negative or above 1440.
double WeekPlanner::TimeOf(QPointF point) const
{
    const double along = days_ == DaysAs::Rows ? point.x() - kDayHeaderRows : point.y() - kDayHeaderColumns;
    return (along + ScrollOffset()) / MinutePixels();
}

// The day is -1 over the title strips and beyond the last day; the minute is always brought into 0
// to 1439.
std::pair<int, int> WeekPlanner::At(QPointF point) const
{
    const double across = days_ == DaysAs::Rows ? point.y() - kHourHeaderRows : point.x() - kHourHeaderColumns;
    const double along = days_ == DaysAs::Rows ? point.x() - kDayHeaderRows : point.y() - kDayHeaderColumns;
    // The sign is tested before the conversion, because int() cuts towards zero and would turn
    // -0.5 into day 0.
    const int day = across < 0 || along < 0 ? -1 : int(across / DayLength());
    return {day < kDays ? day : -1, std::clamp(int(TimeOf(point)), 0, kDayMinutes - 1)};
}

const WeekPlanner::Item* WeekPlanner::ItemAt(QPointF point) const
{
    // The last drawn lies on top.
    for (auto item = items_.rbegin(); item != items_.rend(); ++item)
        if (ItemRect(*item).contains(point))
            return &*item;
    return nullptr;
}

// --- Painting

void WeekPlanner::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), theme::kSurface);
    const bool rows = days_ == DaysAs::Rows;
    const QRectF timeArea = rows ? QRectF(kDayHeaderRows, kHourHeaderRows, TimeLength(), DayLength() * kDays)
                                 : QRectF(kHourHeaderColumns, kDayHeaderColumns, DayLength() * kDays, TimeLength());

    // The cells, with a firmer line at each hour.
    painter.save();
    // Keeps scrolled lines and items out of the strips of titles.
    painter.setClipRect(timeArea);
    // Runs up to and including 1440, so that the last cell gets its closing line.
    for (int minute = 0; minute <= kDayMinutes; minute += unit_) {
        const double at = (rows ? kDayHeaderRows : kDayHeaderColumns) + minute * MinutePixels() - ScrollOffset();
        painter.setPen(minute % 60 == 0 ? theme::kBorder : theme::kSurfaceAlt.darker(106));
        rows ? painter.drawLine(QPointF(at, timeArea.top()), QPointF(at, timeArea.bottom()))
             : painter.drawLine(QPointF(timeArea.left(), at), QPointF(timeArea.right(), at));
    }
    painter.setPen(theme::kBorder);
    for (int day = 0; day <= kDays; ++day) {
        const double at = (rows ? kHourHeaderRows : kHourHeaderColumns) + day * DayLength();
        rows ? painter.drawLine(QPointF(timeArea.left(), at), QPointF(timeArea.right(), at))
             : painter.drawLine(QPointF(at, timeArea.top()), QPointF(at, timeArea.bottom()));
    }

    // The items.
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Item& item : items_) {
        const QRectF box = ItemRect(item).adjusted(1, 1, -1, -1);
        painter.setBrush(theme::kAccentSoft);
        painter.setPen(QPen(item.id == selected_ ? theme::kAccentDark : theme::kAccent, item.id == selected_ ? 2 : 1));
        painter.drawRoundedRect(box, theme::kRadius, theme::kRadius);
        painter.setPen(theme::kText);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        const QRectF inside = box.adjusted(4, 2, -4, -2);
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.caption);
        painter.setFont(font());
        const double captionHeight = QFontMetricsF(bold).height();
        painter.drawText(inside.adjusted(0, captionHeight, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         item.lines.join('\n'));
    }
    // Lifts the clip to the time area, which would otherwise cut away the strips painted next.
    painter.restore();

    // The titles of the days and the hours.
    painter.setPen(theme::kBorder);
    painter.fillRect(rows ? QRectF(0, 0, width(), kHourHeaderRows) : QRectF(0, 0, width(), kDayHeaderColumns),
                     theme::kSurfaceAlt);
    painter.fillRect(rows ? QRectF(0, 0, kDayHeaderRows, height()) : QRectF(0, 0, kHourHeaderColumns, height()),
                     theme::kSurfaceAlt);
    for (int day = 0; day < kDays; ++day) {
        painter.setPen(theme::kText);
        // A day without a title is left blank, as value() gives an empty text beyond the end of
        // the list.
        painter.drawText(DayTitleRect(day).adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         titles_.value(day));
    }
    painter.save();
    // The hours move with the scrolling, so they get a clip of their own that keeps them out of
    // the corner.
    painter.setClipRect(rows ? QRectF(kDayHeaderRows, 0, TimeLength(), kHourHeaderRows)
                             : QRectF(0, kDayHeaderColumns, kHourHeaderColumns, TimeLength()));
    painter.setPen(theme::kMutedText);
    for (int hour = 0; hour < 24; ++hour) {
        const double at = (rows ? kDayHeaderRows : kDayHeaderColumns) + hour * 60 * MinutePixels() - ScrollOffset();
        const QRectF label = rows ? QRectF(at + 2, 0, 60 * MinutePixels(), kHourHeaderRows)
                                  : QRectF(0, at + 1, kHourHeaderColumns - 4, 18);
        painter.drawText(label, (rows ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, TimeText(hour * 60));
    }
    painter.restore();
}

void WeekPlanner::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The range depends on the size of the viewport and must be renewed before the scroll position
    // is set.
    UpdateScrollBars();
    ScrollToMinute(scrolledTo_);
}

bool WeekPlanner::viewportEvent(QEvent* event)
{
    // Item places are in viewport coordinates, as is the position of this event, while the tip
    // itself is placed in global ones.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const Item* item = ItemAt(help->pos()))
            QToolTip::showText(help->globalPos(), (QStringList{item->caption} + item->lines).join('\n'), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// --- The mouse and the keys

void WeekPlanner::mousePressEvent(QMouseEvent* event)
{
    Guarded([&] {
        const Item* item = ItemAt(event->position());
        if (!item || event->button() != Qt::LeftButton)
            return;
        // Another click on the selected item fires nothing, but can still start a drag.
        if (item->id != selected_) {
            selected_ = item->id;
            viewport()->update();
            onSelect(item->id);
        }
        const QRectF box = ItemRect(*item);
        const double along = days_ == DaysAs::Rows ? event->position().x() : event->position().y();
        const double first = days_ == DaysAs::Rows ? box.left() : box.top();
        const double last = days_ == DaysAs::Rows ? box.right() : box.bottom();
        // The start is tested first, so on an item 8 pixels long a press at 4 resizes its start.
        drag_ = along - first < kEdge ? Drag::Start : last - along < kEdge ? Drag::End : Drag::Move;
        dragFrom_ = event->position();
        // Each move is worked out from this copy and not from the last provisional place, so
        // rounding does not add up.
        dragged_ = *item;
    });
}

void WeekPlanner::mouseMoveEvent(QMouseEvent* event)
{
    if (drag_ == Drag::None || !dragged_)
        return;
    const double shift = TimeOf(event->position()) - TimeOf(dragFrom_);
    // Rounds the shift, not the time: with a unit of 30, a shift of 40 minutes gives 30 and one of
    // 50 gives 60. An item starting at 08:10 therefore keeps its ten minutes.
    const int steps = int(std::lround(shift / unit_)) * unit_;
    Item moved = *dragged_;
    if (drag_ == Drag::Move) {
        moved.start += steps;
        moved.end += steps;
        const int day = At(event->position()).first;
        // Beyond the days the item goes back to the day it had at the press.
        if (day >= 0)
            moved.day = day;
    } else if (drag_ == Drag::Start) {
        // At least one unit stays between the two ends, here and when the end is dragged.
        moved.start = std::min(moved.start + steps, moved.end - unit_);
    } else {
        moved.end = std::max(moved.end + steps, moved.start + unit_);
    }
    // A step that would leave the day is passed over, and the item stays at its last allowed
    // place.
    if (moved.start < 0 || moved.end > kDayMinutes)
        return;
    // Provisional: nobody is told until the button is released.
    for (Item& item : items_)
        if (item.id == moved.id)
            item = moved;
    viewport()->update();
}

void WeekPlanner::mouseReleaseEvent(QMouseEvent*)
{
    Guarded([&] {
        if (drag_ == Drag::None || !dragged_)
            return;
        // The drag is over before any handler runs, so a mouse move arriving meanwhile changes
        // nothing.
        drag_ = Drag::None;
        const Item before = *std::exchange(dragged_, std::nullopt);
        const Item* now = FindItem(before.id);
        // The item may have been removed during the drag, or have come back to its old place;
        // neither counts as a change.
        if (!now || (now->day == before.day && now->start == before.start && now->end == before.end))
            return;
        // A copy, since `now` points into items_, where the loop below writes the old state back.
        const Item after = *now;
        for (Item& item : items_)
            if (item.id == before.id)
                item = before;
        // Works on the item as it was before the drag, so a refusal leaves it there.
        ChangeItem(after.id, after.day, after.start, after.end);
    });
}

void WeekPlanner::mouseDoubleClickEvent(QMouseEvent* event)
{
    Guarded([&] {
        if (ItemAt(event->position()))
            return;
        const auto [day, minute] = At(event->position());
        // Reports the start of the cell: with a unit of 30, minute 500 becomes 480.
        if (day >= 0)
            onCellDoubleClicked(day, minute - minute % unit_);
    });
}

void WeekPlanner::keyPressEvent(QKeyEvent* event)
{
    // Only fires the event; removing the item is left to the handler. Without a selection the key
    // goes on to the base class, like the others.
    if (event->key() == Qt::Key_Delete && selected_ != 0) {
        Guarded([&] { onDeleteKey(selected_); });
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}
