#include "referrals/package.h"

#include "shell/program.h"

void TPF_Skierowania(Program& /*program*/)
{
    // One line for each topic's activities and the pages that it plugs into the office window.
}
