/*
 * Keeps a start date, an end date and a length consistent for the dialogs that work on a period. A
 * change of the start or the length recalculates the end, while the end can still be edited by
 * hand. Either way PeriodChanged is called, where a derived dialog can react. Derived dialogs
 * place PeriodControls in their content, call StartPeriod while building, and call CheckPeriod
 * before using the dates.
 */
#include "scheduling/forms/schedules/schedule_period.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "platform/values/clock.h"

using namespace ui;

// The end is inclusive, hence the day taken off: a week from the 1st ends on the 7th, and a month
// from 15 March on 14 April.
QDate PeriodEnd(QDate start, PeriodLength length)
{
    switch (length) {
    case PeriodLength::Week:
        return start.addDays(6);
    case PeriodLength::Month:
        return start.addMonths(1).addDays(-1);
    case PeriodLength::Quarter:
        return start.addMonths(3).addDays(-1);
    case PeriodLength::HalfYear:
        return start.addMonths(6).addDays(-1);
    }
    return start;
}

// Negative steps go back. QDate falls back to the last day of a shorter month, so 31 January moved
// by one month becomes 28 or 29 February.
QDate MovePeriod(QDate start, PeriodLength length, int steps)
{
    switch (length) {
    case PeriodLength::Week:
        return start.addDays(7 * steps);
    case PeriodLength::Month:
        return start.addMonths(steps);
    case PeriodLength::Quarter:
        return start.addMonths(3 * steps);
    case PeriodLength::HalfYear:
        return start.addMonths(6 * steps);
    }
    return start;
}

Element SchedulePeriodDialog::PeriodControls()
{
    const ListItems lengths{{"tydzień", "0"}, {"miesiąc", "1"}, {"kwartał", "2"}, {"pół roku", "3"}};
    return Form{
        {"Okres:", Radio{"okres", lengths}.Columns(4).OnChange([this] { SetPeriodEnd(); })},
        {"Data od - do:", Row{Button{"<<", [this] { MovePeriodStart(-1); }},
                              Date{"data_od"}.OnChange([this] { SetPeriodEnd(); }), "-",
                              Date{"data_do"}.OnChange([this] { PeriodChanged(); }),
                              Button{">>", [this] { MovePeriodStart(1); }}, Spacer{}}},
    }
        .Source(Inputs());
}

void SchedulePeriodDialog::StartPeriod()
{
    // The code of a month in the list of lengths above.
    Input("okres") = "1";
    Input("data_od") = Today();
    SetPeriodEnd();
}

void SchedulePeriodDialog::SetPeriodEnd()
{
    // An invalid start leaves the end as it is, but PeriodChanged still runs, so a derived dialog
    // learns that the period is incomplete.
    if (First().isValid())
        Input("data_do") = PeriodEnd(First(), Length());
    PeriodChanged();
}

void SchedulePeriodDialog::MovePeriodStart(int steps)
{
    if (!First().isValid())
        return;
    // The start moves first and the end is then derived from it, which replaces an end typed by
    // hand.
    Input("data_od") = MovePeriod(First(), Length(), steps);
    SetPeriodEnd();
}

void SchedulePeriodDialog::CheckPeriod(const PeriodMessages& messages)
{
    Require(Input("data_od"), messages.noStart);
    Require(Input("data_do"), messages.noEnd);
    // Both dates are known to be present here. Equal dates pass and make a period of one day.
    Refuse(First() > Last(), Input("data_do"), messages.endBeforeStart);
}
