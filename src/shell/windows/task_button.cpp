/*
 * Draws a start page task in one of two shapes and turns keys into clicks or steps. The section
 * given to the constructor fixes the shape for good, and sizeHint and paintEvent both follow it.
 * Colours come from the focus and mouse state at the moment of painting. The button knows nothing
 * of its neighbours: an arrow key goes out through onArrow, and the owner, which must have set it,
 * moves the focus.
 */
#include "shell/windows/task_button.h"

#include "platform/ui/icons.h"
#include "platform/ui/theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr QSize kTileSize{300, 88};
constexpr int kLineHeight = 28;
constexpr int kTilePadding = 16;
constexpr int kTileTitlePixels = 16;
constexpr int kTileRadius = 8;

void PaintGround(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& outline, int radius)
{
    painter.setPen(outline);
    painter.setBrush(fill);
    // Half a pixel inwards puts the middle of the one-pixel outline on pixel centres, so it stays
    // sharp and inside the rectangle.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void PaintLabel(QPainter& painter, const QRect& rect, const QString& text)
{
    painter.drawText(rect, Qt::AlignVCenter, painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

} // namespace

void PaintBadge(QPainter& painter, const QRect& square, const QIcon& icon, bool soft)
{
    const QColor ground = soft ? theme::kAccentSoft : theme::kAccent;
    PaintGround(painter, square, ground, ground, square.width() / 4);
    // A side of 28 gives an inset of 6 and an icon of 16; a tile's badge of 56 gives 12 and 32.
    const int inset = square.width() * 3 / 14;
    TintedIcon(icon, soft ? theme::kAccentDark : theme::kSurface)
        .paint(&painter, square.adjusted(inset, inset, -inset, -inset));
}

TaskButton::TaskButton(const StartEntry& entry) : isTile_(entry.section == Section::Daily), hint_(entry.hint)
{
    setText(entry.caption);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the mouse enters or leaves, which the underMouse colours need.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    if (isTile_)
        setIcon(Icon(entry.icon.isEmpty() ? "view-task" : entry.icon));
    else
        setToolTip(entry.hint);
}

QSize TaskButton::sizeHint() const
{
    // The board takes only the height from a tile's hint and gives it the width of its column.
    return isTile_ ? kTileSize : QSize(kTileSize.width() / 2, kLineHeight);
}

void TaskButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    isTile_ ? PaintTile(painter) : PaintLine(painter);
}

void TaskButton::PaintTile(QPainter& painter) const
{
    const bool active = hasFocus() || underMouse();
    PaintGround(painter, rect(), hasFocus() || isDown() ? theme::kAccentSoft : theme::kSurface,
                active ? theme::kAccent : theme::kLine, kTileRadius);
    const QRect inside = rect().adjusted(kTilePadding, kTilePadding, -kTilePadding / 2, -kTilePadding);
    PaintBadge(painter, {inside.topLeft(), QSize(inside.height(), inside.height())}, icon(), false);

    const QRect words = inside.adjusted(inside.height() + kTilePadding * 3 / 4, 0, 0, 0);
    const int flags = Qt::TextWordWrap | Qt::AlignTop;
    // Measured with the button's own font, so before the title's font is set. Title and hint are
    // centred as one block: with a hint of 16, top lies (56 - 24 - 16) / 2 = 8 below the upper
    // edge.
    const int hintHeight = hint_.isEmpty() ? 0 : painter.boundingRect(words, flags, hint_).height();
    const int titleHeight = kTileTitlePixels * 3 / 2;
    const int top = words.top() + (words.height() - titleHeight - hintHeight) / 2;
    painter.setPen(theme::kMutedText);
    painter.drawText(QRect(words.left(), top + titleHeight, words.width(), hintHeight), flags, hint_);

    QFont title = font();
    title.setPixelSize(kTileTitlePixels);
    title.setWeight(QFont::Medium);
    painter.setFont(title);
    painter.setPen(theme::kText);
    PaintLabel(painter, {words.left(), top, words.width(), titleHeight}, text());
}

void TaskButton::PaintLine(QPainter& painter) const
{
    // Focus wins over the mouse. With neither, nothing is filled and the card shows through.
    if (hasFocus())
        PaintGround(painter, rect(), theme::kAccentSoft, theme::kAccent, theme::kRadius);
    else if (underMouse())
        PaintGround(painter, rect(), theme::kHover, theme::kHover, theme::kRadius);
    painter.setPen(hasFocus() || underMouse() ? theme::kAccentDark : theme::kText);
    PaintLabel(painter, rect().adjusted(theme::kSpacing, 0, -theme::kSpacing, 0), text());
}

void TaskButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return click();
    // Arrows stop here, because the base class would move the focus by its own rules. Space still
    // reaches it and presses the button.
    case Qt::Key_Left: return onArrow({-1, 0});
    case Qt::Key_Right: return onArrow({1, 0});
    case Qt::Key_Up: return onArrow({0, -1});
    case Qt::Key_Down: return onArrow({0, 1});
    default: QAbstractButton::keyPressEvent(event);
    }
}
