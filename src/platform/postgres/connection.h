// A session with the PostgreSQL server. Everyday code uses the calls of db.h, which run on the default connection.
#pragma once

#include "platform/postgres/database_error.h"
#include "platform/postgres/result.h"
#include "platform/postgres/statement.h"
#include "platform/values/event.h"

#include <QElapsedTimer>
#include <QMap>

#include <optional>

struct pg_conn;

namespace db {

struct WireStatement;
struct AheadWork;
class Ahead;

/// Each value reaches libpq on its own, so none needs escaping.
struct ConnectionSettings {
    /// A name, an address, or the folder of a socket.
    QString host = {};
    QString port = {};
    QString database = {};
    QString user = {};
    QString password = {};
    /// Further libpq keywords, such as sslmode.
    QMap<QString, QString> options = {};
};

/// What libpq is given for these settings. Of several hosts (a primary and its standbys) the writable one is sought,
/// unless the settings choose other target_session_attrs. A server that is not on this machine must show a certificate of its own
/// name, signed by an authority that the workstation trusts (sslmode=verify-full), unless the settings or the
/// PGSSLMODE of the environment choose another mode.
QMap<QString, QString> ConnectionKeywords(const ConnectionSettings& settings);

/// The text of a refused connection: a line that tells the desk what to do, and beneath it libpq's own for the
/// administrator.
QString RefusedConnectionText(const QString& reason);

/// A lost connection raises ConnectionError and is reopened by the next statement outside a transaction. A statement
/// outside a transaction that only reads is sent again at once over the reopened connection.
class Connection {
public:
    /// Connects, or raises ConnectionError.
    explicit Connection(ConnectionSettings settings);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    const ConnectionSettings& Settings() const { return settings_; }
    /// The id of the server process, as pg_stat_activity lists it.
    int SessionId() const;

    Result Run(const Statement& statement);
    /// Has the server check the statement and name its columns without running it.
    Result Describe(const QString& sql);
    /// Runs `work` on a thread of its own, so that the server works on it while the program does something else. Its
    /// statements go to this connection, whichever is the default meanwhile; whatever else this connection is asked
    /// meanwhile waits for it first.
    Ahead RunAhead(std::function<void()> work);

    /// Also true of a transaction that has failed or lost its connection, until it is rolled back.
    bool IsTransactionOpen() const;
    /// A BEGIN lost with a session that had already ended is sent again over a new one: nothing was done yet.
    void Begin();
    /// Does nothing when no transaction is open. One that has failed is rolled back, and that raises. When the answer
    /// to COMMIT is lost, the server is asked over a new session whether the transaction committed: if it did, this
    /// returns as if the answer had come; if not, it raises ConnectionError::Fate::NotStored; only where the server
    /// cannot tell (it cannot be reached, or it is not the same server in the same run) Fate::Unconfirmed.
    void Commit();
    void Rollback();
    /// The open transaction's id, as a change of its own read it with `pg_current_xact_id()`: its COMMIT then need not
    /// ask for it. Outside a transaction it is dropped.
    void NoteTransactionId(const QByteArray& xid);

    /// Runs `work` so that its failure undoes only its own statements and leaves an open transaction usable. The
    /// savepoint is set only before the first statement that `work` sends: one that sends none costs nothing.
    void UnderSavepoint(const std::function<void()>& work);
    /// Has `undo`, which must not throw, called if what the open transaction has done so far is rolled back; the last
    /// registered runs first. Outside a transaction nothing can be undone, and it is dropped.
    void OnRollback(std::function<void()> undo);

    /// The connection was opened again after a loss: whatever lived in the server's session is gone, and each
    /// listener puts back what it kept there (the logon lock, an import's hold of its message) before the statement
    /// that opened it is sent. The desk's own earlier session has been ended by then, if the server still had it, so
    /// only another desk's hold refuses. A listener that raises refuses the new session, which is closed again, and
    /// the statement fails with that error; the listeners after it are not called.
    Broadcast<> reopened;

private:
    friend class Ahead;

    /// Which session of which server: what tells, after a loss, whether the server that answers is the one that
    /// had the lost session, and which of its sessions that was.
    struct SessionIdentity {
        int pid = 0;
        QByteArray started;
        /// The cluster and the start of its postmaster: a transaction id means the same transaction only there.
        QByteArray server;
        bool inRecovery = false;
    };
    enum class CommitFate { Committed, Aborted, Unknown };

    /// Waits for the work run ahead, and takes the connection back from its thread.
    void Settle();
    void Open();
    void EnsureOpen();
    /// Ends the desk's own lost session, then lets the listeners put back what it held.
    void Reopened();
    void EndEarlierSession();
    void CallListeners();
    /// Asks a new session what became of the transaction `xid` of the lost one.
    CommitFate AskFate(const QByteArray& xid);
    bool IsAlive() const;
    bool IsStandby() const;
    /// Whether a read that meets a lost connection outside a transaction is sent again.
    enum class Resend { IfReading, Never };
    Result Send(const Statement& statement, Resend resend = Resend::IfReading);
    /// Sets the savepoints that the next statement falls under.
    void SetSavepoints();
    bool InnermostSavepointAtStart() const;
    void ForgetSavepoints();
    Result ReadAgain(const WireStatement& wire);
    Result BeginAgain(const Statement& statement);
    Result Checked(pg_result* answer, bool wasInTransaction);
    void Undo(std::size_t keep);

    ConnectionSettings settings_;
    pg_conn* handle_ = nullptr;
    SessionIdentity session_;
    /// The session before the last reopen, until it is known to be gone.
    std::optional<SessionIdentity> earlier_;
    /// The names of the repeated statements prepared on this session, by their text.
    QMap<QByteArray, QByteArray> prepared_;
    bool lostInTransaction_ = false;
    /// The innermost savepoints that no statement has needed yet.
    int unsetSavepoints_ = 0;
    /// Those set, and how many of the outermost of them stand at the start of the transaction, where none was sent.
    int setSavepoints_ = 0;
    int savepointsAtStart_ = 0;
    /// The open transaction has sent nothing since it began.
    bool untouched_ = false;
    /// The open transaction's id, where one of its statements has read it.
    QByteArray noted_;
    std::vector<std::function<void()>> undo_;
    QElapsedTimer idle_;
    /// The work run ahead, while its thread has the session.
    std::shared_ptr<AheadWork> ahead_;
};

/// Work run ahead of its need on a connection, which it must not outlive. Left without a wait, it is waited for by the
/// next use of its connection, and what it raised is lost.
class Ahead {
public:
    Ahead() = default;

    bool IsEmpty() const { return !work_; }
    /// Raises what the work raised; waits once.
    void Wait();

private:
    friend class Connection;
    Ahead(Connection& connection, std::shared_ptr<AheadWork> work) : connection_(&connection), work_(std::move(work)) {}

    Connection* connection_ = nullptr;
    std::shared_ptr<AheadWork> work_;
};

bool HasDefaultConnection();
/// Raises when nobody is logged on.
Connection& DefaultConnection();
/// Returns the previous one.
std::shared_ptr<Connection> SetDefaultConnection(std::shared_ptr<Connection> connection);

/// Announces every statement of every connection just before it is sent.
Broadcast<const Statement&>& StatementTrace();
/// Tells, on the thread that sent it, how long each statement of every connection waited for its answer (work run
/// ahead included), in nanoseconds.
Broadcast<const Statement&, qint64>& StatementTimes();
/// How long the program has waited for the statements of all connections so far, without any work of ours; work run
/// ahead waits on its own thread, and only the program's wait for it counts.
qint64 NanosecondsInLibpq();

} // namespace db
