// What the server refused, and why.
#pragma once

#include "platform/values/error.h"

namespace db {

class DatabaseError : public Error {
public:
    explicit DatabaseError(QString message, QString sqlState = {}, QString constraint = {})
        : Error(std::move(message)), sqlState_(std::move(sqlState)), constraint_(std::move(constraint))
    {
    }

    const QString& SqlState() const { return sqlState_; }
    /// The name of the violated constraint, if there was one.
    const QString& Constraint() const { return constraint_; }

    bool IsUniqueViolation() const { return sqlState_ == u"23505"; }
    /// Newer servers report a refused delete under a code of its own.
    bool IsForeignKeyViolation() const { return sqlState_ == u"23503" || sqlState_ == u"23001"; }

private:
    QString sqlState_;
    QString constraint_;
};

/// The server could not be reached, refused the logon, or went away.
class ConnectionError : public DatabaseError {
public:
    explicit ConnectionError(QString message) : DatabaseError(std::move(message), "08006") {}
};

} // namespace db
