/*
 * Ties the medical records forms to the places where the program shows them, the office's slots
 * and the tabs of the medical data. TPF_Gabinet_DaneMed only makes these registrations, naming
 * each form class as a template argument beside its slot or tab.
 */
#include "office/forms/records/records_package.h"

#include "office/forms/medical_data/medical_data_tabs.h"
#include "office/forms/office_slots.h"
#include "office/forms/records/anthropometry.h"
#include "office/forms/records/nursing/nursing_tab.h"
#include "office/forms/records/pregnancy/pregnancy_tab.h"
#include "office/forms/records/results/stays_consultations.h"
#include "office/forms/records/results/test_results.h"

void TPF_Gabinet_DaneMed(Program& program)
{
    // The two result editors are plugged into the office alone.
    PlugIntoOffice<TfDaneMedAntropometria>(program, OfficeSlot::AnthropometryRegister);
    PlugIntoOffice<TfDaneMedBadaniaLab>(program, OfficeSlot::LabTestsRegister);
    PlugIntoOffice<TfDaneMedBadaniaDiag>(program, OfficeSlot::DiagnosticTestsRegister);
    PlugIntoOffice<TfDaneMedKonsultacje>(program, OfficeSlot::ConsultationsRegister);
    PlugIntoOffice<TfDaneMedHospitalizacje>(program, OfficeSlot::HospitalStaysRegister);
    PlugIntoOffice<TfWynikBadaniaLab>(program, OfficeSlot::LabResultEditor);
    PlugIntoOffice<TfWynikBadaniaDiag>(program, OfficeSlot::DiagnosticResultEditor);
    // The lists of tests, consultations, stays and measurements are registered a second time here
    // with the same classes, so a change to one of them shows in both places. The pregnancy and
    // nursing cards have no office slot.
    PlugIntoMedicalData<TfDaneMedBadaniaLab>(program, MedicalDataTab::LabTests);
    PlugIntoMedicalData<TfDaneMedBadaniaDiag>(program, MedicalDataTab::DiagnosticTests);
    PlugIntoMedicalData<TfDaneMedKonsultacje>(program, MedicalDataTab::Consultations);
    PlugIntoMedicalData<TfDaneMedHospitalizacje>(program, MedicalDataTab::HospitalStays);
    PlugIntoMedicalData<TfDaneMedAntropometria>(program, MedicalDataTab::Anthropometry);
    PlugIntoMedicalData<TfDaneMedKartyCiazy>(program, MedicalDataTab::PregnancyCards);
    PlugIntoMedicalData<TfDaneMedKartyOpiekiPiel>(program, MedicalDataTab::NursingCards);
}
