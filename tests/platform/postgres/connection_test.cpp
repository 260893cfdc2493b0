/*
 * Checks the database layer: values and parameters, transactions and savepoints, lost connections,
 * prepared statements, work run ahead, and how connection settings and refusals are worded. Tests
 * on the Postgres fixture send their statements through the default connection to a real server,
 * then compare the rows left in one small table with the error that was raised. Connections are
 * broken on purpose, directly or by helpers that act when a chosen statement is sent, and these
 * work only while they are in scope. The Connections tests need no server, as they look only at
 * the keywords built from the settings.
 */
#include "support/database.h"
#include "support/lost_reply.h"
#include "support/expectations.h"
#include "support/messages.h"

#include <future>

class Postgres : public EmptyDatabaseTest {
protected:
    // The primary key has a name of its own because tests look for pk_osoba in the errors.
    Postgres() { db::Execute("CREATE TABLE osoba (id int CONSTRAINT pk_osoba PRIMARY KEY, nazwisko varchar(30))"); }

    // Inserting an id that is already there is how the tests make the server refuse a statement.
    static void Insert(int id, const QString& name = {}) { db::Execute("INSERT INTO osoba VALUES (:0, :1)", id, name); }
    // Sorted, so that results can be compared with plain lists. Helpers elsewhere in these tests
    // recognise this read by the start of its text.
    static std::vector<int> Ids() { return db::Column<int>("SELECT id FROM osoba ORDER BY id"); }
};

TEST_F(Postgres, EveryKindOfValueComesBackUnchanged)
{
    // The values are chosen to break careless conversion: 2^40 does not fit 32 bits, the text
    // holds what looks like a parameter, the bytes begin with a zero and so need their length, and
    // a list holds both the word "NULL" and a real null. The timestamp, 02:30 on 31 March 2024,
    // falls in the hour that Central European clocks skip, so a detour through local time would
    // shift it.
    const std::pair<const char*, Variant> cases[] = {
        {"boolean", true},
        {"bigint", qint64{1} << 40},
        {"numeric", 12345678901234567890.123456_d},
        {"float8", 0.1},
        {"text", "Żółć 'a' \\ :1 @@"},
        {"date", QDate(1944, 5, 14)},
        {"time", QTime(23, 59, 1)},
        {"timestamp", Timestamp{Timestamp::From({2024, 3, 31}, {2, 30}).micros + 123456}},
        {"bytea", QByteArray("\0\xff\\", 3)},
        {"text[]", Variant::List{"a,\"b\"\\", "NULL", Variant::Null(), ""}},
        {"boolean[]", Variant::List{true, false}},
        {"int[]", Variant::List{}},
    };
    for (const auto& [type, value] : cases)
        EXPECT_EQ(db::Scalar(QString("SELECT :0::") + type, value), value) << type;

    // Empty text comes back as null. A query that finds no row gives an unassigned value instead,
    // so the two can be told apart.
    EXPECT_EQ(db::Scalar("SELECT :0::text", ""), Variant::Null());
    EXPECT_TRUE(db::Scalar("SELECT id FROM osoba").IsUnassigned());
}

TEST_F(Postgres, AParameterMayBeRepeatedAndTestedForNull)
{
    const QString name = "O'Brien \\";
    Insert(1, name);
    Insert(2, name);
    // The one value fills both places of :0. With 2 the second condition picks a single row; with
    // null the first holds for both rows.
    const auto find = [&](const Variant& id) {
        return db::Rows("SELECT * FROM osoba WHERE (:0 IS NULL OR id = :0) AND nazwisko = :1", id, name).RowCount();
    };
    EXPECT_EQ(find(2), 1);
    EXPECT_EQ(find(Variant::Null()), 2);
    // The statement uses only :0, so the second value has no place to go and is reported by its
    // index.
    EXPECT_EQ(ErrorOf([] { db::Execute("SELECT :0::int", 1, 2); }), "Nie znaleziono parametru \"1\"");

    // The server folds the unquoted X to x, so both columns bear the same name. The lookup below
    // must ignore case and take the first of them, the id, and not the 0.
    db::Statement query("SELECT id AS x, 0 AS X FROM osoba WHERE nazwisko = :0", name);
    // Each appended piece counts its parameters from :0 again, and they must not be confused with
    // the name given first. Of the ids 1 and 2, only 2 is both in the list and above 1.
    query.Append(" AND id = ANY(:0)", std::vector{2, 3}).Append(" AND id > :0", 1);
    EXPECT_EQ((*db::FirstRow(query))["X"], 2);
}

