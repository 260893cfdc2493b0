#include "referrals/package.h"

#include "office/forms/office_slots.h"
#include "referrals/forms/referrals_tab.h"
#include "shell/program.h"

void TPF_Skierowania(Program& program)
{
    PlugIntoOffice<TfGabinetSkierowania>(program, OfficeSlot::ReferralsPage);
}
