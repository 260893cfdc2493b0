#include "office/package.h"

#include "forms/controls/standard_text_hook.h"
#include "office/forms/activities.h"
#include "office/forms/history/visit_history_view.h"
#include "office/forms/medical_data/package.h"
#include "office/forms/office_slots.h"
#include "office/forms/procedures/procedures_page.h"
#include "office/forms/records/records_package.h"
#include "office/forms/sick_notes/package.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/forms/visit/visit_form.h"
#include "office/forms/vital_signs/chronic_drugs.h"
#include "shell/program.h"

void TPF_Gabinet(Program& program)
{
    program.Add(OfficeActivities());
    PlugIntoOffice<TfGabinetWizyta>(program, OfficeSlot::VisitPage);
    PlugIntoOffice<TfGabinetProcedury>(program, OfficeSlot::ProceduresPage);
    PlugIntoOffice<TfHistoriaWizyt>(program, OfficeSlot::HistoryPage);
    // One line for each topic's activities and the pages that it plugs into the office window.
    AddMedicalData(program);
    AddSickNotes(program);
    PlugIntoOffice<TfDaneMedLekiStale>(program, OfficeSlot::ChronicDrugsRegister);
    TPF_Gabinet_DaneMed(program);
    // The memos of the lower modules offer the library of standard texts through this.
    program.AtLogon([] { SetStandardTextPicker(TPF_Gabinet_FunDod::PickStandardTextIntoMemo); });
    program.AtLogout([] { SetStandardTextPicker({}); });
}
