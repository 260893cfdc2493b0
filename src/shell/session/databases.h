// The databases that the logon offers, and the choice that it remembers.
#pragma once

#include "platform/postgres/connection.h"

struct DatabaseEntry {
    QString name;
    /// Never holds a user or a password: those are typed at logon.
    db::ConnectionSettings settings;
};

/// One for each section of the file; its keys are HostName, Port, Database and any of libpq's own, such as sslmode.
std::vector<DatabaseEntry> ReadConnectionsFile(const QString& path);

/// Reads "HOST:PORT/NAME", or "HOST:PORT,HOST:PORT/NAME" for a server and its standbys. A port may be left out, and
/// HOST may be the folder of a socket.
DatabaseEntry ParseDatabaseAddress(const QString& address);

struct LogonDefaults {
    QString database;
    QString user;
};

LogonDefaults LoadLogonDefaults();
void SaveLogonDefaults(const LogonDefaults& defaults);
