// What a module includes to talk to the database: the everyday calls, and the sequences that supply identifiers.
#pragma once

#include "platform/postgres/db.h"

namespace db {

int NextId(const QString& sequence = "sysdbsequence");

/// How many rows the query would give.
int GetQueryRowCount(const Statement& query);

} // namespace db
