#include "platform/ui/planner/month_calendar.h"
#include "platform/values/clock.h"
#include "settlement/forms/dictionaries/date_choice.h"
#include "support/screens/shell.h"

// The first position of the demo clinic, and a new one of its visit.
GALLERY_ACTIVITY(1538, {"PS_ROZLICZENIA/ID_ROZLICZENIA", 1}, {"PS_ROZLICZENIA/ROK", Today().year()},
                 {"PS_ROZLICZENIA/ID_PAC", 12}, {"PS_ROZLICZENIA/DT_OD", Today()}, {"PS_ROZLICZENIA/ID_OPI", 1},
                 {"PS_ROZLICZENIA/IDK_JOS", "1"})
GALLERY_ACTIVITY(1536, {"PS_ROZLICZENIA/ID_OPI", 1}, {"PS_ROZLICZENIA/ROK", Today().year()},
                 {"PS_ROZLICZENIA/DT_OD", Today()}, {"PS_ROZLICZENIA/ID_PAC", 12}, {"PS_ROZLICZENIA/IDK_JOS", "1"},
                 {"PS_ROZLICZENIA/DOM_JOS", "1"})

// The calendar in which the days of a bulk entry are picked, three of them chosen.
TEST_F(Gallery, TfSluKalendarzOfABulkEntry)
{
    ExpectDialog([](FormDriver& calendar) {
        for (const int day : {3, 4, 10})
            calendar.Widget().findChild<MonthCalendar*>()->onDayChosen(QDate(2012, 3, day));
        Exhibit(calendar.Widget(), "form-TfSluKalendarz");
        calendar.Press("Esc");
    });
    TfSluKalendarz::ChooseDates(QDate(2012, 3, 5), false);
}
