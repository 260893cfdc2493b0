#include "office/forms/records/records_package.h"

#include "office/forms/office_slots.h"
#include "office/forms/records/anthropometry.h"

void TPF_Gabinet_DaneMed(Program& program)
{
    PlugIntoOffice<TfDaneMedAntropometria>(program, OfficeSlot::AnthropometryRegister);
}
