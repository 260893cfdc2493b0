#include "prescriptions/package.h"

#include "office/forms/office_slots.h"
#include "prescriptions/activities.h"
#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "shell/program.h"

void TPF_Recepty(Program& program)
{
    program.Add(PrescriptionActivities());
    PlugIntoOffice<TfGabinetRecepty>(program, OfficeSlot::PrescriptionsPage);
    // Prescriptions without a visit are written from the patient register.
    program.Extend({.id = 1210, .callables = {{3043, "Recepty bez wizyty", Place::Menu}}});
}
