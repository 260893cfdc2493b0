// The period of a generation or a deletion: a start date and a length of a week, a month, a quarter or half a year.
#pragma once

#include "forms/base/dialog_form.h"

#include <QDate>

enum class PeriodLength { Week, Month, Quarter, HalfYear };

/// The last day of the period that starts on `start`. Months end as the platform's month step has them end.
QDate PeriodEnd(QDate start, PeriodLength length);
/// The start of the next period (`steps` 1) or of the previous one (-1).
QDate MovePeriod(QDate start, PeriodLength length, int steps);

/// A dialog without data whose inputs hold such a period: "okres", "data_od" and "data_do". Changing the start or the
/// length moves the end; "<<" and ">>" move the start.
class SchedulePeriodDialog : public TfABFDSetsDlg {
protected:
    ui::Element PeriodControls();
    /// A month from today.
    void StartPeriod();
    void SetPeriodEnd();
    void MovePeriodStart(int steps);
    /// Runs after each change of the period.
    virtual void PeriodChanged() {}

    /// The checks of the dates, each with its own message.
    struct PeriodMessages {
        QString noStart;
        QString noEnd;
        QString endBeforeStart;
    };
    void CheckPeriod(const PeriodMessages& messages);
    QDate First() { return Input("data_od").AsDate(); }
    QDate Last() { return Input("data_do").AsDate(); }

private:
    PeriodLength Length() { return static_cast<PeriodLength>(Input("okres").AsInt()); }
};
