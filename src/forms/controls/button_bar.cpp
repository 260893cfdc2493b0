/*
 * Lays tool buttons along a strip, in a row or a column, and scrolls them with two arrow buttons
 * when they do not fit. A change of look goes through Restyle, which ends in Arrange; Arrange sets
 * the geometry and clamps scrolled_, so other methods may shift scrolled_ roughly and then call
 * it. A click reaches ItemButtonClick, which puts the button down, runs its action or onItemClick,
 * and restores the earlier button if that throws. Lengths are reckoned along the bar, with Along
 * swapping the sides, so that one calculation serves both directions.
 */
#include "forms/controls/button_bar.h"

#include "platform/ui/action.h"
#include "platform/ui/icons.h"
#include "platform/ui/leaving.h"
#include "platform/ui/window.h"
#include "platform/values/error.h"

#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <numeric>

namespace {

constexpr int kArrowSize = 24;
constexpr int kIconSize = 22;
constexpr int kTallestButton = 72;

} // namespace

/// Keeps the picture and the caption together in the middle, however tall the button is.
void TtvButtonBarItem::paintEvent(QPaintEvent*)
{
    QStyleOptionToolButton label;
    initStyleOption(&label);
    // The ground is drawn over the whole button without text or icon, so the frame fills it while
    // the label gets a smaller rectangle of its own.
    QStyleOptionToolButton ground = label;
    ground.text.clear();
    ground.icon = {};
    // Half of the spare height goes above the label and half below: a button 72 high with a hint
    // of 50 gives 11, so the label is inset by 13 at both ends. A button lower than its hint gives
    // 0.
    const int spare = std::max(height() - sizeHint().height(), 0) / 2;
    label.rect.adjust(2, spare + 2, -2, -spare - 2);
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_ToolButton, ground);
    painter.drawControl(QStyle::CE_ToolButtonLabel, label);
}

