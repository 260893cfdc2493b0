/*
 * Draws identifiers from sequences and counts a query's rows by wrapping it in a subquery.
 */
#include "data/db.h"

namespace db {

int NextId(const QString& sequence)
{
    return Scalar<int>(R"sql(SELECT nextval(CAST(:0 AS regclass)))sql", sequence);
}

int GetQueryRowCount(const Statement& query)
{
    // The line break keeps a "--" comment at the query's end from swallowing the bracket.
    return Scalar<int>("SELECT COUNT(*) FROM ( " + query.text + "\n) AS foo", query.params);
}

} // namespace db
