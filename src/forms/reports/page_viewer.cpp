/*
 * Shows a printout as a column of sheets, of which only the visible ones are painted. Arrange
 * turns the zoom and the window size into a scale, a page size and a page pitch, which is the page
 * height plus one gap; painting, page numbers and jumps all count in that pitch. Whatever changes
 * the zoom, the size or the printout must therefore call Arrange before the pitch is used again.
 */
#include "forms/reports/page_viewer.h"

#include "platform/report/paint.h"
#include "platform/ui/theme.h"

#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int kGap = 12;
constexpr int kScrollStep = 40;

} // namespace

PageViewer::PageViewer()
{
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A bar that came and went would change the room into which the page is fitted.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setSingleStep(kScrollStep);
}

void PageViewer::Show(const report::Printout& printout)
{
    printout_ = &printout;
    // Arrange sets the scroll range for the new printout and keeps the old position, so the jump
    // to page 1 has to follow it.
    Arrange();
    GoToPage(1);
}

void PageViewer::SetZoom(int percent)
{
    zoom_ = percent;
    Arrange();
}

int PageViewer::PageNumber() const
{
    // The page in the middle of the view counts as the current one. With a pitch of 1000, a view
    // 600 high and the bar at 750, the middle is 1050, which is page 2. In a view higher than one
    // page, half a pitch is used instead, so that the topmost page counts.
    const int middle = verticalScrollBar()->value() + std::min(viewport()->height(), pagePitch_) / 2;
    return std::min(middle / pagePitch_ + 1, PageCount());
}

void PageViewer::GoToPage(int number)
{
    verticalScrollBar()->setValue((number - 1) * pagePitch_);
}

void PageViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), theme::kBorder);
    const int scrolled = verticalScrollBar()->value();
    const int left = std::max(kGap, (viewport()->width() - pageSize_.width()) / 2) - horizontalScrollBar()->value();
    for (int index = scrolled / pagePitch_; index < PageCount(); ++index) {
        const QRect sheet({left, kGap + index * pagePitch_ - scrolled}, pageSize_);
        if (sheet.top() > viewport()->height())
            break;
        painter.fillRect(sheet.translated(1, 2), theme::kDisabledText);
        painter.fillRect(sheet, Qt::white);
        painter.save();
        painter.setClipRect(sheet);
        painter.translate(sheet.topLeft());
        painter.scale(pixelsPerMillimetre_, pixelsPerMillimetre_);
        report::PaintPage(painter, printout_->pages[index]);
        painter.restore();
    }
}

void PageViewer::resizeEvent(QResizeEvent*)
{
    Arrange();
}

void PageViewer::Arrange()
{
    if (!printout_)
        return;
    // The position is kept in pages, since the pitch is about to change: 500 at a pitch of 1000 is
    // half a page, and becomes 1000 at a pitch of 2000.
    const double position = double(verticalScrollBar()->value()) / pagePitch_;
    const QSizeF paper(printout_->paper.width, printout_->paper.height);
    const QSize view = viewport()->size();
    // The height is that of the whole widget, not of the viewport, so that a horizontal bar coming
    // or going does not change the scale. The lower bound keeps the room positive in a tiny
    // window.
    const QSize room = QSize(view.width() - 2 * kGap, height() - 2 * kGap).expandedTo({kGap, kGap});
    pixelsPerMillimetre_ = paper.scaled(room, Qt::KeepAspectRatio).width() / paper.width() * zoom_ / kFitZoom;
    pageSize_ = (paper * pixelsPerMillimetre_).toSize();
    pagePitch_ = pageSize_.height() + kGap;

    // Far enough for the last page to come to the top.
    const int lastTop = (PageCount() - 1) * pagePitch_;
    verticalScrollBar()->setRange(0, lastTop + std::max(0, pagePitch_ + kGap - view.height()));
    verticalScrollBar()->setPageStep(zoom_ <= kFitZoom ? pagePitch_ : view.height());
    // The range has to be set first, because the bar cuts a value to its present range.
    verticalScrollBar()->setValue(qRound(position * pagePitch_));
    horizontalScrollBar()->setRange(0, pageSize_.width() + 2 * kGap - view.width());
    horizontalScrollBar()->setPageStep(view.width());
    viewport()->update();
}
