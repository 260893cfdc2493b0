#include "commercial/package.h"

#include "commercial/forms/contractors/contractor_dictionary.h"
#include "commercial/forms/imports/activities.h"
#include "commercial/forms/insurance/patient_insurance.h"
#include "commercial/logic/fiscal/device.h"
#include "core/message_box.h"
#include "patients/forms/patient/patient_card_pages.h"
#include "shell/program.h"

namespace {

/// A desk without its device can still do everything else, so the logon goes on.
void ConnectFiscalDevice()
{
    try {
        CreateFiscalDevice();
    } catch (const Error& error) {
        TMessageBox::Error(error.Message(), kFiscalDeviceCaption);
    }
}

} // namespace

void TPF_Komercja(Program& program)
{
    program.Add(WorkbookImportActivities());
    program.AtLogon(AttachContractorDictionary);
    program.AtLogon(ConnectFiscalDevice);
    program.AtLogout(ReleaseFiscalDevice);
    PlugIntoPatientCard<TfPacUbezpieczenieKom>(program, "Ubezpieczenie komercyjne");
}
