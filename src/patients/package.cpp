/*
 * Hands the program the activities for the register, its dialogs, documents, merging and
 * printouts, group by group.
 */
#include "patients/package.h"

#include "patients/activities.h"
#include "shell/program.h"

void TPF_Pacjent(Program& program)
{
    program.Add(PatientRegisterActivities());
    program.Add(PatientDialogActivities());
    program.Add(PatientDocumentActivities());
    program.Add(PatientMergeActivities());
    program.Add(PatientPrintActivities());
}
