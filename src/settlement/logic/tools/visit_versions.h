// Raising the current version numbers of visits, so that the services export sends them again.
#pragma once

#include "platform/postgres/statement.h"

namespace TPF_RozlNfz_FunDod {

/// Both numbers (of the visit and of its settlement) go up by `step` for each visit of `visits` (a statement of one
/// column "id", browse_rows.h). Returns how many rows it gave: each counts, also one whose visit no longer exists.
int RaiseVisitVersions(const db::Statement& visits, int step);

} // namespace TPF_RozlNfz_FunDod
