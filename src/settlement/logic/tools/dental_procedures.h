// Completing the ICD-9 procedures of dental visits: the procedures that the dental chart's attributes give to the unit
// products of a visit's settlement positions, where the visit lacks them.
#pragma once

#include "platform/postgres/statement.h"

namespace TPF_RozlNfz_FunDod {

struct DentalProcedureCompletion {
    int added = 0;
    /// Positions whose unit product no attribute names a procedure for.
    int notFound = 0;
};

/// For each visit of `visits` (a statement of one column "id", browse_rows.h). Deleted positions, and the correction
/// rows that stand for them, add nothing.
DentalProcedureCompletion CompleteDentalProcedures(const db::Statement& visits);

} // namespace TPF_RozlNfz_FunDod
