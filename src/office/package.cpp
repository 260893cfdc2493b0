#include "office/package.h"

#include "office/forms/records/records_package.h"
#include "shell/program.h"

void TPF_Gabinet(Program& program)
{
    // One line for each topic's activities and the pages that it plugs into the office window.
    TPF_Gabinet_DaneMed(program);
}