TEST_F(Postgres, AFailedTransactionLeavesNothingAndNamesItsConstraint)
{
    try {
        db::InTransaction([] {
            // The inner call joins the outer transaction: its end commits nothing, so the failure
            // that follows undoes this row too.
            db::InTransaction([] { Insert(1); });
            Insert(1);
        });
        FAIL();
    } catch (const db::DatabaseError& error) {
        // 23505 is PostgreSQL's code for a unique violation.
        EXPECT_EQ(error.SqlState(), "23505");
        EXPECT_EQ(error.Constraint(), "pk_osoba");
    }
    EXPECT_THAT(Ids(), testing::IsEmpty());
}

TEST_F(Postgres, ACaughtErrorFailsTheCommitUnlessItRanUnderASavepoint)
{
    QStringList undone;
    // `attempt` decides how the second insert of the same id is run, plainly or under a savepoint.
    // ErrorOf swallows the error either way, so the transaction's body ends normally and goes on
    // to its commit.
    const auto insertTwice = [&](int id, const std::function<void(const std::function<void()>&)>& attempt) {
        db::InTransaction([&] {
            Insert(id);
            db::OnRollback([&] { undone << "outer"; });
            ErrorOf([&] {
                attempt([&] {
                    db::OnRollback([&] { undone << "inner"; });
                    Insert(id);
                });
            });
        });
    };
    // Run plainly, the error has already failed the whole transaction at the server. The commit
    // has to throw, or the caller would believe that the row was stored.
    EXPECT_THROW(insertTwice(1, [](const auto& work) { work(); }), db::DatabaseError);
    insertTwice(2, db::UnderSavepoint);

    EXPECT_EQ(Ids(), std::vector{2});
    // The first call undoes everything, the latest handler first: inner, then outer. The second
    // goes back only to its savepoint, so just its inner handler runs and the row 2 stays.
    EXPECT_EQ(undone, QStringList({"inner", "outer", "inner"}));
}

// A savepoint is set by the first statement that it guards: nested scopes that send nothing cost nothing, and one
// that sends is undone alone even when the scopes around it have sent nothing yet.
TEST_F(Postgres, ASavepointIsSetOnlyForTheStatementsItGuards)
{
    db::Transaction transaction;
    // This is the transaction's first statement, so the savepoints below cannot simply use the
    // transaction's start as their point of return.
    Insert(1);
    {
        const StatementCounter counter;
        db::UnderSavepoint([] { db::UnderSavepoint([] {}); });
        EXPECT_EQ(counter.Count(), 0) << counter.Listing().toStdString();
    }
    db::UnderSavepoint([] {
        db::UnderSavepoint([] {});
        try {
            db::UnderSavepoint([] {
                Insert(2);
                // The id 1 is taken, so this fails and takes the 2 inserted just before with it.
                // The scope around it stays usable and inserts 3.
                Insert(1);
            });
        } catch (const db::DatabaseError&) {
        }
        Insert(3);
    });
    try {
        db::UnderSavepoint([] {
            db::UnderSavepoint([] { Insert(4); });
            // The inner scope has ended well, yet its row 4 is undone with the outer one. An
            // exception that does not come from the database undoes a scope just as a failed
            // statement does.
            throw Error("odmowa");
        });
    } catch (const Error&) {
    }
    EXPECT_EQ(Ids(), (std::vector{1, 3}));
}

// Before the transaction's first statement a savepoint costs no statement: going back to it begins the transaction
// afresh, and what the scopes around it do afterwards still counts.
TEST_F(Postgres, ASavepointAtTheStartOfATransactionIsSentOnlyToGoBack)
{
    QStringList undone;
    {
        db::Transaction transaction;
        const StatementCounter counter;
        db::UnderSavepoint([] { db::UnderSavepoint([] { Insert(1); }); });
        // The one statement counted is the insert itself; neither of the two scopes around it adds
        // any.
        EXPECT_EQ(counter.Count(), 1) << counter.Listing().toStdString();
        transaction.Commit();
    }
    db::InTransaction([&] {
        ErrorOf([&] {
            db::UnderSavepoint([&] {
                db::OnRollback([&] { undone << "at the start"; });
                db::UnderSavepoint([] { Insert(2); });
                // The row 1 was committed by the block above, so this insert fails. The scope
                // began with the transaction, and going back to it drops the row 2 although the
                // inner scope had succeeded.
                Insert(1);
            });
        });
        db::UnderSavepoint([&] {
            Insert(3);
            // This scope does have an earlier statement to protect: only the second insert of 3 is
            // undone, and the first is committed.
            ErrorOf([] { db::UnderSavepoint([] { Insert(3); }); });
        });
    });
    EXPECT_EQ(Ids(), (std::vector{1, 3}));
    // The handler belongs to the scope that was undone, and it runs once although the transaction
    // as a whole commits.
    EXPECT_EQ(undone, QStringList{"at the start"});
}

