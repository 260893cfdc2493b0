// What a browse hands to a bulk tool that works on "all rows": the statement of the list, with the values of its
// conditions and without its paging, so that the tool reaches every row the filter gives and not only the page that
// the grid has loaded. The browse puts it into its selection record under kBrowseStatement.
#pragma once

#include "core/structured_data.h"
#include "platform/postgres/statement.h"

#include <optional>

inline constexpr const char* kBrowseStatement = "ZAPYTANIE";

/// For the browse's selection: `AddGroupValue(selection, "opieka", kBrowseStatement, BrowseStatementValue(query))`.
Variant BrowseStatementValue(const db::Statement& statement);

/// The statement under `record`/kBrowseStatement of the activity's input, or none.
std::optional<db::Statement> FindBrowseStatement(const TStructuredData& input, const QString& record);

// The rows that a bulk tool works on, as a statement of one column "id" with a row for each: a tool joins it as a
// subquery and sends one statement for all of them.

/// Every row of the browse's statement, by its column `column`.
db::Statement BrowseIds(const db::Statement& browse, const QString& column);
/// The rows selected in the browse.
db::Statement ListedIds(const std::vector<int>& ids);
