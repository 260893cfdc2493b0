/*
 * Turns the ticks of the category boxes into the flags that marking takes.
 */
#include "settlement/forms/reports/category_boxes.h"

#include "forms/controls/check_box.h"

// The boxes are read without a null test, so they must be bound first; wrong is read only when
// withWrong is true.
report_marking::Categories CategoryBoxes::Ticked(bool withWrong) const
{
    return {.correcting = correcting->isChecked(),
            .otherBranch = otherBranch->isChecked(),
            .lifeSaving = lifeSaving->isChecked(),
            .emergency = emergency->isChecked(),
            .eu = eu->isChecked(),
            .decision = decision->isChecked(),
            .wrong = withWrong && wrong->isChecked(),
            .ordinary = ordinary->isChecked(),
            .entitlement = entitlement->isChecked(),
            .liability = liability->isChecked()};
}
