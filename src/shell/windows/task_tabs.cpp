/*
 * Draws the band of tabs by hand and reports clicks without acting on them. Tab 0 is the start
 * page, so a task's tab is its number plus one, and both ShowTasks and mousePressEvent convert
 * between the two. CloseMark is the one place that says where the cross lies, so that painting and
 * clicking agree.
 */
#include "shell/windows/task_tabs.h"

#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kHeight = 34;
constexpr int kPadding = 14;
constexpr int kMarkSide = 18;
constexpr int kRadius = 6;

} // namespace

TaskTabs::TaskTabs()
{
    setFocusPolicy(Qt::NoFocus);
    setExpanding(false);
    // Without scroll buttons the tabs have to shrink when room is short, down to
    // minimumTabSizeHint.
    setUsesScrollButtons(false);
    // Moves must arrive with no button held, since each one repaints the tab and cross under the
    // mouse.
    setMouseTracking(true);
    addTab("Start");
    setTabToolTip(0, "Strona startowa (Alt+Home)");
}

void TaskTabs::ShowTasks(const QStringList& captions, int current)
{
    while (count() > 1)
        removeTab(1);
    for (const QString& caption : captions)
        addTab(caption);
    setCurrentIndex(current + 1);
}

QSize TaskTabs::tabSizeHint(int index) const
{
    return {fontMetrics().horizontalAdvance(tabText(index)) + 2 * kPadding + 2 + (index > 0 ? kMarkSide : 0), kHeight};
}

QSize TaskTabs::minimumTabSizeHint(int index) const
{
    // A long tab may shrink to 2 * (14 + 18) = 64; one that is narrower already keeps its width.
    return tabSizeHint(index).boundedTo({2 * (kPadding + kMarkSide), kHeight});
}

QRect TaskTabs::CloseMark(int index) const
{
    const QRect tab = tabRect(index);
    // The start page gets a null rectangle, which contains no point and has width 0, so callers
    // can use it as it is.
    return index > 0 ? QRect(tab.right() - kMarkSide - kPadding / 2, (kHeight - kMarkSide) / 2, kMarkSide, kMarkSide)
                     : QRect();
}

void TaskTabs::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int index = 0; index < count(); ++index)
        PaintTab(painter, index);
}

void TaskTabs::PaintTab(QPainter& painter, int index) const
{
    const QRect tab = tabRect(index);
    // (-1, -1) lies in no tab, so nothing lights up when the band is disabled or the mouse
    // elsewhere.
    const QPoint mouse = underMouse() && isEnabled() ? mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    const bool current = index == currentIndex();
    painter.setPen(Qt::NoPen);
    if (current || tab.contains(mouse)) {
        // The current tab has the colour of the top of its page.
        painter.setBrush(!current ? theme::kAccent : index == 0 ? theme::kWindow : theme::kSurface);
        // Six pixels longer than the tab, so that the lower round corners fall below it and the
        // foot looks square.
        painter.drawRoundedRect(tab.adjusted(0, 0, 0, kRadius), kRadius, kRadius);
    }
    const QRect mark = CloseMark(index);
    if (mark.contains(mouse)) {
        painter.setBrush(current ? theme::kLine : theme::kAccentDark);
        painter.drawEllipse(mark);
    }

    painter.setPen(QPen(current ? theme::kText : isEnabled() ? theme::kSurface : theme::kDisabledText, 1.2));
    const QRect words = tab.adjusted(kPadding, 0, -kPadding - mark.width(), 0);
    painter.drawText(words, Qt::AlignVCenter, fontMetrics().elidedText(tabText(index), Qt::ElideRight, words.width()));
    if (!mark.isNull()) {
        const QRectF cross = QRectF(mark).adjusted(5.5, 5.5, -5.5, -5.5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
}

/// The flow decides which tab is current, since a form may refuse to be left.
void TaskTabs::mousePressEvent(QMouseEvent* event)
{
    // Negative beyond the last tab, where a click does nothing.
    const int index = tabAt(event->pos());
    if (index >= 0 && event->button() == Qt::LeftButton)
        Guarded([&] { (CloseMark(index).contains(event->pos()) ? onClose : onChoose)(index - 1); });
}