TEST_F(Postgres, ARefusedDeletionLeavesTheTransactionUsable)
{
    Insert(1);
    // The reference from wizyta makes the server refuse to delete person 1.
    db::Execute("CREATE TABLE wizyta (osoba int REFERENCES osoba); INSERT INTO wizyta VALUES (1)");
    // The transaction is opened by plain SQL text, and the layer must still know that it is open.
    db::Execute("begin transaction");
    // False says that the deletion was refused because the row is referred to. The refusal must
    // not fail the transaction, or the insert below could not run.
    EXPECT_FALSE(db::UnlessReferenced([] { db::Execute("DELETE FROM osoba"); }));
    // InTransaction finds a transaction open and joins it, so it must leave the commit to the text
    // below.
    db::InTransaction([] { Insert(2); });
    EXPECT_TRUE(db::IsTransactionOpen());
    db::Execute("commit");
    EXPECT_FALSE(db::IsTransactionOpen());
    EXPECT_EQ(Ids(), (std::vector{1, 2}));
}

TEST_F(Postgres, ALostConnectionIsReopenedButNeverInsideATransaction)
{
    database.CutConnection();
    // Outside a transaction nothing can be half done, so the read gets a new session and its
    // caller notices nothing.
    EXPECT_THAT(Ids(), testing::IsEmpty());
    Insert(1);

    // The insert of 4 must fail as well: on a reopened session it would be stored alone, without
    // the 2 that was lost. Both errors are caught here, so the body returns normally and it is the
    // commit that has to throw.
    const auto interrupted = [&] {
        Insert(2);
        database.CutConnection();
        EXPECT_THROW(Insert(3), db::ConnectionError);
        EXPECT_THROW(Insert(4), db::ConnectionError);
    };
    EXPECT_THROW(db::InTransaction(interrupted), db::ConnectionError);

    // No statement follows the cut, so the commit is the first to meet it and must not pass for a
    // success.
    const auto cutBeforeCommit = [&] {
        Insert(5);
        database.CutConnection();
    };
    EXPECT_THROW(db::InTransaction(cutBeforeCommit), db::ConnectionError);
    EXPECT_EQ(Ids(), std::vector{1});
}

TEST_F(Postgres, AReadThatMeetsALostConnectionIsSentAgainButAChangeIsNot)
{
    // A sequence keeps its count even when nothing else is stored, so it shows whether the read
    // that calls nextval was ever run.
    db::Execute("CREATE SEQUENCE numer");
    Insert(1);
    struct Case {
        const char* what;
        std::function<void()> statement;
        // False where the statement might change something: sending it twice could do the work
        // twice, so the caller gets the error instead.
        bool answered;
    };
    const Case cases[] = {
        {"a read", [] { EXPECT_EQ(Ids(), std::vector{1}); }, true},
        {"a change", [] { Insert(2); }, false},
        {"a read that changes", [] { db::Scalar<int>("SELECT nextval('numer')"); }, false},
        {"two statements in one text", [] { db::Execute("SELECT 1; INSERT INTO osoba VALUES (3)"); }, false},
        // Nothing is done before the transaction's first statement: it begins again on a new session.
        {"the start of a transaction",
         [] {
             db::Execute("begin transaction");
             db::Execute("rollback");
         },
         true},
    };
    for (const auto& [what, statement, answered] : cases) {
        // Made anew for each case, so that the case's first statement is the one that meets the
        // lost connection. HasCut below confirms that this happened.
        const CutBeforeStatement cut(1);
        if (answered)
            EXPECT_NO_THROW(statement()) << what;
        else
            EXPECT_THAT(ErrorOf(statement), HasText("Utracono połączenie")) << what;
        EXPECT_TRUE(cut.HasCut()) << what;
    }
    EXPECT_FALSE(db::IsTransactionOpen());
    EXPECT_EQ(Ids(), std::vector{1});
    // The first number is still to be given, so the nextval that met the cut was neither run nor
    // sent again.
    EXPECT_EQ(db::Scalar<int>("SELECT nextval('numer')"), 1);
}

