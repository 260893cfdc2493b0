// A copy of a whole database as the server's own dump tool writes it, over the settings of a connection.
#pragma once

#include "platform/postgres/connection.h"

#include <QString>

#include <functional>

namespace db {

/// Writes a plain SQL dump of the database of `settings` into `target` by pg_dump, run without a shell. The password
/// reaches it in a file that only this user can read and that is removed at once, never on its command line. Rows
/// are dumped as the connection's role sees them under row-level security, so a table whose policy hides rows from
/// that role is not refused. `waiting` is called some ten times a second while it runs. Raises Error with pg_dump's own
/// words when it fails, leaving no target.
void DumpDatabase(const ConnectionSettings& settings, const QString& target,
                  const std::function<void()>& waiting = {});

} // namespace db
