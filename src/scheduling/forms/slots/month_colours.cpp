#include "scheduling/forms/slots/month_colours.h"

#include "platform/ui/layout.h"
#include "platform/ui/theme.h"

namespace TKalendarz {

void ColourMonth(MonthCalendar& calendar, const ScheduleScope& scope)
{
    MonthCalendar::Marks marks;
    if (!scope.resource.isEmpty())
        for (const auto& [day, load] : LoadOfMonth(scope, calendar.Month()))
            marks[day] = ColourOf(load);
    calendar.SetMarks(std::move(marks));
}

QColor ColourOf(DayLoad load)
{
    constexpr QColor kFreeGreen{0xB5, 0xE8, 0xC0};
    constexpr QColor kBlockedPurple{0xE2, 0xB6, 0xEE};
    return load == DayLoad::Blocked ? kBlockedPurple : load == DayLoad::Full ? theme::kBorder : kFreeGreen;
}

ui::Element Legend()
{
    const auto entry = [](DayLoad load, const QString& text) {
        return QString("<FONT color=\"%1\">■</FONT> %2  ").arg(ColourOf(load).name(), text);
    };
    return ui::Label{entry(DayLoad::Free, "wolny") + entry(DayLoad::Full, "zajęty") +
                     entry(DayLoad::Blocked, "blokada")}
        .Muted();
}

} // namespace TKalendarz
