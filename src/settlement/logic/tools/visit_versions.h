// Raising the current version numbers of visits, so that the services export sends them again.
#pragma once

#include "platform/postgres/statement.h"

#include <vector>

namespace TPF_RozlNfz_FunDod {

/// Both numbers (of the visit and of its settlement) go up by `step`. Returns how many visits were processed: every
/// id given counts, also one that no longer exists.
int RaiseVisitVersions(const std::vector<int>& visits, int step);
/// The same for every row of a browse's statement (its column id_opi).
int RaiseVisitVersions(const db::Statement& browse, int step);

} // namespace TPF_RozlNfz_FunDod