/// A change lost with its connection may have been made; when no new connection can be had to find out, the desk is
/// still told that its last operation was not confirmed.
TEST_F(Postgres, AChangeWhoseConnectionCannotBeMadeAgainIsToldAsNotConfirmed)
{
    // The database's own sessions may not bar new ones.
    const QString name = db::Scalar<QString>("SELECT current_database()");
    db::ConnectionSettings elsewhere = database.Settings();
    elsewhere.database = "postgres";
    db::Connection keeper(elsewhere);
    // Taken before the cut, since the keeper has to name the session that it ends.
    const int desk = db::DefaultConnection().SessionId();
    // ALTER DATABASE takes no parameters, so the command is built as text. QString::arg fills in
    // %1 and %2, and the server's format() then quotes the name in place of %I.
    const auto allowConnections = [&](const char* allowed) {
        keeper.Run(db::Statement(QString("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I ALLOW_CONNECTIONS %1', "
                                         "'%2'); END $$")
                                     .arg(allowed, name)));
    };
    bool cut = false;
    const Subscription cutting = db::StatementTrace().Subscribe([&](const db::Statement& sent) {
        // The flag limits this to the first insert. New sessions are barred before the old one is
        // ended, so there is no moment in which the desk could reconnect.
        if (!cut && sent.text.startsWith("INSERT")) {
            cut = true;
            allowConnections("false");
            // The second argument lets the server wait up to 10000 ms for the session to end, so
            // that the insert does not reach it while it is still closing.
            keeper.Run(db::Statement("SELECT pg_terminate_backend(:0, 10000)", desk));
        }
    });
    const QString error = ErrorOf([] { Insert(7); });
    // New sessions must be allowed again before the table is read below, because that read has to
    // open one.
    allowConnections("true");
    EXPECT_TRUE(cut);
    EXPECT_THAT(error, HasText("nie udało się go nawiązać ponownie"));
    EXPECT_THAT(error, HasText("Ostatnia operacja nie została potwierdzona"));
    EXPECT_EQ(Ids(), std::vector<int>{});
}

/// Bars new sessions of the test's database while it lives, as a server gone for good would.
class NoNewSessions {
public:
    /// `name` is the test's database.
    NoNewSessions(const TestDatabase& database, QString name)
        : name_(std::move(name)), keeper_([&] {
              // The database's own sessions may not bar new ones.
              db::ConnectionSettings elsewhere = database.Settings();
              elsewhere.database = "postgres";
              return elsewhere;
          }())
    {
        // This turns away new sessions only; those already open go on. Whoever wants the desk cut
        // off must end its session as well.
        Allow(false);
    }
    // A copy would lift the bar when it ended, while the original was still meant to hold it.
    NoNewSessions(const NoNewSessions&) = delete;
    NoNewSessions& operator=(const NoNewSessions&) = delete;
    // The body runs before the members are destroyed, so keeper_ is still connected when the bar
    // is lifted.
    ~NoNewSessions() { Allow(true); }

private:
    void Allow(bool allowed)
    {
        keeper_.Run(db::Statement(QString("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I ALLOW_CONNECTIONS %1', "
                                          "'%2'); END $$")
                                      .arg(allowed ? "true" : "false", name_)));
    }

    QString name_;
    // One session, connected to the "postgres" database, both sets the bar and lifts it; it is not
    // subject to the bar itself.
    db::Connection keeper_;
};

