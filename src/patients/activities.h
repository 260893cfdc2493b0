// The module's activities, topic by topic. Each list stands in an activities.cpp beside its screens.
#pragma once

#include "shell/activity.h"

Activities PatientRegisterActivities();
Activities PatientDialogActivities();
Activities PatientDocumentActivities();
Activities PatientMergeActivities();
Activities PatientPrintActivities();

/// The key of every activity that is about one patient.
inline const Sel kSelectedPatient{"pacjent/id_pac", "Brak identyfikatora pacjenta."};
