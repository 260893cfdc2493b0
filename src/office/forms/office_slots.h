// The places in the office that other topics and modules fill with their forms, from their package:
//
//     PlugIntoOffice<TfGabinetRecepty>(program, OfficeSlot::PrescriptionsPage);
//
// A slot that nobody has filled has no button.
#pragma once

#include "shell/program.h"

enum class OfficeSlot {
    // The pages of the office window; see window/office_page.h. Keys: patient and visit, unless told here.
    VisitPage,
    /// Also the cell. It is always opened with full access.
    MedicalDataPage,
    ReferralsPage,
    PrescriptionsPage,
    SickNotesPage,
    ProceduresPage,
    /// Also the cell, the patient's age, the visit's start, end, leading doctor and whether it is commercial.
    /// Parameter 2.
    DentalPage,
    /// Only the booking. Parameter 1.
    ServicesPage,
    HistoryPage,

    // The registers above the visit form, shown modally with full access. Keys: patient, visit, cell. Parameter 2.
    LabTestsRegister,
    DiagnosticTestsRegister,
    ChronicDrugsRegister,
    ConsultationsRegister,
    HospitalStaysRegister,
    RehabilitationRegister,
    VaccinationsRegister,
    AnthropometryRegister,

    // The editors of the list of tests. Key: the result, which is also their result value.
    LabResultEditor,
    DiagnosticResultEditor,
};

/// The slot is filled for as long as a user of this program is logged on.
void PlugIntoOffice(Program& program, OfficeSlot slot, FormFactory factory);

template <class Form>
void PlugIntoOffice(Program& program, OfficeSlot slot)
{
    PlugIntoOffice(program, slot, []() -> std::unique_ptr<TfBFDSets> { return std::make_unique<Form>(); });
}

bool IsFilled(OfficeSlot slot);
/// Built but not initiated. The slot must be filled.
std::unique_ptr<TfBFDSets> CreateForm(OfficeSlot slot, const Opening& opening);
