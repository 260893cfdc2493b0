#include "office/package.h"

#include "office/forms/activities.h"
#include "office/forms/history/visit_history_view.h"
#include "office/forms/office_slots.h"
#include "office/forms/procedures/procedures_page.h"
#include "office/forms/visit/visit_form.h"
#include "office/forms/vital_signs/chronic_drugs.h"
#include "shell/program.h"

void TPF_Gabinet(Program& program)
{
    program.Add(OfficeActivities());
    PlugIntoOffice<TfGabinetWizyta>(program, OfficeSlot::VisitPage);
    PlugIntoOffice<TfGabinetProcedury>(program, OfficeSlot::ProceduresPage);
    PlugIntoOffice<TfHistoriaWizyt>(program, OfficeSlot::HistoryPage);
    PlugIntoOffice<TfDaneMedLekiStale>(program, OfficeSlot::ChronicDrugsRegister);
}
