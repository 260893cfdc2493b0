#include "prescriptions/package.h"

#include "prescriptions/forms/dictionaries/office_dictionaries.h"
#include "prescriptions/forms/drugs/activities.h"
#include "shell/program.h"

void TPF_Recepty(Program& program)
{
    // One line for each topic's activities and the pages that it plugs into the office window.
    program.Add(DrugActivities());
    program.AtLogon(AttachOfficeDictionaries);
}