// vertical_ is declared first among the members, so it is set before mostSize_ and the arrows read
// it. Only a vertical bar starts with a limit on the button length.
TtvButtonBar::TtvButtonBar(Qt::Orientation orientation)
    : vertical_(orientation == Qt::Vertical),
      mostSize_(vertical_ ? kTallestButton : 0),
      strip_(new QWidget(this)),
      previous_(NewArrow(vertical_ ? Qt::UpArrow : Qt::LeftArrow, -1)),
      next_(NewArrow(vertical_ ? Qt::DownArrow : Qt::RightArrow, 1))
{
    const QSizePolicy lying(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSizePolicy(vertical_ ? lying.transposed() : lying);
}

// The strip owns the button and clips it, while items_ holds a plain pointer in display order.
// Nothing takes a button out of items_ for good, so one that is not wanted must be hidden, not
// deleted.
TtvButtonBarItem& TtvButtonBar::AddItem(const QString& caption, const QString& icon, int tag)
{
    auto* item = new TtvButtonBarItem;
    item->setParent(strip_);
    item->setText(caption);
    item->setIcon(Icon(icon));
    item->setIconSize({kIconSize, kIconSize});
    item->setAutoRaise(true);
    item->setFocusPolicy(Qt::TabFocus);
    item->tag = tag;
    // Qt keeps a child hidden when it joins a parent already on screen, and ShownItems would then
    // leave it out.
    item->show();
    item->installEventFilter(this);
    connect(item, &QToolButton::clicked, this, [this, item] { Guarded([&] { ItemButtonClick(*item); }); });
    items_.push_back(item);
    Restyle();
    return *item;
}

// Gives Count(), not -1, for a button that is not in the bar.
int TtvButtonBar::IndexOf(const TtvButtonBarItem& item) const
{
    return int(std::find(items_.begin(), items_.end(), &item) - items_.begin());
}

// The first match in display order wins. Since a tag is 0 unless set, looking for 0 can find a
// button that nobody tagged.
TtvButtonBarItem* TtvButtonBar::FindByTag(int tag) const
{
    for (TtvButtonBarItem* item : items_)
        if (item->tag == tag)
            return item;
    return nullptr;
}

TtvButtonBarItem* TtvButtonBar::FindByName(const QString& name) const
{
    for (TtvButtonBarItem* item : items_)
        if (item->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

// The index counts places after the button was taken out: in A B C D, moving A to 2 gives B C A D.
// An index out of range is clamped to the nearest end.
void TtvButtonBar::MoveItem(TtvButtonBarItem& item, int index)
{
    std::erase(items_, &item);
    items_.insert(items_.begin() + std::clamp(index, 0, Count()), &item);
    // Qt keeps its tab order apart from items_, so the neighbours are linked again pair by pair.
    for (size_t next = 1; next < items_.size(); ++next)
        setTabOrder(items_[next - 1], items_[next]);
    Arrange();
}

int TtvButtonBar::DownIndex() const
{
    for (int index = 0; index < Count(); ++index)
        if (GetItem(index).isChecked())
            return index;
    return -1;
}

// An index out of range leaves no button down. With the check style off the buttons are not
// checkable, so marking them has no effect and DownIndex stays at -1.
void TtvButtonBar::SetDown(int index)
{
    for (int each = 0; each < Count(); ++each)
        GetItem(each).setChecked(each == index);
    if (index < 0 || index >= Count() || !isVisible())
        return;
    const TtvButtonBarItem& item = GetItem(index);
    const int start = vertical_ ? item.y() : item.x();
    // Scrolls just far enough to show the whole button: in a strip of 200, a button at 180 with
    // length 60 overhangs by 40, so scrolled_ grows by 40. A button at -30 takes 30 off.
    const int overhang = start + Along(item.size()).width() - Along(strip_->size()).width();
    scrolled_ += start < 0 ? start : std::max(overhang, 0);
    Arrange();
}

void TtvButtonBar::SetCheckStyle(bool checkStyle)
{
    checkStyle_ = checkStyle;
    Restyle();
}

void TtvButtonBar::SetShowCaptions(bool shown)
{
    showCaptions_ = shown;
    Restyle();
}

void TtvButtonBar::SetGlyphOnTop(bool onTop)
{
    glyphOnTop_ = onTop;
    Restyle();
}

void TtvButtonBar::SetButtonSizes(int least, int most)
{
    leastSize_ = most > 0 ? std::min(least, most) : least;
    mostSize_ = most;
    Restyle();
}

QSize TtvButtonBar::sizeHint() const
{
    return Along({ButtonSize().width() * int(ShownItems().size()), ButtonSize().height()});
}

QSize TtvButtonBar::minimumSizeHint() const
{
    return Along({ButtonSize().width() + 2 * kArrowSize, ButtonSize().height()});
}

bool TtvButtonBar::event(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        Arrange();
    // Polish comes before the first show, when the bar has normally been put into its window; in
    // the constructor there would be no window to find.
    if (Window* owner = event->type() == QEvent::Polish ? WindowOf(this) : nullptr)
        owner->Watch(*this, [this] { FollowActions(); });
    return QWidget::event(event);
}

// These two events arrive even while the bar itself is off screen. Hidden buttons count neither
// for the size hint nor for the layout, so both are worked out again.
bool TtvButtonBar::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        updateGeometry();
        Arrange();
    }
    return false;
}

QToolButton* TtvButtonBar::NewArrow(Qt::ArrowType type, int direction)
{
    auto* arrow = new QToolButton(this);
    arrow->setArrowType(type);
    arrow->setAutoRaise(true);
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    // One step is a full strip length, and Arrange cuts off whatever goes past either end.
    connect(arrow, &QToolButton::clicked, this, [this, direction] {
        scrolled_ += direction * Along(strip_->size()).width();
        Arrange();
    });
    return arrow;
}

void TtvButtonBar::ItemButtonClick(TtvButtonBarItem& item)
{
    // Comes before the button is put down, so if it throws, the bar has not changed yet.
    LeaveFocusedEditor(this);
    const int before = DownIndex();
    // The handler already finds the new button down. If it throws, the old one is put back and the
    // error goes on to the Guarded call in AddItem.
    SetDown(IndexOf(item));
    try {
        if (item.action)
            item.action->Execute();
        else
            onItemClick(IndexOf(item));
    } catch (...) {
        SetDown(before);
        throw;
    }
}

void TtvButtonBar::FollowActions()
{
    for (TtvButtonBarItem* item : items_) {
        if (!item->action)
            continue;
        // Update runs first, so that the caption and the two states are read as it leaves them.
        item->action->Update();
        item->setText(item->action->caption);
        item->setEnabled(item->action->enabled);
        item->setVisible(item->action->visible);
    }
}

void TtvButtonBar::Restyle()
{
    const auto captioned = glyphOnTop_ ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon;
    for (TtvButtonBarItem* item : items_) {
        item->setCheckable(checkStyle_);
        // A button without an icon keeps its text even when captions are off, or it would be
        // blank.
        item->setToolButtonStyle(item->icon().isNull() ? Qt::ToolButtonTextOnly
                                 : showCaptions_       ? captioned
                                                       : Qt::ToolButtonIconOnly);
        if (!showCaptions_ && item->toolTip().isEmpty())
            item->setToolTip(item->text());
    }
    updateGeometry();
    Arrange();
}

void TtvButtonBar::Arrange()
{
    const auto shown = ShownItems();
    const int count = int(shown.size());
    const QSize room = Along(size());
    const auto place = [&](QWidget* widget, int start, int length) {
        const QRect lying(start, 0, length, room.height());
        widget->setGeometry(vertical_ ? QRect(0, start, room.height(), length) : lying);
    };

    // Takes an equal share of the room, but no less than the longest button needs: 4 buttons
    // needing up to 80 get 100 each in a room of 400.
    int length = std::max(room.width() / std::max(count, 1), ButtonSize().width());
    if (mostSize_ > 0)
        length = std::min(length, mostSize_);
    // Buttons of one width where they fit so; else each as wide as its own text, where that saves scrolling.
    std::vector<int> lengths(size_t(count), length);
    // In a room of 300 those 4 would take 320. If their own lengths are 80, 60, 60 and 60, they
    // sum to 260, and each gets 10 of the 40 left over. If even the own lengths do not fit, the
    // common length is restored and the bar scrolls. Dividing by count is possible here because an
    // empty bar cannot enter this branch.
    if (count * length > room.width()) {
        int own = 0;
        for (int index = 0; index < count; ++index)
            own += lengths[size_t(index)] = std::max(Along(shown[size_t(index)]->sizeHint()).width(), leastSize_);
        if (own <= room.width())
            for (int& each : lengths)
                each += (room.width() - own) / count;
        else
            std::ranges::fill(lengths, length);
    }
    const int total = std::accumulate(lengths.begin(), lengths.end(), 0);
    const int arrow = total > room.width() ? kArrowSize : 0;
    // The arrows take their room from the strip: a total of 500 in a room of 300 leaves 252
    // visible, so scrolled_ may run from 0 to 248.
    const int hidden = std::max(total - (room.width() - 2 * arrow), 0);
    scrolled_ = std::clamp(scrolled_, 0, hidden);

    place(previous_, 0, arrow);
    place(next_, room.width() - arrow, arrow);
    place(strip_, arrow, room.width() - 2 * arrow);
    previous_->setVisible(arrow > 0);
    next_->setVisible(arrow > 0);
    previous_->setEnabled(scrolled_ > 0);
    next_->setEnabled(scrolled_ < hidden);
    for (int index = 0, start = 0; index < count; start += lengths[size_t(index)], ++index)
        place(shown[size_t(index)], start - scrolled_, lengths[size_t(index)]);
}

std::vector<TtvButtonBarItem*> TtvButtonBar::ShownItems() const
{
    auto shown = items_;
    // isHidden looks at the button's own state. isVisible would be false for buttons of a bar not
    // yet on screen, and the size hint would come out empty.
    std::erase_if(shown, [](const TtvButtonBarItem* item) { return item->isHidden(); });
    return shown;
}

/// No caption is ever cut: the bar scrolls instead.
QSize TtvButtonBar::ButtonSize() const
{
    QSize largest(leastSize_, 0);
    for (const TtvButtonBarItem* item : ShownItems())
        largest = largest.expandedTo(Along(item->sizeHint()));
    return largest;
}
