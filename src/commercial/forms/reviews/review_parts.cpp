/*
 * Builds two pieces of layout for the reviews of visits. YearAndMonth fills the caller's combo
 * pointers, which must be set before they are dereferenced for ShowThisMonth.
 */
#include "commercial/forms/reviews/review_parts.h"

#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"

using namespace ui;

namespace review_parts {

Element YearAndMonth(TtvSluComboBox*& year, TtvSluComboBox*& month, Event<void()> changed)
{
    // Both combos may be left empty, and a change of either runs the same callback.
    return Row{"Rok:", Combo{{}, "QOLT&KOM_ROK_WIZYTY"}.AllowEmpty().As(year).OnChange(changed),
               "Miesiąc:", Combo{{}, "QOLT&MIESIACE"}.AllowEmpty().As(month).OnChange(changed), Spacer{}};
}

void ShowThisMonth(TtvSluComboBox& year, TtvSluComboBox& month)
{
    // The codes are plain numbers without a leading zero: March is "3".
    year.ShowValue(QString::number(Today().year()));
    month.ShowValue(QString::number(Today().month()));
}

Element VisitsGrid(const QString& empty)
{
    return Grid{{"pac_nii", 30, "Pacjent"},
                {"pesel", 12, "PESEL"},
                {"data", 11, "Data wizyty"},
                {"lekarz_nii", 24, "Realizujący"},
                {"komorka", 24, "Komórka org."}}
        .Proportional()
        .WhenEmpty(empty)
        .Stretch();
}

} // namespace review_parts
