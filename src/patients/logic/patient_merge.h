// Merging two cards of one person: all that refers to the duplicate goes to the card that stays.
#pragma once

#include "declarations/logic/patient_changes.h"

namespace TPF_Pacjent_FunDod {

struct MergedPair {
    int kept;
    int duplicate;
};

/// Why the two cannot be merged; empty when they can.
QString FindMergeObstacle(MergedPair pair);

/// What the kept patient's identity does to the duplicate's declarations.
TPF_Dekl_FunDod::DeclarationImpact CheckMergedDeclarations(MergedPair pair);

/// All or nothing; raises the obstacle. Without a date, replaced declarations end on the day of their signing.
void MergePatients(MergedPair pair, QDate withdrawalDate = {});

} // namespace TPF_Pacjent_FunDod
