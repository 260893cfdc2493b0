/*
 * Passes a list's statement through an activity's input as a handle, and turns it or a set of
 * selected ids into a one-column query.
 */
#include "settlement/logic/tools/browse_rows.h"

#include "core/activities/activity_data.h"

Variant BrowseStatementValue(const db::Statement& statement)
{
    return Variant::Handle(statement);
}

std::optional<db::Statement> FindBrowseStatement(const TStructuredData& input, const QString& record)
{
    const Variant value = GetSelectionValue(input, record + '/' + kBrowseStatement);
    if (!value.HasValue())
        return std::nullopt;
    // The type asked for must be the one that BrowseStatementValue wrapped.
    return value.AsHandle<db::Statement>();
}

db::Statement BrowseIds(const db::Statement& browse, const QString& column)
{
    // The column name comes from the tool's own code, never from the user.
    db::Statement query(QString("SELECT browse.%1 AS id FROM (").arg(column));
    query.Append(browse);
    query.Append(R"frag() AS browse)frag");
    return query;
}

// The ids travel as one array parameter, so an empty list gives no rows.
db::Statement ListedIds(const std::vector<int>& ids)
{
    return db::Statement(R"frag(SELECT unnest(CAST(:0 AS integer[])) AS id)frag", Variant(ids));
}
