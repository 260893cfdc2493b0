/*
 * Adds the settlement activities to the program, one group after another, and leaves two functions
 * that attach dictionaries for logon.
 */
#include "settlement/package.h"

#include "settlement/activities.h"
#include "settlement/forms/dictionaries/settlement_dictionaries.h"
#include "settlement/forms/tools/psych_sessions.h"
#include "shell/program.h"

void TPF_RozlNFZ(Program& program)
{
    program.Add(ContractActivities());
    program.Add(ReportActivities());
    program.Add(SettlementYearActivities());
    program.Add(VisitFormActivities());
    program.Add(PositionDialogActivities());
    program.Add(VisitPageActivities());
    program.Add(PayerMessageActivities());
    program.Add(PatientListActivities());
    program.Add(SettlementBrowseActivities());
    program.Add(PayerBillActivities());
    program.Add(SettlementToolActivities());
    program.Add(StayFormActivities());
    // Handed over as functions, not called here, unlike the activity groups above, which are built
    // during this call.
    program.AtLogon(AttachSettlementDictionaries);
    program.AtLogon(AttachPsychSessionDictionary);
}