/// What a save is told of a lost connection is what the server did with it: a commit whose answer was lost is asked
/// after over a new session, and only where the server cannot be asked is the desk left unsure.
TEST_F(Postgres, ASaveWhoseConnectionIsLostIsToldWhatTheServerDidWithIt)
{
    using Fate = db::ConnectionError::Fate;
    const auto isCommit = [](const db::Statement& sent) { return sent.text == "COMMIT"; };
    struct Case {
        const char* moment;
        // The arrangements are of different types. A shared_ptr<void> can keep any of them alive
        // and still destroys it properly at the end; null means that there is nothing to keep.
        std::function<std::shared_ptr<void>()> arrange;
        /// Nothing when the save succeeds.
        std::optional<Fate> fate;
        // Whether the row is really in the table afterwards. Unconfirmed occurs with both answers,
        // which is why the desk may not be told either.
        bool stored;
    };
    const Case cases[] = {
        {"the session ended while the desk was idle, before BEGIN",
         [&] {
             database.CutConnection();
             return nullptr;
         },
         std::nullopt, true},
        {"the answer to COMMIT lost after it committed",
         [&] { return std::make_shared<LoseReply>(isCommit); }, std::nullopt, true},
        {"the answer to COMMIT lost while the server still has the session",
         [&] { return std::make_shared<LoseReply>(isCommit, LoseReply::After::LeavesServerSession); }, std::nullopt,
         true},
        {"the session ended before COMMIT reached it", [&] { return std::make_shared<CutBeforeStatement>(isCommit); },
         Fate::NotStored, false},
        {"the session ended within the transaction",
         [&] {
             // Cutting before the insert means that no COMMIT is ever sent, so the answer "not
             // stored" needs no question to the server.
             return std::make_shared<CutBeforeStatement>(
                 [](const db::Statement& sent) { return sent.text.startsWith("INSERT"); });
         },
         Fate::NotStored, false},
        {"the answer to COMMIT lost, and the server out of reach for a moment",
         [&] { return std::make_shared<LoseReply>(isCommit, LoseReply::After::RefusesOnce); }, Fate::Unconfirmed,
         true},
        {"the server gone for good before COMMIT",
         [&] {
             // The first member will hold the bar on new sessions, the second the subscription
             // that sets it. Members are destroyed in reverse order, so the subscription ends
             // before the bar is lifted.
             auto gone = std::make_shared<std::pair<std::shared_ptr<void>, Subscription>>();
             // Asked now, while there is a session to answer; the handler needs the name after the
             // session is gone.
             const QString name = db::Scalar<QString>("SELECT current_database()");
             // The handler gets a plain pointer because its subscription lives inside the pair. A
             // shared pointer here would make the pair own itself, and the bar would never be
             // lifted.
             gone->second = db::StatementTrace().Subscribe([&, name, gone = gone.get()](const db::Statement& sent) {
                 // Once the bar is set, later commits are left alone.
                 if (gone->first || !isCommit(sent))
                     return;
                 database.CutConnection();
                 gone->first = std::make_shared<NoNewSessions>(database, name);
             });
             return gone;
         },
         Fate::Unconfirmed, false},
    };
    int id = 0;
    for (const auto& [moment, arrange, fate, stored] : cases) {
        SCOPED_TRACE(moment);
        // Each case inserts an id of its own, so the row of one cannot refuse or vouch for
        // another's.
        ++id;
        {
            // Lives until the end of this block. The check after the block needs a working
            // connection, so the arrangement must be gone by then.
            const std::shared_ptr<void> arranged = arrange();
            const StatementCounter sent;
            std::optional<db::ConnectionError> error;
            try {
                db::InTransaction([&] { Insert(id); });
            } catch (const db::ConnectionError& lost) {
                error = lost;
            }
            // An assertion, because the lines below read the error wherever a fate is expected.
            ASSERT_EQ(error.has_value(), fate.has_value()) << (error ? error->Message() : QString());
            if (fate) {
                EXPECT_EQ(error->GetFate(), *fate);
                EXPECT_THAT(error->Message(), HasText(*fate == Fate::NotStored ? "Zmiany nie zostały zapisane"
                                                                               : "nie została potwierdzona"));
            }
            EXPECT_FALSE(db::IsTransactionOpen());
            // A save asks for its transaction's id before its COMMIT, so that the COMMIT's fate can be asked.
            std::vector<QString> statements;
            // Less the test's own, which cut the session and bar new ones.
            for (const db::Statement& statement : sent.Statements())
                if (!statement.text.contains("pg_terminate_backend") && !statement.text.contains("ALLOW_CONNECTIONS"))
                    statements.push_back(statement.text);
            const auto commit = std::find(statements.begin(), statements.end(), "COMMIT");
            // No COMMIT is among the statements when the session ended at the insert, and then
            // there is no order to check.
            if (commit != statements.end()) {
                ASSERT_NE(commit, statements.begin());
                EXPECT_EQ(*(commit - 1), "SELECT pg_current_xact_id_if_assigned()") << sent.Listing();
            }
        }
        // Asked of the server itself after the arrangement has ended, so what the desk was told is
        // compared with what was really kept.
        EXPECT_EQ(db::Scalar<bool>("SELECT EXISTS (SELECT 1 FROM osoba WHERE id = :0)", id), stored);
    }
    // The connection goes on as before.
    Insert(100);
    EXPECT_EQ(Ids().back(), 100);
}

