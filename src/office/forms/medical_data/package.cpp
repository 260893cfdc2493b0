/*
 * Registers the medical-data topic with the program: the activities that open its windows, their
 * entries under activity 1210, and the forms that fill tabs and office slots. The vaccinations and
 * rehabilitation forms are plugged in twice, as a tab of the window and as a register of the
 * office.
 */
#include "office/forms/medical_data/package.h"

#include "office/forms/medical_data/diagnoses_tab.h"
#include "office/forms/medical_data/medical_data_window.h"
#include "office/forms/medical_data/referrals_tab.h"
#include "office/forms/medical_data/rehabilitation.h"
#include "office/forms/medical_data/risk_factors.h"
#include "office/forms/medical_data/spa_stays.h"
#include "office/forms/medical_data/treatments.h"
#include "office/forms/medical_data/vaccinations.h"
#include "office/forms/office_slots.h"
#include "patients/activities.h"

namespace {

Activities MedicalDataActivities()
{
    // The last argument of the first entry is the form's parameter 1, which makes TfGabinetDaneMed
    // check the right to change patients. Both entries pass the patient as their only key, as
    // there is no visit here.
    return {
        {.id = 1211,
         .rights = {Right::ViewMedicalData},
         .opens = {Main<TfGabinetDaneMed>({kSelectedPatient}, Op::Refresh, kFullAccess, 1)}},
        {.id = 1228,
         .rights = {Right::ViewMedicalData},
         .opens = {Main<TfDaneMedSzczepienia>({kSelectedPatient}, Op::Refresh, kFullAccess)}},
    };
}

} // namespace

void AddMedicalData(Program& program)
{
    program.Add(MedicalDataActivities());
    // The codes must match the ids in MedicalDataActivities.
    program.Extend({.id = 1210,
                    .callables = {{.code = 1211, .caption = "Dane medyczne", .icon = "view-medical"},
                                  {.code = 1228, .caption = "Szczepienia", .icon = "view-calendar"}}});
    PlugIntoOffice<TfGabinetDaneMed>(program, OfficeSlot::MedicalDataPage);
    // The order of these calls does not affect the bar, which follows the user's stored
    // arrangement.
    PlugIntoMedicalData<TfDaneMedRozpoznania>(program, MedicalDataTab::Diagnoses);
    PlugIntoMedicalData<TfDaneMedWywiady>(program, MedicalDataTab::RiskFactors);
    PlugIntoMedicalData<TfDaneMedSkierowania>(program, MedicalDataTab::Referrals);
    PlugIntoMedicalData<TfDaneMedRehabilitacje>(program, MedicalDataTab::Rehabilitation);
    PlugIntoOffice<TfDaneMedRehabilitacje>(program, OfficeSlot::RehabilitationRegister);
    PlugIntoMedicalData<TfDaneMedPobytyUzdr>(program, MedicalDataTab::SpaStays);
    PlugIntoMedicalData<TfDaneMedZabiegi>(program, MedicalDataTab::Treatments);
    PlugIntoMedicalData<TfDaneMedSzczepienia>(program, MedicalDataTab::Vaccinations);
    PlugIntoOffice<TfDaneMedSzczepienia>(program, OfficeSlot::VaccinationsRegister);
}
