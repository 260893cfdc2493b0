/*
 * Forwards the everyday calls to the default connection and ties a transaction to a C++ scope. A
 * Transaction that finds one already open leaves commit and rollback to whoever began it.
 */
#include "platform/postgres/db.h"

#include "platform/postgres/connection.h"

namespace db {

Result Run(const Statement& statement)
{
    return DefaultConnection().Run(statement);
}

bool IsTransactionOpen()
{
    return HasDefaultConnection() && DefaultConnection().IsTransactionOpen();
}

Transaction::Transaction() : owned_(!DefaultConnection().IsTransactionOpen())
{
    if (owned_)
        DefaultConnection().Begin();
}

Transaction::~Transaction()
{
    if (owned_ && HasDefaultConnection())
        Guarded([] { DefaultConnection().Rollback(); });
}

void Transaction::Commit()
{
    // Cleared before the commit, so the destructor does not roll back afterwards, even when the
    // commit raises.
    if (std::exchange(owned_, false))
        DefaultConnection().Commit();
}

void UnderSavepoint(const std::function<void()>& work)
{
    DefaultConnection().UnderSavepoint(work);
}

bool UnlessReferenced(const std::function<void()>& deletion)
{
    try {
        // With no transaction open, InTransaction commits in here, so a deferred foreign key that
        // fails only at COMMIT is caught as well.
        UnderSavepoint([&] { InTransaction(deletion); });
        return true;
    } catch (const DatabaseError& error) {
        if (!error.IsForeignKeyViolation())
            throw;
        return false;
    }
}

void OnRollback(std::function<void()> undo)
{
    if (HasDefaultConnection())
        DefaultConnection().OnRollback(std::move(undo));
}

} // namespace db
