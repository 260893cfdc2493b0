#include "prescriptions/package.h"

#include "office/forms/office_slots.h"
#include "prescriptions/activities.h"
#include "prescriptions/forms/dictionaries/office_dictionaries.h"
#include "prescriptions/forms/drugs/activities.h"
#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "shell/program.h"

void TPF_Recepty(Program& program)
{
    // One line for each topic's activities and the pages that it plugs into the office window.
    program.Add(DrugActivities());
    program.AtLogon(AttachOfficeDictionaries);
    program.Add(PrescriptionActivities());
    program.Add(CouponActivities());
    program.Add(BlankPrescriptionActivities());
    PlugIntoOffice<TfGabinetRecepty>(program, OfficeSlot::PrescriptionsPage);
    // Prescriptions without a visit are written from the patient register.
    program.Extend({.id = 1210,
                    .callables = {{3043, "Recepty bez wizyty", Place::Menu},
                                  {1237, "Wydruk pustych r&ecept", Place::Menu},
                                  {1215, "&Drukuj kupon", Place::Menu},
                                  {1240, "&Wydruk wolnych kuponów", Place::Menu},
                                  {1216, "&Rejestruj kupon", Place::Menu},
                                  {1217, "&Anulowanie kuponów", Place::Menu},
                                  {1218, "&Przywracanie kuponów", Place::Menu}}});
}