/// A desk notices a lost link before the server does, and the server keeps the desk's earlier session with what it
/// holds: the desk ends that session itself on a reopen, so that only another desk's hold refuses it.
TEST_F(Postgres, AReopenEndsTheDesksOwnEarlierSessionSoThatOnlyAnotherDeskHoldsItsLock)
{
    // An advisory lock taken this way belongs to the session and lasts until it is unlocked or the
    // session ends. The try returns false at once when another session has it, and this turns that
    // into the refusal a user would see.
    const auto takeLock = [] {
        if (!db::Scalar<bool>("SELECT pg_try_advisory_lock(79)"))
            throw Error("Użytkownik jest już zalogowany do aplikacji.");
    };
    const auto isRead = [](const db::Statement& sent) { return sent.text.startsWith("SELECT id FROM osoba"); };
    // Counts the sessions that hold the lock and any that wait for it, over the whole server.
    const auto holders = [] {
        return db::Scalar<int>("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 79");
    };
    Insert(1);
    {
        // The desk loses the answer to its read, but its session lives on at the server and still
        // holds the lock.
        const LoseReply lose(isRead, LoseReply::After::LeavesServerSession);
        takeLock();
        const int earlier = db::DefaultConnection().SessionId();
        // Runs when the connection is reopened. If the earlier session were still there, the lock
        // would be refused and the read below would fail with it.
        const Subscription relock = db::DefaultConnection().reopened.Subscribe(takeLock);
        EXPECT_EQ(Ids(), std::vector{1});
        ASSERT_TRUE(lose.HasLost());
        EXPECT_NE(db::DefaultConnection().SessionId(), earlier);
        // The earlier session must have been ended and not just forgotten.
        EXPECT_FALSE(db::Scalar<bool>("SELECT EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = :0)", earlier));
        EXPECT_EQ(holders(), 1);
        EXPECT_TRUE(db::Scalar<bool>(R"sql(
            SELECT EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND objid = 79 AND pid = pg_backend_pid()))sql"));

        // Another desk that takes the lock meanwhile is another desk: the reopen is refused, at each try.
        db::Connection other(database.Settings());
        database.CutConnection();
        // The cut session gives up its lock as it ends. This call waits for the lock instead of
        // trying once, so the other desk gets it even if that takes a moment.
        other.Run(db::Statement("SELECT pg_advisory_lock(79)"));
        EXPECT_THAT(ErrorOf([&] { Ids(); }), HasText("jest już zalogowany"));
        // Asked again, because a refused reopen must not leave behind a connection that works
        // without the lock.
        EXPECT_THAT(ErrorOf([&] { Ids(); }), HasText("jest już zalogowany"));
        other.Run(db::Statement("SELECT pg_advisory_unlock(79)"));
        // With the lock free, the next read reopens the connection and takes the lock again, with
        // no other step by the desk.
        EXPECT_EQ(Ids(), std::vector{1});
    }
}

TEST_F(Postgres, ARepeatedStatementIsPreparedOnceAndSurvivesALostConnectionAndAFailedTransaction)
{
    Insert(1, "Nowak");
    Insert(2, "Kowal");
    const auto names = [](std::vector<int> ids) {
        // The ids go in as one array, so the text is the same for any number of them and one
        // prepared statement serves all calls.
        db::Statement read(R"sql(SELECT nazwisko FROM osoba WHERE id = ANY(:0) ORDER BY id)sql", ids);
        read.repeated = true;
        QStringList found;
        for (const db::Row& row : db::Run(read))
            found << row[0].AsString();
        return found.join(",");
    };
    // The view lists the prepared statements of the asking session only. This query is not marked
    // as repeated, so it does not count itself.
    const auto prepared = [] { return db::Scalar<int>("SELECT count(*) FROM pg_prepared_statements"); };
    EXPECT_EQ(names({1}), "Nowak");
    EXPECT_EQ(names({1, 2}), "Nowak,Kowal");
    EXPECT_EQ(prepared(), 1);

    // The new session has none of the old one's: the read that met the cut is sent again, and the next prepares anew.
    database.CutConnection();
    EXPECT_EQ(names({2}), "Kowal");
    EXPECT_EQ(names({1}), "Nowak");
    // Still 1, but in the new session: the count starts from nothing after the cut, so the
    // statement was prepared there again.
    EXPECT_EQ(prepared(), 1);

    // A statement prepared in a transaction that fails is still there after it; its values are still its own.
    const auto failing = [&] {
        db::Statement insert(R"sql(INSERT INTO osoba VALUES (:0, :1))sql", 3, QString("Lis"));
        insert.repeated = true;
        db::Run(insert);
        // The same statement with the same values: the first run stores the row 3, and the second
        // breaks the primary key.
        db::Run(insert);
    };
    EXPECT_THAT(ErrorOf([&] { db::InTransaction(failing); }), HasText("pk_osoba"));
    // The row 3 is gone with its transaction, so "Lis" is not among the names.
    EXPECT_EQ(names({1, 2, 3}), "Nowak,Kowal");
    // One is the read and the other the insert. PostgreSQL does not drop a prepared statement when
    // the transaction that made it is rolled back.
    EXPECT_EQ(prepared(), 2);
}

