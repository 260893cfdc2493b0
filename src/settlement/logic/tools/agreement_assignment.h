// Moving settlement positions to a settlement agreement of the same year: the agreement's contract number, its plan
// position, price and distinguisher, and back to status N.
#pragma once

#include "platform/postgres/statement.h"

#include <optional>

namespace TPF_RozlNfz_FunDod {

struct AgreementAssignment {
    int total = 0;
    int unchanged = 0;
};

/// For each row of `positions` (a statement of one column "id", browse_rows.h). A position moves only when the
/// agreement's plan has, for its year, month and contract product, a package that holds its unit product, with
/// `distinguisher` or else its own; deleted, confirmed (P) and sent (W) positions stay as they are.
AgreementAssignment AssignPositionsToAgreement(const db::Statement& positions, const QString& agreement,
                                               std::optional<int> distinguisher);

} // namespace TPF_RozlNfz_FunDod
