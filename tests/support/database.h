// Tests run against a real server, each on its own copy of a template database. scripts/test starts the server.
#pragma once

#include "platform/postgres/connection.h"
#include "platform/postgres/db.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

/// A database that the default connection leads to while this object lives.
class TestDatabase {
public:
    enum class Contents { Nothing, NewInstallation, DemoClinic };

    /// The server's superuser, who owns the schema and is nobody's account.
    static constexpr auto kOwner = "tavrel_owner";

    explicit TestDatabase(Contents contents, const QString& role = kOwner);
    /// Works in a database that the server already has, and leaves it there.
    TestDatabase(const QString& name, const QString& role);
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    ~TestDatabase();

    /// The one of the running test.
    static TestDatabase& Current();

    db::ConnectionSettings Settings(const QString& role = kOwner) const;
    /// "HOST:PORT/NAME", as it is given at logon.
    QString Address() const;
    void ConnectAs(const QString& role) const;

    /// Runs `work` with a new default connection: as another workstation, or as the owner.
    void AtAnotherStation(const std::function<void()>& work, const QString& role = kOwner) const;
    /// Runs `work(0)`, `work(1)`, ... at the same time, each in its own process with its own connection. `work` must
    /// not touch widgets, and fails the test by raising.
    void AtManyStations(int count, const std::function<void(int station)>& work, const QString& role = kOwner) const;
    /// Ends the default connection's session from the server's side.
    void CutConnection() const;

private:
    QString name_;
    bool dropAtEnd_;
};

/// A test with a database of its own: `db::Execute(...)` just works.
template <TestDatabase::Contents contents>
class TestWithDatabase : public testing::Test {
protected:
    TestDatabase database{contents, contents == TestDatabase::Contents::DemoClinic ? "admin" : TestDatabase::kOwner};
};

/// No tables; connected as the owner.
using EmptyDatabaseTest = TestWithDatabase<TestDatabase::Contents::Nothing>;
/// The schema and the reference rows; connected as the owner.
using DatabaseTest = TestWithDatabase<TestDatabase::Contents::NewInstallation>;
/// The demo clinic; connected as its user "admin".
using DemoTest = TestWithDatabase<TestDatabase::Contents::DemoClinic>;

/// Records the statements that are sent while it lives.
class StatementCounter {
public:
    StatementCounter();

    int Count() const { return static_cast<int>(statements_.size()); }
    const std::vector<db::Statement>& Statements() const { return statements_; }
    /// For a failure's message.
    QString Listing() const;
    void Reset() { statements_.clear(); }

private:
    std::vector<db::Statement> statements_;
    Subscription trace_;
};

/// Ends the default connection's session from the server's side just before the `statement`-th statement that is
/// sent while it lives (1 is the next one), as a cable pulled at the worst moment would.
class CutBeforeStatement {
public:
    explicit CutBeforeStatement(int statement);
    /// Just before the first statement for which `which` holds, each statement sent being shown to it once.
    explicit CutBeforeStatement(std::function<bool(const db::Statement&)> which);

    /// Whether that statement came.
    bool HasCut() const { return cut_; }

private:
    bool cut_ = false;
    db::Connection server_;
    Subscription trace_;
};

/// The folder of the newest PostgreSQL server programs installed here, for a test that runs servers of its own; empty
/// when there is none.
QString ServerPrograms();

/// How many statements `work` sends once what it reads only once (the settings) is in memory: it runs twice, each
/// time after `reset`.
int WarmStatementCount(const std::function<void()>& reset, const std::function<void()>& work);

/// The rows of a query as "a|b; c|d", NULL being empty: what a test compares with what a save should have stored.
template <class... Values>
QString RowsText(const char* sql, const Values&... values)
{
    QStringList rows;
    for (const db::Row& row : db::Rows(sql, values...)) {
        QStringList cells;
        for (size_t column = 0; column < row.Columns().size(); ++column)
            cells << row[static_cast<int>(column)].AsString();
        rows << cells.join(u'|');
    }
    return rows.join("; ");
}
