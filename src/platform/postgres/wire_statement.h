// A statement in the form that libpq takes.
#pragma once

#include "platform/postgres/statement.h"

namespace db {

/// Each occurrence of a parameter becomes its own "$n", so that the server infers the type anew at each place.
struct WireStatement {
    explicit WireStatement(const Statement& statement);

    /// Pointers into `values`, null for NULL.
    std::vector<const char*> ValuePointers() const;

    QByteArray text;
    std::vector<std::optional<QByteArray>> values;
};

} // namespace db
