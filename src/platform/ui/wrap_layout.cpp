/*
 * Flows the non-empty items into lines from left to right. Arrange makes the one walk for both
 * purposes: setGeometry gives it a callback that places each item, while heightForWidth gives none
 * and wants only the height.
 */
#include "platform/ui/wrap_layout.h"

WrapLayout::WrapLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins({});
}

WrapLayout::~WrapLayout()
{
    qDeleteAll(items_);
}

QSize WrapLayout::minimumSize() const
{
    QSize size(0, 0);
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->sizeHint());
    return size;
}

void WrapLayout::setGeometry(const QRect& area)
{
    QLayout::setGeometry(area);
    Arrange(area, [](QLayoutItem& item, const QRect& place) { item.setGeometry(place); });
}

int WrapLayout::Arrange(const QRect& area, void (*place)(QLayoutItem&, const QRect&)) const
{
    QPoint next = area.topLeft();
    int bottom = area.top();
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // The first item of a line stays even when it is too wide, so no line is left empty. In a
        // width of 100 with spacing 5, a 40 wide item after one of 60 would start at 65 and end at
        // 105, so it wraps.
        if (next.x() > area.left() && next.x() + size.width() > area.right() + 1)
            next = {area.left(), bottom + spacing()};
        if (place)
            place(*item, {next, size});
        next.rx() += size.width() + spacing();
        bottom = std::max(bottom, next.y() + size.height());
    }
    return bottom - area.top();
}
