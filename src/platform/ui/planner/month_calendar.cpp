/*
 * Shows a month in Polish, starting on Monday, and paints its day cells in the theme's colours.
 * Qt's signals are passed on as onDayChosen and onMonthChanged; settingDate_ holds the first one
 * back while SetDate is at work. The marks are only stored, and paintCell looks them up for each
 * day it draws.
 */
#include "platform/ui/planner/month_calendar.h"

#include "platform/ui/theme.h"
#include "platform/values/clock.h"
#include "platform/values/error.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QTextCharFormat>

MonthCalendar::MonthCalendar()
{
    setLocale(QLocale(QLocale::Polish));
    setFirstDayOfWeek(Qt::Monday);
    setVerticalHeaderFormat(NoVerticalHeader);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Comes before the signals are connected, so the starting date fires no event.
    setSelectedDate(Today());

    QTextCharFormat weekend;
    weekend.setForeground(theme::kDanger);
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        setWeekdayTextFormat(day, weekend);

    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!settingDate_)
            Guarded([this] { onDayChosen(Date()); });
    });
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { Guarded([this] { onMonthChanged(); }); });
}

void MonthCalendar::SetDate(QDate day)
{
    // Puts the old value back on every way out. onMonthChanged is not held back and still fires
    // when the month turns.
    const QScopedValueRollback quiet(settingDate_, true);
    setSelectedDate(day);
    showSelectedDate();
}

void MonthCalendar::SetMarks(Marks marks)
{
    marks_ = std::move(marks);
    updateCells();
}

void MonthCalendar::paintCell(QPainter* painter, const QRect& cell, QDate day) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(cell, theme::kSurface);

    // The chosen day is outlined rather than filled, so that its mark still shows.
    const bool chosen = day == Date();
    const auto mark = marks_.find(day);
    // A mark's colour goes before the soft accent, which fills the chosen day only when it has no
    // mark.
    painter->setBrush(mark != marks_.end() ? QBrush(mark->second) : chosen ? QBrush(theme::kAccentSoft) : QBrush());
    painter->setPen(chosen ? QPen(theme::kAccent, 2) : QPen(Qt::NoPen));
    painter->drawRoundedRect(cell.adjusted(1, 1, -1, -1), theme::kRadius, theme::kRadius);

    QFont digits = font();
    digits.setBold(chosen || day == Today());
    digits.setUnderline(day == Today());
    painter->setFont(digits);
    // Qt counts from Monday as 1 to Sunday as 7, so this covers both days.
    const bool weekend = day.dayOfWeek() >= Qt::Saturday;
    // Days of the neighbouring months are greyed even at a weekend, and so is the whole of a
    // disabled calendar.
    painter->setPen(day.month() != monthShown() || !isEnabled() ? theme::kDisabledText
                    : weekend                                   ? theme::kDanger
                                                                : theme::kText);
    painter->drawText(cell, Qt::AlignCenter, QString::number(day.day()));
    painter->restore();
}
