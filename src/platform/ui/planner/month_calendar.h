// A month to pick a day from, with a colour for each date: `Custom<MonthCalendar>().As(calendar_)`.
#pragma once

#include "platform/values/event.h"

#include <QCalendarWidget>

#include <map>

class MonthCalendar : public QCalendarWidget {
public:
    using Marks = std::map<QDate, QColor>;

    /// Starts on today.
    MonthCalendar();

    QDate Date() const { return selectedDate(); }
    /// Also turns to its month. Does not fire `onDayChosen`.
    void SetDate(QDate day);
    /// The first day of the month in sight.
    QDate Month() const { return {yearShown(), monthShown(), 1}; }

    const Marks& GetMarks() const { return marks_; }
    void SetMarks(Marks marks);

    /// The user has picked another day, with the mouse or the keys.
    Event<void(QDate)> onDayChosen;
    /// Another month has come into sight, for whatever reason.
    Event<void()> onMonthChanged;

protected:
    void paintCell(QPainter* painter, const QRect& cell, QDate day) const override;

private:
    Marks marks_;
    bool settingDate_ = false;
};
