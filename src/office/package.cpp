#include "office/package.h"

#include "office/forms/medical_data/package.h"
#include "office/forms/sick_notes/package.h"
#include "shell/program.h"

void TPF_Gabinet(Program& program)
{
    // One line for each topic's activities and the pages that it plugs into the office window.
    AddMedicalData(program);
    AddSickNotes(program);
}
