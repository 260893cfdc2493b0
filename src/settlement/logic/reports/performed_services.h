// What the report of performed services picks and in which order, from its parameter record RAP_WYK_SWIADCZ_PARAM.
// Every typed text and the user's scope travel as bound values, and the printout runs the list's statement with them.
#pragma once

#include "platform/postgres/statement.h"

class TStructuredData;
struct DataScope;

namespace performed_services {

/// The positions with their patient, visit, products and unit; --WHERE_COND and --ORDER_PHRASE mark the filter.
extern const char* const kPositions;

struct Conditions {
    /// Without its leading "and"; empty for none.
    QString text;
    db::Params params;
};

/// The conditions that the query builder's fields do not give: status, corrections, consent, decision, EU document,
/// diagnosis and the user's scope.
Conditions ConditionsOf(const TStructuredData& params, const DataScope& scope, int userId);
/// The sort list.
QString OrderOf(const TStructuredData& params);

/// MAIN_SELECT with the statement's text, MAIN_SELECT_PARAMS with its values by name.
void PutStatement(TStructuredData& record, const db::Statement& statement);
db::Statement StatementOf(const TStructuredData& record);

} // namespace performed_services
