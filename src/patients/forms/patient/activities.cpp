#include "patients/activities.h"

#include "core/rights.h"
#include "patients/forms/patient/patient_dialog.h"

namespace {

/// A user who may not change patients gets the same dialog read-only.
Step OpenPatient(TfPacjentDane::Tab tab)
{
    return [tab](TBryRunningActivity& activity) {
        const Op operation = Rights().HasRight(Right::ChangePatients) ? Op::Edit : Op::Refresh;
        Modal<TfPacjentDane>({kSelectedPatient}, operation, operation, tab)(activity);
    };
}

} // namespace

Activities PatientDialogActivities()
{
    const Step addPatient = Modal<TfPacjentDane>({Sel{}, Sel{"pesel"}}, Op::New, Op::New);
    const Step openPatient = OpenPatient(TfPacjentDane::kPersonTab);
    return {
        {.id = 1202, .rights = {Right::ChangePatients}, .opens = {addPatient}, .gives = "id_pac"},
        {.id = 1203, .rights = {Right::ViewPatients}, .opens = {openPatient}, .gives = "id_pac"},
        // The same two while a patient is being chosen, so that the caller can tell them apart.
        {.id = 1204, .rights = {Right::ChangePatients}, .opens = {addPatient}, .gives = "id_pac"},
        {.id = 1205, .rights = {Right::ViewPatients}, .opens = {openPatient}, .gives = "id_pac"},
        {.id = 1206,
         .rights = {Right::ViewPatients},
         .opens = {OpenPatient(TfPacjentDane::kNotesTab)},
         .gives = "id_pac"},
        // From a sick note, which cannot be printed without the employer.
        {.id = 1236,
         .rights = {Right::ViewPatients},
         .opens = {OpenPatient(TfPacjentDane::kInsuranceTab)},
         .gives = "id_pac"},
    };
}
