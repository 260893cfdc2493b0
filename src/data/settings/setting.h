// A setting written down once, with its key, its scopes and its default, and read by calling it:
//
//     constexpr Switch IsRxPrintNip{"ORGANIZACJA.RECEPTA\\DRUKUJ_NIP", "USX"};
//     if (IsRxPrintNip()) ...
//
// Every key also has its definition in database/reference, from which the settings window offers it.
#pragma once

#include "platform/values/variant.h"

#include <limits>

/// "SECTION.KEY" in the scopes User, Station and installation (X), tried in the order of their letters. A missing or
/// empty value gives `fallback`.
QString ReadSetting(const QString& key, const QString& scopes = "X", const QString& fallback = {});
/// Stores it for the logged-on user, this station or the installation. An empty value deletes it.
void WriteSetting(const QString& key, QChar scope, const Variant& value);

struct TextSetting {
    const char* key;
    const char* scopes = "X";
    const char* fallback = "";

    QString operator()() const { return ReadSetting(key, scopes, fallback); }
    /// In the first of its scopes.
    void Save(const QString& value) const { WriteSetting(key, scopes[0], value); }
};

/// On when the value is "1".
struct Switch {
    const char* key;
    const char* scopes = "X";
    bool fallback = false;

    bool operator()() const { return ReadSetting(key, scopes, fallback ? "1" : "0") == u"1"; }
    void Save(bool on) const { WriteSetting(key, scopes[0], on); }
};

/// Anything but a whole number from `least` to `most` reads as `fallback`, and saving it deletes the setting.
struct NumberSetting {
    const char* key;
    const char* scopes = "X";
    int fallback = 0;
    int least = std::numeric_limits<int>::min();
    int most = std::numeric_limits<int>::max();

    int operator()() const;
    void Save(int value) const;
};
