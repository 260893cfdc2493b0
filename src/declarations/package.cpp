/*
 * Registers the activities for declarations with the program it is given, then hands it the
 * function that attaches the declaration dictionaries. That function is passed, not called, so the
 * dictionaries are not attached here but at logon.
 */
#include "declarations/package.h"

#include "declarations/activities.h"
#include "declarations/forms/dictionaries/declaration_dictionaries.h"
#include "shell/program.h"

void TPF_Dekl(Program& program)
{
    program.Add(DeclarationRegisterActivities());
    program.Add(BulkDeclarationActivities());
    program.Add(DeclarationSummaryActivities());
    program.Add(SchoolActivities());
    program.Add(DeclarationDialogActivities());
    program.Add(DeclarationPrintActivities());
    program.Add(ConfirmationActivities());
    program.Add(VerificationActivities());
    program.Add(DeclarationBillActivities());
    program.Add(ConsultationActivities());
    program.Add(PozReportActivities());
    program.AtLogon(AttachDeclarationDictionaries);
}
