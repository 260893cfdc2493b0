// A password kept in the configuration, enciphered with the installation's key prefix. It is deciphered only by the
// routine that hands it to a server, and never shown or traced. The server lets only the users whose rights need a
// password read it, or the prefix (database/schema/96_secrets.sql).
#pragma once

#include <QString>

struct SecretSetting {
    const char* key;
    const char* scopes = "X";

    /// The clear text; empty when the value is missing or does not decipher.
    QString operator()() const;
    /// Enciphered, in the first of its scopes. An empty value deletes it.
    void Save(const QString& clear) const;
};

/// Whether the settings window must encipher what it stores under that key.
bool IsEncipheredSetting(const QString& key);
/// The stored form of a clear value; empty stays empty.
QString EncipherSetting(const QString& key, const QString& clear);