TEST_F(Postgres, WorkRunAheadHasTheConnectionUntilItIsDone)
{
    db::Connection& connection = db::DefaultConnection();
    QString read;
    qint64 slept = 0;
    // The pause is picked out by its text, as the other statements report their times here too.
    const Subscription timing = db::StatementTimes().Subscribe([&](const db::Statement& statement, qint64 waited) {
        if (statement.text.contains("pg_sleep"))
            slept = waited;
    });
    // What the connection is asked meanwhile waits for it, and sees what it did; its statements' times are told.
    db::Ahead ahead = connection.RunAhead([&] {
        db::Execute("SELECT pg_sleep(0.1)");
        Insert(1, "Nowak");
        read = db::Scalar<QString>("SELECT string_agg(nazwisko, ',') FROM osoba");
    });
    EXPECT_FALSE(db::IsTransactionOpen());
    // Asked while the work is still pausing, so it has to wait its turn. Had it gone first, the
    // text read by the work would hold "Kowal" as well.
    Insert(2, "Kowal");
    ahead.Wait();
    EXPECT_EQ(read, "Nowak");
    // The times are in nanoseconds, so this is the 0.1 s of the pause.
    EXPECT_GE(slept, 100'000'000);
    EXPECT_EQ(Ids(), (std::vector{1, 2}));

    // Another station's connection, made the default meanwhile, is not the work's.
    std::promise<void> switched;
    std::promise<int> used;
    ahead = connection.RunAhead([&] {
        switched.get_future().wait();
        used.set_value(db::DefaultConnection().SessionId());
    });
    database.AtAnotherStation([&] {
        switched.set_value();
        // get() waits for the work's answer, so the two sessions are compared while the other
        // station's connection is still the default.
        EXPECT_NE(used.get_future().get(), db::DefaultConnection().SessionId());
    });
    ahead.Wait();

    // A transaction of its own commits or rolls back there; what it raises comes out of the wait, once.
    ahead = connection.RunAhead([&] {
        // The insert of 1 fails because that row is there already, and it takes the 3 with it.
        db::InTransaction([] {
            Insert(3);
            Insert(1);
        });
    });
    EXPECT_THAT(ErrorOf([&] { ahead.Wait(); }), HasText("pk_osoba"));
    // The error was handed over by the first wait, and a second one must not raise it again.
    EXPECT_NO_THROW(ahead.Wait());
    EXPECT_EQ(Ids(), (std::vector{1, 2}));

    // A connection lost under it is reopened for what comes after, as it is for any read.
    ahead = connection.RunAhead([&] {
        // The connection is cut before the work's first statement, which is a read outside a
        // transaction and so may be sent again.
        const CutBeforeStatement cut(1);
        EXPECT_EQ(Ids(), (std::vector{1, 2}));
        EXPECT_TRUE(cut.HasCut());
    });
    ahead.Wait();
    Insert(4);
    EXPECT_EQ(Ids(), (std::vector{1, 2, 4}));
}

TEST_F(Postgres, APasswordMayHoldAnyCharacter)
{
    // The doubled quote is SQL's way to write one, so the password is a;b'c d. Its semicolon,
    // quote and space would each spoil a connection text put together without quoting.
    db::Execute("CREATE ROLE odd_password LOGIN PASSWORD 'a;b''c d' IN ROLE password_required");
    db::ConnectionSettings settings = database.Settings("odd_password");
    settings.password = "a;b'c d";
    EXPECT_NO_THROW(db::Connection{settings});
    // A wrong password must be refused; otherwise the success above would only show that the
    // server does not ask for one.
    settings.password = "a";
    EXPECT_THROW(db::Connection{settings}, db::ConnectionError);
}

TEST(Connections, AServerElsewhereMustProveItsNameUnlessTheConnectionSaysOtherwise)
{
    struct Case {
        QString host;
        QMap<QString, QString> options;
        const char* sslmode;
    };
    // One distant name in a list is enough to demand verify-full, and a loopback hostaddr does not
    // excuse a distant host name. A mode given in the options wins. Socket folders, an empty host
    // and loopback addresses get no sslmode.
    const Case cases[] = {
        {"db.example.org", {}, "verify-full"},
        {"192.168.1.5", {}, "verify-full"},
        {"db.example.org", {{"hostaddr", "127.0.0.1"}}, "verify-full"},
        {"localhost,db.example.org", {}, "verify-full"},
        {"db.example.org", {{"sslmode", "require"}}, "require"},
        {"/run/tavrel", {}, ""},
        {"", {}, ""},
        {"localhost", {}, ""},
        {"127.0.0.1", {}, ""},
        {"::1", {}, ""},
    };
    for (const auto& [host, options, sslmode] : cases)
        EXPECT_EQ(db::ConnectionKeywords({.host = host, .options = options}).value("sslmode"), sslmode) << host;

    // PGSSLMODE is libpq's own variable. A keyword would override it, so the keyword has to be
    // left out when the variable is set.
    qputenv("PGSSLMODE", "require");
    EXPECT_FALSE(db::ConnectionKeywords({.host = "db.example.org"}).contains("sslmode"));
    // The environment is shared by the whole process, so leaving this set would change the
    // connections of later tests.
    qunsetenv("PGSSLMODE");
}

