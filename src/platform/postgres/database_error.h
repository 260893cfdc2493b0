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
    /// What became of the changes under way when the connection went.
    enum class Fate {
        /// Nothing of them is stored: they were rolled back, or never reached the server.
        NotStored,
        /// The server could not be asked: the last change may have been stored or not.
        Unconfirmed,
    };

    explicit ConnectionError(QString message, Fate fate = Fate::Unconfirmed)
        : DatabaseError(std::move(message), "08006"), fate_(fate)
    {
    }

    Fate GetFate() const { return fate_; }
    /// A repeat of the last change must first find out whether it is stored already.
    bool IsUnconfirmed() const { return fate_ == Fate::Unconfirmed; }

private:
    Fate fate_;
};

} // namespace db
