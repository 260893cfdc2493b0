/*
 * Paints a range of dates as a horizontal strip, with X mapping each date to a pixel. The setters
 * only store what they are given and ask for a repaint, and paintEvent draws everything from that
 * state. It goes from back to front: the strip, the sections, the scale, and last the indicators
 * with their annotations.
 */
#include "forms/controls/timeline.h"

#include "platform/ui/theme.h"
#include "platform/values/clock.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const char* const kMonths[] = {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"};

constexpr int kMarker = 10;

} // namespace

TtvTimeline::TtvTimeline()
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The default range runs from 1 January of this year to 1 January of the next.
    range_.first = QDate(Today().year(), 1, 1);
    range_.last = range_.first.addYears(1);
}

void TtvTimeline::Clear()
{
    indicators_.clear();
    sections_.clear();
    // update() only schedules a repaint, so several changes in a row end in a single one.
    update();
}

void TtvTimeline::SetRange(const Range& range)
{
    range_ = range;
    update();
}

void TtvTimeline::AddIndicator(const Indicator& indicator)
{
    indicators_.push_back(indicator);
    update();
}

void TtvTimeline::AddSection(const Section& section)
{
    sections_.push_back(section);
    update();
}

QSize TtvTimeline::sizeHint() const
{
    // With a line of 16 pixels the strip spans 32 to 41 and the lowest annotation has its baseline
    // near 92, inside the height of 116.
    return {600, fontMetrics().height() * 6 + kMarker * 2};
}

QSize TtvTimeline::minimumSizeHint() const
{
    return {200, sizeHint().height()};
}

double TtvTimeline::X(QDate date, const QRect& strip) const
{
    // At least 1, so that a range of a single day doesn't divide by zero. Over 2024, a span of 366
    // days, 1 July is day 182 and falls just left of the middle. Dates outside the range are not
    // clamped and land beside the strip.
    const double span = std::max<qint64>(1, range_.first.daysTo(range_.last));
    return strip.left() + strip.width() * double(range_.first.daysTo(date)) / span;
}

void TtvTimeline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int line = fontMetrics().height();
    const QRect strip(line, line * 2, width() - 2 * line, kMarker);
    painter.fillRect(strip, theme::kSurfaceAlt);
    painter.setPen(theme::kBorder);
    painter.drawRect(strip);

    for (const Section& section : sections_) {
        const double from = X(section.from, strip);
        const double to = X(section.to, strip);
        // At least one pixel wide, so that a section that starts and ends on the same day can
        // still be seen.
        painter.fillRect(QRectF(from, strip.top(), std::max(1.0, to - from), strip.height()), section.colour);
    }

    // Both counts are divisors below, so neither may be 0.
    const int divisions = std::max(1, range_.divisions);
    const int subdivisions = std::max(1, range_.subdivisions);
    const qint64 days = range_.first.daysTo(range_.last);
    // The end counts too: 12 divisions of 1 give 13 marks.
    for (int step = 0; step <= divisions * subdivisions; ++step) {
        const QDate date = range_.first.addDays(days * step / (divisions * subdivisions));
        const double x = X(date, strip);
        const bool division = step % subdivisions == 0;
        painter.setPen(division ? theme::kText : theme::kMutedText);
        painter.drawLine(QPointF(x, strip.top() - (division ? 6 : 3)), QPointF(x, strip.top()));
        const bool last = step == divisions * subdivisions;
        // The closing mark gets no text, which would run past the strip's right end.
        if (last)
            continue;
        if (division && date.month() == 1)
            painter.drawText(QPointF(x + 2, strip.top() - line * 0.9), QString::number(date.year()));
        else if (range_.subdivisionFormat.trimmed() == u"mmm")
            painter.drawText(QPointF(x + 2, strip.top() - 8), kMonths[date.month() - 1]);
    }

    int row = 0;
    for (const Indicator& indicator : indicators_) {
        const double x = X(indicator.date, strip);
        const QPointF centre(x, strip.center().y());
        painter.setPen(theme::kText);
        painter.setBrush(indicator.colour);
        // Shape::None matches neither branch and leaves just the annotation.
        if (indicator.shape == Shape::Circle)
            painter.drawEllipse(centre, kMarker / 2.0, kMarker / 2.0);
        else if (indicator.shape == Shape::Diamond) {
            QPainterPath diamond;
            diamond.moveTo(centre + QPointF(0, -kMarker / 2.0));
            diamond.lineTo(centre + QPointF(kMarker / 2.0, 0));
            diamond.lineTo(centre + QPointF(0, kMarker / 2.0));
            diamond.lineTo(centre + QPointF(-kMarker / 2.0, 0));
            diamond.closeSubpath();
            painter.drawPath(diamond);
        }
        if (!indicator.annotation.isEmpty()) {
            painter.setPen(indicator.colour.darker(160));
            // Annotations take turns on three lines below the strip, so that neighbours are less
            // likely to overlap. Only indicators with an annotation advance the turn.
            painter.drawText(QPointF(x - 4, strip.bottom() + line * (1.2 + row % 3)), indicator.annotation);
            ++row;
        }
    }
}
