#include "referrals/package.h"

#include "office/forms/medical_data/referrals_tab.h"
#include "office/forms/office_slots.h"
#include "referrals/forms/referral_editor.h"
#include "referrals/forms/referrals_tab.h"
#include "shell/program.h"

void TPF_Skierowania(Program& program)
{
    PlugIntoOffice<TfGabinetSkierowania>(program, OfficeSlot::ReferralsPage);
    // The medical data's referrals show each one in the editor of its kind.
    PlugReferralEditors(program, [](const QString& kind) -> std::unique_ptr<TfBFDSets> {
        if (const ReferralEditorFactory make = GetSkierowanieFormClass(kind))
            return make();
        return nullptr;
    });
}
