/*
 * Turns each printout of the register into an activity that needs the right to view patients and
 * prints for the selected one. The sheet's class and paper are fixed per activity id.
 */
#include "patients/activities.h"

#include "patients/prints/patient_prints.h"

namespace {

template <class Sheet>
Activity Printing(int id, report::Paper paper)
{
    // The paper is captured by value because the step runs after Printing has returned.
    const Step print = [paper](TBryRunningActivity& activity) {
        Sheet(activity.Required(kSelectedPatient.path, kSelectedPatient.missing).AsInt(), paper).Execute();
    };
    return {.id = id, .rights = {Right::ViewPatients}, .opens = {print}};
}

} // namespace

Activities PatientPrintActivities()
{
    return {
        Printing<TrDanePacjenta>(1214, report::kA4),         Printing<TrOswiadczeniePacjenta>(1238, report::kA4),
        Printing<TrOswiadczeniePacjenta>(1239, report::kA5), Printing<TrZgodaNaBadanie>(1241, report::kA4),
        Printing<TrZgodaNaBadanie>(1242, report::kA5),
    };
}
