// The library of the Pharmindex drug database's vendor: it checks two packages for interactions and makes the
// protected sections of a description readable. It is the vendor's own, and none ships with Tavrel: where none is
// installed as `Outside<DrugDatabaseLibrary>`, both uses end with the error of a library that cannot be loaded.
#pragma once

#include "platform/ui/outside/outside.h"

#include <QByteArray>

#include <optional>

/// What the library is told about one pair of packages.
/// The library reads the database itself, as the user who is logged on.
struct InteractionRequest {
    QString database;
    QString login;
    /// Handed over in memory only.
    QString password;
    int package1 = 0;
    int package2 = 0;
};

class DrugDatabaseLibrary {
public:
    virtual ~DrugDatabaseLibrary() = default;

    /// The readable text of a stored section, possibly empty; nothing when the library cannot decode.
    virtual std::optional<QString> Decrypt(const QString& stored) = 0;
    /// The interactions of the pair as the vendor's XML, in the Windows code page; empty when none are known.
    /// Nothing when the library cannot check interactions.
    virtual std::optional<QByteArray> Interactions(const InteractionRequest& request) = 0;
};

namespace drug_library {

/// The installed library. Raises `loadError` followed by the reason when there is none.
DrugDatabaseLibrary& Load(const QString& loadError);

} // namespace drug_library