TEST(Connections, OfAServerAndItsStandbysTheWritableOneIsSought)
{
    // With several hosts named, libpq could settle on a standby that takes no changes, so
    // read-write is asked for unless the options say otherwise. A single host leaves nothing to
    // choose.
    const std::tuple<QString, QMap<QString, QString>, const char*> cases[] = {
        {"primary,standby", {}, "read-write"},
        {"primary,standby", {{"target_session_attrs", "any"}}, "any"},
        {"primary", {}, ""},
    };
    for (const auto& [host, options, attributes] : cases)
        EXPECT_EQ(db::ConnectionKeywords({.host = host, .options = options}).value("target_session_attrs"), attributes)
            << host;
}

TEST(Connections, TheSettingsMayWaitLongerForASilentServer)
{
    const QMap<QString, QString> keywords =
        db::ConnectionKeywords({.host = "db.example.org", .options = {{"tcp_user_timeout", "60000"}}});
    // The timeout is in milliseconds, so this is one minute. Giving it must not drop the other
    // keywords, such as the idle time of 5 seconds.
    EXPECT_EQ(keywords.value("tcp_user_timeout"), "60000");
    EXPECT_EQ(keywords.value("keepalives_idle"), "5");
}

TEST_F(Postgres, ARefusedConnectionTellsTheDeskWhatToDoAndKeepsTheServersText)
{
    // A connection that succeeds gives an empty text. Split into lines it has only one, so the
    // size check below would fail.
    const auto refusal = [](const db::ConnectionSettings& settings) {
        try {
            db::Connection{settings};
        } catch (const db::ConnectionError& error) {
            return error.Message();
        }
        return QString();
    };
    db::ConnectionSettings noDatabase = database.Settings();
    noDatabase.database = "nie_ma_takiej";
    // libpq takes a host that is an absolute path for a folder with the server's socket, and the
    // scratch folder has none.
    const db::ConnectionSettings noServer{.host = ScratchFolder(), .database = "tavrel"};
    const db::ConnectionSettings closedPort{.host = "127.0.0.1", .port = "1", .database = "tavrel"};
    const std::pair<db::ConnectionSettings, const char*> cases[] = {
        {database.Settings("pg_monitor"), "rola bez prawa logowania"},
        {noDatabase, "nie ma bazy danych o tej nazwie"},
        {noServer, "Serwer bazy danych nie odpowiada"},
        {closedPort, "Serwer bazy danych nie odpowiada"},
    };
    for (const auto& [settings, advice] : cases) {
        // The text has a fixed layout: the headline, one line of advice, an empty line, then the
        // server's own words.
        const QStringList lines = refusal(settings).split('\n');
        ASSERT_GE(lines.size(), 4) << advice;
        EXPECT_EQ(lines[0], "Nie można połączyć się z bazą danych.");
        EXPECT_THAT(lines[1], HasText(advice));
        EXPECT_EQ(lines[2], "");
        EXPECT_THAT(lines[3], HasText("failed")) << "the server's own text for the administrator";
    }

    // As libpq words what a server with TLS refuses; no test server speaks TLS.
    const std::pair<const char*, const char*> tls[] = {
        {R"(server certificate for "db.tavrel.test" does not match host name "other.test")", "na inną nazwę"},
        {"root certificate file \"/root/.postgresql/root.crt\" does not exist\nEither provide the file or change "
         "sslmode to disable server certificate verification.",
         "~/.postgresql/root.crt"},
        {"SSL error: certificate verify failed", "urząd przychodni"},
        {"server does not support SSL, but SSL was required", "(TLS)"},
        {R"(FATAL:  no pg_hba.conf entry for host "10.0.0.7", user "ak", database "tavrel", no encryption)",
         "pg_hba.conf"},
        {"something new", "podając poniższy komunikat"},
        // A server named first is down and its standby is not yet promoted; then a server still in recovery.
        {"connection to server on socket \"/run/p/.s.PGSQL.5432\" failed: No such file or directory\n\tIs the server "
         "running locally and accepting connections on that socket?\nconnection to server on socket "
         "\"/run/s/.s.PGSQL.5432\" failed: session is read-only",
         "przełączany"},
        {"FATAL:  the database system is not yet accepting connections", "przełączany"},
        {"FATAL:  the database system is starting up", "przełączany"},
    };
    // The advice has to be on the second line alone. The end is compared with the whole reason
    // because some reasons run over several lines, and none of them may be cut.
    for (const auto& [reason, advice] : tls) {
        const QString text = db::RefusedConnectionText(QString("connection to server failed: ") + reason);
        EXPECT_THAT(text.section('\n', 1, 1), HasText(advice)) << reason;
        EXPECT_TRUE(text.endsWith(reason)) << reason;
    }
}
