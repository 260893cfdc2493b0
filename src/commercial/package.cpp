/*
 * Adds the commercial activities to the program and ties the fiscal device to the session. The
 * device is created at logon, released at logout and created again when the configuration is
 * saved; the configuration check only asks the one that already exists. The three helpers hand
 * nothing to each other: they meet through the device that `CreateFiscalDevice` sets up and
 * `FiscalDevice` returns.
 */
#include "commercial/package.h"

#include "admin/logic/configuration_hooks.h"
#include "commercial/forms/cash_desk/activities.h"
#include "commercial/forms/cash_register/activities.h"
#include "commercial/forms/catalogue/activities.h"
#include "commercial/forms/choosers/catalogue_choosers.h"
#include "commercial/forms/contractors/contractor_dictionary.h"
#include "commercial/forms/contracts/activities.h"
#include "commercial/forms/imports/activities.h"
#include "commercial/forms/insurance/patient_insurance.h"
#include "commercial/forms/packages/activities.h"
#include "commercial/forms/pricelists/activities.h"
#include "commercial/forms/receipt/activities.h"
#include "commercial/forms/recoding/activities.h"
#include "commercial/forms/register/activities.h"
#include "commercial/forms/register_reports/activities.h"
#include "commercial/forms/reviews/activities.h"
#include "commercial/forms/summaries/activities.h"
#include "commercial/logic/fiscal/device.h"
#include "core/message_box.h"
#include "patients/forms/patient/patient_card_pages.h"
#include "shell/program.h"

namespace {

/// A desk without its device can still do everything else, so the logon goes on.
void ConnectFiscalDevice()
{
    // Raising from here would leave a logon handler with an error, so an `Error` ends as a message
    // box.
    try {
        CreateFiscalDevice();
    } catch (const Error& error) {
        TMessageBox::Error(error.Message(), kFiscalDeviceCaption);
    }
}

/// The configuration screen's test of the device that its settings describe.
void TestFiscalDevice()
{
    // A null device means that none is connected, and the message comes from here. With a device,
    // `TestConnection` is asked to tell the result itself, so nothing is added.
    if (IFiscal* device = FiscalDevice())
        device->TestConnection(IFiscal::Report::WithMessage);
    else
        TMessageBox::Info("Brak komunikacji z urządzeniem.", kFiscalDeviceCaption);
}

/// New settings may name another device or line; one that does not answer is told at the next logon or test.
void ReconnectFiscalDevice()
{
    try {
        CreateFiscalDevice();
    } catch (const std::exception&) {
    }
}

} // namespace

void TPF_Komercja(Program& program)
{
    program.Add(ServiceCatalogueActivities());
    program.Add(WorkbookImportActivities());
    program.Add(PriceListActivities());
    program.Add(RegisterReportActivities());
    program.Add(CashDeskActivities());
    program.Add(SummaryActivities());
    program.Add(ReviewActivities());
    program.Add(ServiceRecodingActivities());
    program.Add(CashRegisterActivities());
    program.Add(PackageActivities());
    program.Add(ContractorRegisterActivities());
    program.Add(FreeReceiptActivities());
    program.Add(CommercialContractActivities());
    // These are passed as functions, not called: registration touches no device, and the work
    // waits for the logon.
    program.AtLogon(AttachContractorDictionary);
    program.AtLogon(AttachCatalogueChoosers);
    program.AtLogon(ConnectFiscalDevice);
    program.AtLogout(ReleaseFiscalDevice);
    AddConfigurationCheck({"Sprawdź połączenie", TestFiscalDevice});
    program.Listen(ConfigurationSaved(), ReconnectFiscalDevice);
    PlugIntoPatientCard<TfPacUbezpieczenieKom>(program, "Ubezpieczenie komercyjne");
}
