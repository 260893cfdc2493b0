/*
 * Lets the user pick days on a month calendar, and a multiplicity if asked, in a modal window that
 * lives for one call of ChooseDates. Each click on a day goes through Toggle, which keeps the list
 * of picked days and redraws their marks; accepting copies the list out.
 */
#include "settlement/forms/dictionaries/date_choice.h"

#include "forms/controls/words.h"
#include "platform/ui/planner/month_calendar.h"
#include "platform/ui/theme.h"

using namespace ui;

std::optional<TfSluKalendarz::Choice> TfSluKalendarz::ChooseDates(QDate start, bool askMultiplicity)
{
    TfSluKalendarz dialog(start.isValid() ? start : QDate::currentDate(), askMultiplicity);
    if (dialog.ShowModal() != ModalResult::Ok)
        return std::nullopt;
    return Choice{dialog.dates_, dialog.multiplicity_->Value().AsInt()};
}

void TfSluKalendarz::Build()
{
    // Days alone are chosen to enter one visit or position for each of them.
    SetCaption(askMultiplicity_ ? "Wybierz daty" : "Wprowadź zbiorczo wg dat");
    // Accepting needs at least one picked day.
    Action& choose = AddAction("Wybierz", [this] { Close(ModalResult::Ok); }).EnabledWhen([this] {
        return !dates_.empty();
    });
    // The number field exists even when it is hidden, since ChooseDates reads it either way; its
    // initial 1 is then the result.
    SetContent(Column{
        Custom<MonthCalendar>().As(calendar_),
        Form{{"Krotność:", Number{}.Range(1, 999).Spin().Initial(1).Width(5).As(multiplicity_)}}.VisibleWhen(
            [this] { return askMultiplicity_; }),
    });
    SetButtons(Row{Spacer{}, Button(choose).Primary().Default(), Button{"Anuluj", ModalResult::Cancel}.Cancels()});
    calendar_->SetDate(start_);
    calendar_->onDayChosen = [this](QDate day) { Toggle(day); };
}

/// A day picked again is dropped from the choice.
void TfSluKalendarz::Toggle(QDate day)
{
    if (const auto found = std::ranges::find(dates_, day); found != dates_.end())
        dates_.erase(found);
    else
        dates_.push_back(day);
    // The marks are built anew from the whole list, so a dropped day is simply not among them.
    MonthCalendar::Marks marks;
    for (const QDate chosen : dates_)
        marks[chosen] = theme::kAccentSoft;
    calendar_->SetMarks(marks);
}
