/*
 * Opens the modal choice of tests in two ways: 1525 directly with two selection keys, 1526 with
 * the dataset and patient found under "Parametry", after checking which activity called it.
 */
#include "settlement/activities.h"
#include "settlement/forms/visit/pages/poz_tests_choice.h"

namespace {

constexpr Operations kChoice = Op::Refresh | Op::Choice;

/// Only the visit completion form hands over its tests; from anywhere else nothing opens.
void ChooseTestsOfVisit(TBryRunningActivity& activity)
{
    // These ids repeat the ones registered for the visit form, so a new activity opening that form
    // has to be added here as well.
    static constexpr int kVisitForms[] = {1520, 1521, 1522, 1523, 1531, 1559};
    if (!activity.caller || std::ranges::find(kVisitForms, activity.caller->id) == std::end(kVisitForms))
        return;
    // Blank values are passed on as explicit nulls.
    const Variant tests = activity.Selected("Parametry/dataset"), patient = activity.Selected("Parametry/ID_PAC");
    Modal<TfROZLWyborBadanPOZ>().With({.keys = {tests.IsBlank() ? Variant::Null() : tests,
                                                patient.IsBlank() ? Variant::Null() : patient},
                                       .start = Op::Refresh,
                                       .allow = kChoice})(activity);
}

} // namespace

Activities VisitPageActivities()
{
    return {
        {.id = 1525, .opens = {Modal<TfROZLWyborBadanPOZ>({Sel{}, Sel{}}, Op::Refresh, kChoice)}},
        {.id = 1526, .opens = {ChooseTestsOfVisit}},
    };
}
