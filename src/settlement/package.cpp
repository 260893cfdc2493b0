#include "settlement/package.h"

#include "settlement/activities.h"
#include "shell/program.h"

void TPF_RozlNFZ(Program& program)
{
    program.Add(ContractActivities());
    program.Add(ReportActivities());
    program.Add(SettlementYearActivities());
}
