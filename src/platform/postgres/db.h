// The everyday calls to the database, one line each. The values that follow the text are bound to ":0", ":1", ...;
// each call also takes a ready db::Statement in their place.
#pragma once

#include "platform/postgres/database_error.h"
#include "platform/postgres/result.h"
#include "platform/postgres/statement.h"

#include <functional>

namespace db {

Result Run(const Statement& statement);

template <class Sql, class... Values>
Result Rows(const Sql& sql, const Values&... values)
{
    return Run(Statement(sql, values...));
}

/// Returns how many rows were affected.
template <class Sql, class... Values>
int Execute(const Sql& sql, const Values&... values)
{
    return Rows(sql, values...).AffectedRows();
}

template <class Sql, class... Values>
std::optional<Row> FirstRow(const Sql& sql, const Values&... values)
{
    const Result result = Rows(sql, values...);
    return result.IsEmpty() ? std::nullopt : std::optional(result[0]);
}

/// The first cell. No row reads like NULL: 0, false, "" or an empty optional; as a Variant it is Unassigned.
template <class T = Variant, class Sql, class... Values>
T Scalar(const Sql& sql, const Values&... values)
{
    const Result result = Rows(sql, values...);
    return (result.IsEmpty() ? Variant() : result.Value(0, 0)).template As<T>();
}

/// The first cell of every row.
template <class T = Variant, class Sql, class... Values>
std::vector<T> Column(const Sql& sql, const Values&... values)
{
    std::vector<T> cells;
    for (const Row& row : Rows(sql, values...))
        cells.push_back(row[0].template As<T>());
    return cells;
}

/// Whether the query gives a row.
template <class Sql, class... Values>
bool Exists(const Sql& sql, const Values&... values)
{
    return !Rows(sql, values...).IsEmpty();
}

bool IsTransactionOpen();

/// Begins a transaction, or joins the open one. Only the scope that began it commits it, or rolls it back by ending
/// without Commit.
class Transaction {
public:
    Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    /// Raises when a statement of the transaction has failed, even if its error was caught.
    void Commit();

private:
    bool owned_;
};

/// All of `work` or nothing, joining an open transaction. Returns what `work` returns.
template <class Work>
auto InTransaction(Work&& work)
{
    Transaction transaction;
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        transaction.Commit();
    } else {
        auto result = work();
        transaction.Commit();
        return result;
    }
}

/// For work whose error is expected and caught: it is undone alone, and an open transaction stays usable.
void UnderSavepoint(const std::function<void()>& work);

/// Runs a deletion under a savepoint. False when other rows still refer to what it would delete.
bool UnlessReferenced(const std::function<void()>& deletion);

/// Puts memory back in step with the database if the open transaction is rolled back. `undo` must not throw.
void OnRollback(std::function<void()> undo);

} // namespace db
