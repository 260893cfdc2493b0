#include "platform/postgres/connection.h"

#include "platform/postgres/wire_statement.h"

#include <QRegularExpression>
#include <libpq-fe.h>

#include <mutex>
#include <thread>

namespace db {

namespace {

/// Compiling a plan costs more than any statement of daily work gains by it. So do parallel workers: on the large
/// clinic, under the load of other sessions, starting them made the visit history and the closing of a visit 10-20 ms
/// slower in the server, the generation of schedules was not faster, and the choosers' searches gained under a
/// millisecond (docs/performance.md).
///
/// A desk whose machine loses its power or its cable tells the server nothing, and by the server's defaults its
/// session, with the logon lock and every row lock that it holds, would stay for over two hours. So the server asks
/// after a silent desk as the desk asks after the server (ConnectionKeywords), and a statement that runs long looks
/// every 2 s whether its desk is still there. What counts is the network's silence, not the work: the machine of a
/// desk that waits minutes for a statement still answers the probes.
constexpr auto kSessionOptions = "-c standard_conforming_strings=on -c DateStyle=ISO,YMD -c bytea_output=hex "
                                 "-c client_min_messages=error -c jit=off -c max_parallel_workers_per_gather=0 "
                                 "-c tcp_keepalives_idle=5 -c tcp_keepalives_interval=2 -c tcp_keepalives_count=3 "
                                 "-c tcp_user_timeout=10000 -c client_connection_check_interval=2000";

/// After this long a silence it is worth a system call to learn whether the server has hung up.
constexpr int kIdleMilliseconds = 1000;

std::shared_ptr<Connection> defaultConnection;
qint64 nanosecondsInLibpq = 0;
/// Work run ahead has the session to itself, and its waits are not the program's.
thread_local bool onAheadThread = false;
/// The connection of the work run ahead on this thread, whatever the program makes its default meanwhile.
thread_local Connection* aheadConnection = nullptr;

/// Work run ahead and the program may send at once over two connections: the listeners hear one statement at a time.
std::recursive_mutex announcing;

void Announce(const Statement& statement)
{
    const std::lock_guard lock(announcing);
    StatementTrace()(statement);
}

void Answered(const Statement& statement, qint64 nanoseconds)
{
    const std::lock_guard lock(announcing);
    StatementTimes()(statement, nanoseconds);
}

void CountWait(qint64 nanoseconds)
{
    if (!onAheadThread)
        nanosecondsInLibpq += nanoseconds;
}

/// A standby that is being promoted, or a server that is still starting, turns desks away for a moment.
constexpr auto kSwitchingOver = "Serwer bazy danych jest właśnie przełączany albo uruchamiany i chwilowo nie przyjmuje "
                                "zmian. Spróbuj ponownie za chwilę; jeśli to się powtarza, zgłoś to administratorowi.";

constexpr auto kUnconfirmed = "Utracono połączenie z serwerem bazy danych. Ostatnia operacja nie została "
                              "potwierdzona; spróbuj ją powtórzyć.";
constexpr auto kNotStored = "Utracono połączenie z serwerem bazy danych. Zmiany nie zostały zapisane; spróbuj je "
                            "powtórzyć.";

[[noreturn]] void ThrowConnectionLost(ConnectionError::Fate fate)
{
    throw ConnectionError(QString::fromUtf8(fate == ConnectionError::Fate::NotStored ? kNotStored : kUnconfirmed),
                          fate);
}

/// Nothing is done by a lost BEGIN: it may be sent again over a new session.
bool OnlyBegins(const Statement& statement)
{
    static const QRegularExpression kBegin(R"(^\s*(BEGIN|START\s+TRANSACTION)\b[^;]*;?\s*$)",
                                           QRegularExpression::CaseInsensitiveOption);
    return kBegin.match(statement.text).hasMatch();
}

/// One cell of a statement of the connection's own, or nothing where it failed.
std::optional<QByteArray> AskPlainly(PGconn* handle, const char* sql, const std::vector<QByteArray>& values = {})
{
    std::vector<const char*> pointers;
    for (const QByteArray& value : values)
        pointers.push_back(value.constData());
    PGresult* answer = PQexecParams(handle, sql, static_cast<int>(pointers.size()), nullptr,
                                    pointers.empty() ? nullptr : pointers.data(), nullptr, nullptr, 0);
    std::optional<QByteArray> cell;
    if (PQresultStatus(answer) == PGRES_TUPLES_OK && PQntuples(answer) > 0 && PQnfields(answer) > 0)
        cell = PQgetisnull(answer, 0, 0) ? QByteArray() : QByteArray(PQgetvalue(answer, 0, 0));
    PQclear(answer);
    return cell;
}

DatabaseError ErrorOf(const PGresult* answer)
{
    const auto field = [&](int code) { return QString::fromUtf8(PQresultErrorField(answer, code)); };
    QString message = field(PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = QString::fromUtf8(PQresultErrorMessage(answer)).trimmed();
    if (const QString detail = field(PG_DIAG_MESSAGE_DETAIL); !detail.isEmpty())
        message += '\n' + detail;
    return DatabaseError(message, field(PG_DIAG_SQLSTATE), field(PG_DIAG_CONSTRAINT_NAME));
}

bool IsPlain(const Statement& statement, QStringView command)
{
    return QStringView(statement.text).trimmed().compare(command, Qt::CaseInsensitive) == 0;
}

/// Sent again inside a read-only transaction, such a statement would end that one or leave a transaction thought open.
bool ControlsTransactions(const Statement& statement)
{
    static const QRegularExpression kControl(
        R"(^\s*(BEGIN|START|COMMIT|END|ROLLBACK|ABORT|SAVEPOINT|RELEASE|PREPARE|CALL)\b)",
        QRegularExpression::CaseInsensitiveOption);
    return kControl.match(statement.text).hasMatch();
}

/// A socket's folder, or this machine's own addresses.
bool IsOnThisMachine(const QString& hosts)
{
    static const QRegularExpression kLoopback(R"(^(localhost|127(\.\d{1,3}){3}|::1|\[::1\])$)",
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& host : hosts.split(',')) {
        const QString name = host.trimmed();
        if (!name.isEmpty() && !name.startsWith('/') && !name.startsWith('@') && !kLoopback.match(name).hasMatch())
            return false;
    }
    return true;
}

} // namespace

struct AheadWork {
    ~AheadWork()
    {
        if (worker.joinable())
            worker.join();
    }

    std::thread worker;
    std::exception_ptr failure;
};

QMap<QString, QString> ConnectionKeywords(const ConnectionSettings& settings)
{
    // A server whose machine is gone sends nothing more, and by the system's defaults the desk would wait a quarter of
    // an hour for it. After 5 s of silence the desk asks every 2 s whether the server is there, and gives up once 10 s
    // have passed without an answer or without an acknowledgement of what it sent: some 11 s after the server fell
    // silent the statement fails as a lost connection, and the next one opens a new connection. A server's own work
    // is no silence: its machine answers the probes while a statement runs for minutes.
    QMap<QString, QString> wanted{{"application_name", "Tavrel"}, {"connect_timeout", "10"},
                                  {"keepalives_idle", "5"},      {"keepalives_interval", "2"},
                                  {"keepalives_count", "3"},     {"tcp_user_timeout", "10000"}};
    // Of a primary and its standbys only the primary takes a save; libpq tries the next name until one does.
    if (settings.host.contains(','))
        wanted.insert("target_session_attrs", "read-write");
    if (!IsOnThisMachine(settings.host) && qEnvironmentVariableIsEmpty("PGSSLMODE"))
        wanted.insert("sslmode", "verify-full");
    wanted.insert(settings.options);
    wanted.insert({{"host", settings.host},
                   {"port", settings.port},
                   {"dbname", settings.database},
                   {"user", settings.user},
                   {"password", settings.password},
                   {"client_encoding", "UTF8"},
                   {"options", kSessionOptions}});
    return wanted;
}

QString RefusedConnectionText(const QString& reason)
{
    // libpq gives no code for a failed connection, only its text, in English whatever the system's language.
    static const std::pair<QRegularExpression, const char*> kAdvice[] = {
        {QRegularExpression("root certificate file .* does not exist"),
         "Stanowisko nie ma certyfikatu urzędu, którym sprawdza serwer bazy danych. Administrator umieszcza go w "
         "pliku ~/.postgresql/root.crt użytkownika albo wskazuje kluczem sslrootcert w opisie połączenia."},
        {QRegularExpression("does not match host name|server certificate for .* does not"),
         "Serwer przedstawił certyfikat wystawiony na inną nazwę. Sprawdź nazwę serwera w opisie połączenia; jeśli "
         "jest właściwa, nie łącz się i zgłoś to administratorowi."},
        {QRegularExpression("certificate verify failed|certificate has expired|self[- ]signed certificate|"
                            "unable to get local issuer|could not load root certificate"),
         "Nie udało się potwierdzić tożsamości serwera: jego certyfikat nie jest ważnym certyfikatem wydanym przez "
         "urząd przychodni. Nie łącz się i zgłoś to administratorowi."},
        {QRegularExpression("server does not support SSL|SSL off"),
         "Serwer bazy danych nie przyjmuje połączeń szyfrowanych (TLS), których wymaga stanowisko. Zgłoś to "
         "administratorowi."},
        {QRegularExpression(R"(no pg_hba\.conf entry)"),
         "Serwer bazy danych nie przyjmuje połączeń tego użytkownika z tego stanowiska do tej bazy. Zgłoś to "
         "administratorowi (plik pg_hba.conf serwera)."},
        {QRegularExpression("is not permitted to log in"),
         "Konto nie może logować się do serwera bazy danych (rola bez prawa logowania). Zgłoś to administratorowi."},
        {QRegularExpression("database \".*\" does not exist"),
         "Na serwerze nie ma bazy danych o tej nazwie. Sprawdź nazwę bazy w opisie połączenia."},
        // A standby not yet promoted (of several servers, none takes changes yet), a server still starting, or one
        // going down, which closes a connection still being made.
        {QRegularExpression("session is read-only|server is in hot standby mode|the database system is (starting up|"
                            "in recovery|not yet accepting connections|not accepting connections|shutting down)|"
                            "server closed the connection unexpectedly"),
         kSwitchingOver},
        {QRegularExpression("Is the server running|could not translate host name|timeout expired|"
                            "No route to host|Network is unreachable|Connection refused"),
         "Serwer bazy danych nie odpowiada. Sprawdź nazwę i port serwera w opisie połączenia oraz połączenie "
         "sieciowe; jeśli to nie pomoże, zgłoś to administratorowi."},
        {QRegularExpression("too many clients"),
         "Serwer bazy danych chwilowo nie przyjmuje połączeń. Spróbuj ponownie za chwilę; jeśli to się powtarza, "
         "zgłoś to administratorowi."},
    };
    const char* advice = "Sprawdź opis połączenia albo zgłoś to administratorowi, podając poniższy komunikat.";
    for (const auto& [pattern, line] : kAdvice)
        if (pattern.match(reason).hasMatch()) {
            advice = line;
            break;
        }
    return QString("Nie można połączyć się z bazą danych.\n%1\n\n%2").arg(QString::fromUtf8(advice), reason);
}

Connection::Connection(ConnectionSettings settings) : settings_(std::move(settings))
{
    Open();
}

Connection::~Connection()
{
    Settle();
    PQfinish(handle_);
}

Ahead Connection::RunAhead(std::function<void()> work)
{
    Settle();
    auto ahead = std::make_shared<AheadWork>();
    ahead->worker = std::thread([this, ahead = ahead.get(), work = std::move(work)] {
        onAheadThread = true;
        aheadConnection = this;
        try {
            work();
        } catch (...) {
            ahead->failure = std::current_exception();
        }
    });
    ahead_ = ahead;
    return Ahead(*this, std::move(ahead));
}

void Connection::Settle()
{
    if (onAheadThread || !ahead_)
        return;
    const std::shared_ptr<AheadWork> ahead = std::move(ahead_);
    QElapsedTimer waiting;
    waiting.start();
    ahead->worker.join();
    nanosecondsInLibpq += waiting.nsecsElapsed();
    idle_.start();
}

void Ahead::Wait()
{
    if (!work_)
        return;
    const std::shared_ptr<AheadWork> work = std::move(work_);
    if (connection_->ahead_ == work)
        connection_->Settle();
    if (work->failure)
        std::rethrow_exception(work->failure);
}

void Connection::Open()
{
    const QMap<QString, QString> wanted = ConnectionKeywords(settings_);
    QByteArrayList texts;
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : wanted.asKeyValueRange()) {
        keywords.push_back(texts.emplace_back(keyword.toUtf8()).constData());
        values.push_back(texts.emplace_back(value.toUtf8()).constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);

    PGconn* opened = PQconnectdbParams(keywords.data(), values.data(), 0);
    if (PQstatus(opened) != CONNECTION_OK) {
        const QString reason = QString::fromUtf8(PQerrorMessage(opened)).trimmed();
        // libpq gives no error code for a failed connection.
        const bool refused = PQconnectionNeedsPassword(opened) || reason.contains("password authentication failed");
        PQfinish(opened);
        throw ConnectionError(refused ? "Nieprawidłowa nazwa użytkownika lub hasło." : RefusedConnectionText(reason));
    }
    PQsetNoticeProcessor(
        opened, [](void*, const char*) {}, nullptr);
    // A session that we closed ourselves is gone; one that was lost may still be there on the server.
    if (handle_ && session_.pid != 0)
        earlier_ = session_;
    PQfinish(std::exchange(handle_, opened));
    prepared_.clear();
    session_ = {.pid = PQbackendPID(handle_)};
    // The cluster's own number and its postmaster's start tell a restart or a promoted standby from the same run.
    const std::optional<QByteArray> identity = AskPlainly(handle_, R"sql(
        SELECT (extract(epoch FROM a.backend_start) * 1000000)::bigint || '|' || c.system_identifier || '|' ||
               (extract(epoch FROM pg_postmaster_start_time()) * 1000000)::bigint || '|' || pg_is_in_recovery()
          FROM pg_stat_activity a, pg_control_system() c
         WHERE a.pid = pg_backend_pid())sql");
    if (const QList<QByteArray> parts = identity.value_or(QByteArray()).split('|'); parts.size() == 4) {
        session_.started = parts[0];
        session_.server = parts[1] + '|' + parts[2];
        session_.inRecovery = parts[3] == "true";
    }
    idle_.start();
}

int Connection::SessionId() const
{
    const_cast<Connection*>(this)->Settle();
    return PQbackendPID(handle_);
}

bool Connection::IsStandby() const
{
    // The server reports the change the moment it is promoted.
    return qstrcmp(PQparameterStatus(handle_, "in_hot_standby"), "on") == 0;
}

bool Connection::IsAlive() const
{
    return PQstatus(handle_) == CONNECTION_OK;
}

void Connection::EnsureOpen()
{
    // Going on over a new connection would commit the rest of the transaction without its beginning.
    if (lostInTransaction_)
        ThrowConnectionLost(ConnectionError::Fate::NotStored);
    // The first read takes the server's farewell, the second finds the socket closed.
    if (!IsTransactionOpen() && idle_.hasExpired(kIdleMilliseconds) && PQconsumeInput(handle_))
        PQconsumeInput(handle_);
    if (!IsAlive()) {
        Open();
        Reopened();
    }
}

void Connection::Reopened()
{
    EndEarlierSession();
    CallListeners();
}

/// A desk notices a lost link a second or two before the server does, and meanwhile the server keeps the earlier
/// session with all it holds (the logon lock, an import's message): that session is ours, and it is ended before
/// anything is put back. Only the same process of the same start and role is ended, on the same server.
void Connection::EndEarlierSession()
{
    if (!earlier_)
        return;
    if (earlier_->server.isEmpty() || earlier_->server != session_.server || earlier_->started.isEmpty()) {
        earlier_.reset();
        return;
    }
    const std::optional<QByteArray> ended = AskPlainly(handle_, R"sql(
        SELECT coalesce(bool_and(pg_terminate_backend(pid, 5000)), true)
          FROM pg_stat_activity
         WHERE pid = $1 AND (extract(epoch FROM backend_start) * 1000000)::bigint = $2::bigint
           AND usename = session_user)sql",
                                                       {QByteArray::number(earlier_->pid), earlier_->started});
    if (ended == "t")
        earlier_.reset();
}

/// A new session that the program refuses (its user has meanwhile logged on at another desk, say) is not kept: the
/// next statement tries again rather than go on without what the session was to hold.
void Connection::CallListeners()
{
    try {
        reopened();
    } catch (...) {
        PQfinish(std::exchange(handle_, nullptr));
        prepared_.clear();
        throw;
    }
}

/// A transaction id names the same transaction only on the server that gave it, in the same run of it: after a
/// restart or a promotion it may be another's. While the lost session could not be ended, its transaction may still
/// be committing.
Connection::CommitFate Connection::AskFate(const QByteArray& xid)
{
    const SessionIdentity lost = session_;
    try {
        Open();
    } catch (const ConnectionError&) {
        return CommitFate::Unknown;
    }
    EndEarlierSession();
    CommitFate fate = CommitFate::Unknown;
    if (!lost.server.isEmpty() && session_.server == lost.server && !session_.inRecovery && !earlier_) {
        const std::optional<QByteArray> status = AskPlainly(handle_, R"sql(SELECT pg_xact_status($1::xid8))sql", {xid});
        if (status == "committed")
            fate = CommitFate::Committed;
        else if (status == "aborted")
            fate = CommitFate::Aborted;
    }
    idle_.start();
    try {
        CallListeners();
    } catch (...) {
        // The session is closed again, and the next statement meets the refusal.
    }
    return fate;
}

Result Connection::Checked(pg_result* answer, bool wasInTransaction)
{
    idle_.start();
    Result result(answer);
    const ExecStatusType status = PQresultStatus(answer);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY)
        return result;
    if (!IsAlive()) {
        // The server rolls back what a lost session left open; a statement outside a transaction may have been done.
        lostInTransaction_ = wasInTransaction;
        ThrowConnectionLost(wasInTransaction ? ConnectionError::Fate::NotStored : ConnectionError::Fate::Unconfirmed);
    }
    DatabaseError error = ErrorOf(answer);
    // A standby refuses every change until it is promoted.
    if (error.SqlState() == u"25006" && IsStandby())
        throw DatabaseError(QString("%1\n\n%2").arg(QString::fromUtf8(kSwitchingOver), error.Message()),
                            error.SqlState(), error.Constraint());
    throw error;
}

void Connection::SetSavepoints()
{
    while (unsetSavepoints_ > 0) {
        --unsetSavepoints_;
        ++setSavepoints_;
        // Before the transaction's first statement, going back to the savepoint is beginning afresh, which needs none.
        if (untouched_)
            ++savepointsAtStart_;
        else
            Send(Statement("SAVEPOINT attempt"));
    }
}

bool Connection::InnermostSavepointAtStart() const
{
    return setSavepoints_ > 0 && setSavepoints_ == savepointsAtStart_;
}

void Connection::ForgetSavepoints()
{
    unsetSavepoints_ = setSavepoints_ = savepointsAtStart_ = 0;
    untouched_ = false;
}

Result Connection::Send(const Statement& statement, Resend resend)
{
    Settle();
    SetSavepoints();
    untouched_ = false;
    const WireStatement wire(statement);
    Announce(statement);
    EnsureOpen();
    const bool wasInTransaction = IsTransactionOpen();
    const std::vector<const char*> values = wire.ValuePointers();
    idle_.start();
    PGresult* answer = nullptr;
    if (statement.repeated) {
        auto name = prepared_.find(wire.text);
        if (name == prepared_.end()) {
            const QByteArray given = "tavrel_" + QByteArray::number(prepared_.size() + 1);
            PGresult* made = PQprepare(handle_, given.constData(), wire.text.constData(),
                                       static_cast<int>(values.size()), nullptr);
            if (PQresultStatus(made) == PGRES_COMMAND_OK) {
                PQclear(made);
                name = prepared_.insert(wire.text, given);
            } else {
                answer = made;
            }
        }
        if (!answer)
            answer = PQexecPrepared(handle_, name->constData(), static_cast<int>(values.size()), values.data(),
                                    nullptr, nullptr, 0);
    } else {
        answer = values.empty() ? PQexec(handle_, wire.text.constData())
                                : PQexecParams(handle_, wire.text.constData(), static_cast<int>(values.size()),
                                               nullptr, values.data(), nullptr, nullptr, 0);
    }
    const qint64 waited = idle_.nsecsElapsed();
    CountWait(waited);
    Answered(statement, waited);
    if (!wasInTransaction && resend == Resend::IfReading && !IsAlive() && PQresultStatus(answer) != PGRES_TUPLES_OK &&
        PQresultStatus(answer) != PGRES_COMMAND_OK) {
        if (OnlyBegins(statement)) {
            PQclear(answer);
            return BeginAgain(statement);
        }
        if (!ControlsTransactions(statement)) {
            PQclear(answer);
            return ReadAgain(wire);
        }
    }
    return Checked(answer, wasInTransaction);
}

/// Outside a transaction the lost statement either ran whole or not at all. One that only reads is sent once more
/// over a new connection, in a read-only transaction, so that the server refuses it if it would change anything: a
/// change may already have been made, and only the user can tell whether to make it again.
Result Connection::ReadAgain(const WireStatement& wire)
{
    try {
        Open();
    } catch (const ConnectionError& error) {
        // The statement may have been a save that the server made before the connection went.
        throw ConnectionError("Utracono połączenie z serwerem bazy danych i nie udało się go nawiązać ponownie. "
                              "Ostatnia operacja nie została potwierdzona; spróbuj ją powtórzyć, gdy połączenie "
                              "wróci.\n" +
                              error.Message());
    }
    Reopened();
    const auto plain = [this](const char* sql) {
        PGresult* answer = PQexec(handle_, sql);
        const bool done = PQresultStatus(answer) == PGRES_COMMAND_OK;
        PQclear(answer);
        return done;
    };
    idle_.start();
    if (!plain("BEGIN READ ONLY"))
        ThrowConnectionLost(ConnectionError::Fate::Unconfirmed);
    const std::vector<const char*> values = wire.ValuePointers();
    // Unlike PQexec, this refuses a text of several statements, one of which might end the read-only transaction.
    PGresult* read = PQexecParams(handle_, wire.text.constData(), static_cast<int>(values.size()), nullptr,
                                  values.empty() ? nullptr : values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(read);
    const bool done = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY;
    const DatabaseError error = done ? DatabaseError(QString()) : ErrorOf(read);
    const Result answer(read);
    const bool ended = plain(done ? "COMMIT" : "ROLLBACK");
    CountWait(idle_.nsecsElapsed());
    idle_.start();
    if (!ended || !IsAlive())
        ThrowConnectionLost(ConnectionError::Fate::Unconfirmed);
    if (done)
        return answer;
    // A change, several statements in one text, or another refusal of a read-only transaction.
    if (error.SqlState().startsWith(u"25") || error.SqlState() == u"42601")
        ThrowConnectionLost(ConnectionError::Fate::Unconfirmed);
    throw error;
}

/// The session had ended before the BEGIN reached it: a new one begins the transaction, and only its loss counts.
Result Connection::BeginAgain(const Statement& statement)
{
    try {
        EnsureOpen();
    } catch (const ConnectionError& refused) {
        // Nothing of the transaction has reached a session: its changes are surely not stored.
        throw ConnectionError(refused.Message(), ConnectionError::Fate::NotStored);
    }
    return Send(statement, Resend::Never);
}

Result Connection::Run(const Statement& statement)
{
    if (IsPlain(statement, u"commit"))
        Commit();
    else if (IsPlain(statement, u"rollback"))
        Rollback();
    else
        return Send(statement);
    return {};
}

Result Connection::Describe(const QString& sql)
{
    Settle();
    SetSavepoints();
    untouched_ = false;
    const Statement statement(sql);
    const WireStatement wire(statement);
    // It costs the server a round trip as a statement does, so it is counted as one.
    Announce(statement);
    EnsureOpen();
    const bool wasInTransaction = IsTransactionOpen();
    QElapsedTimer waiting;
    waiting.start();
    PGresult* prepared = PQprepare(handle_, "", wire.text.constData(), 0, nullptr);
    CountWait(waiting.nsecsElapsed());
    Checked(prepared, wasInTransaction);
    waiting.start();
    PGresult* answer = PQdescribePrepared(handle_, "");
    CountWait(waiting.nsecsElapsed());
    return Checked(answer, wasInTransaction);
}

bool Connection::IsTransactionOpen() const
{
    const_cast<Connection*>(this)->Settle();
    const PGTransactionStatusType status = PQtransactionStatus(handle_);
    return lostInTransaction_ || status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

void Connection::Begin()
{
    if (IsTransactionOpen())
        throw Error("Już istnieje otwarta transakcja na tym połączeniu.");
    ForgetSavepoints();
    noted_.clear();
    Send(Statement("BEGIN ISOLATION LEVEL READ COMMITTED"));
    untouched_ = true;
}

void Connection::NoteTransactionId(const QByteArray& xid)
{
    if (IsTransactionOpen())
        noted_ = xid;
}

void Connection::Commit()
{
    if (!IsTransactionOpen())
        return;
    // Known before the COMMIT, so that its fate can be asked if the answer is lost; empty where nothing was written.
    QByteArray xid;
    bool committing = false;
    try {
        // The server would answer COMMIT by rolling back, and report no error.
        if (PQtransactionStatus(handle_) == PQTRANS_INERROR)
            throw DatabaseError(
                "Zmiany nie zostały zapisane, gdyż jedna z operacji w transakcji zakończyła się błędem.", "25P02");
        const bool sentAnything = !untouched_;
        ForgetSavepoints();
        xid = std::exchange(noted_, {});
        if (sentAnything && xid.isEmpty()) {
            const Result id = Send(Statement(R"sql(SELECT pg_current_xact_id_if_assigned())sql"));
            if (!id.IsEmpty() && !id.IsNull(0, 0))
            {
                const std::string_view text = id.RawText(0, 0);
                xid = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
            }
        }
        committing = true;
        Send(Statement("COMMIT"));
    } catch (const ConnectionError&) {
        if (!committing || IsAlive() || !lostInTransaction_) {
            Rollback();
            throw;
        }
        // The transaction is over, whatever became of it: the listeners of the new session send statements of
        // their own.
        lostInTransaction_ = false;
        // A transaction that wrote nothing has nothing to lose.
        const CommitFate fate = xid.isEmpty() ? CommitFate::Committed : AskFate(xid);
        if (fate != CommitFate::Committed) {
            Undo(0);
            ThrowConnectionLost(fate == CommitFate::Aborted ? ConnectionError::Fate::NotStored
                                                            : ConnectionError::Fate::Unconfirmed);
        }
    } catch (...) {
        Rollback();
        throw;
    }
    undo_.clear();
}

void Connection::Rollback()
{
    // The transaction's end takes every savepoint with it.
    ForgetSavepoints();
    noted_.clear();
    try {
        if (IsTransactionOpen())
            Send(Statement("ROLLBACK"));
    } catch (const ConnectionError&) {
        // The server rolls back what a lost session leaves.
    }
    lostInTransaction_ = false;
    Undo(0);
}

void Connection::UnderSavepoint(const std::function<void()>& work)
{
    if (!IsTransactionOpen())
        return work();

    // Set by the first statement of `work`; until then it is the innermost, and nothing is there to undo.
    ++unsetSavepoints_;
    const std::size_t undoBefore = undo_.size();
    try {
        work();
        if (unsetSavepoints_ > 0) {
            --unsetSavepoints_;
        } else if (setSavepoints_ > 0) {
            if (!InnermostSavepointAtStart())
                Send(Statement("RELEASE SAVEPOINT attempt"));
            else
                --savepointsAtStart_;
            --setSavepoints_;
        }
    } catch (...) {
        if (unsetSavepoints_ > 0) {
            --unsetSavepoints_;
            Undo(undoBefore);
        } else if (setSavepoints_ > 0 && IsTransactionOpen() && !lostInTransaction_) {
            if (InnermostSavepointAtStart()) {
                // Nothing of the transaction came before it: the same transaction, begun again.
                const int set = setSavepoints_ - 1, atStart = savepointsAtStart_ - 1;
                Send(Statement("ROLLBACK"));
                Send(Statement("BEGIN ISOLATION LEVEL READ COMMITTED"), Resend::Never);
                setSavepoints_ = set;
                savepointsAtStart_ = atStart;
                untouched_ = true;
            } else {
                Send(Statement("ROLLBACK TO SAVEPOINT attempt; RELEASE SAVEPOINT attempt"));
                --setSavepoints_;
            }
            Undo(undoBefore);
        }
        throw;
    }
}

void Connection::OnRollback(std::function<void()> undo)
{
    if (IsTransactionOpen())
        undo_.push_back(std::move(undo));
}

void Connection::Undo(std::size_t keep)
{
    while (undo_.size() > keep) {
        const std::function<void()> undo = std::move(undo_.back());
        undo_.pop_back();
        Guarded(undo);
    }
}

bool HasDefaultConnection()
{
    return aheadConnection || defaultConnection;
}

Connection& DefaultConnection()
{
    if (aheadConnection)
        return *aheadConnection;
    if (!defaultConnection)
        throw Error("Brak połączenia z bazą (AppCtxDb.DefConnection=nil)");
    return *defaultConnection;
}

std::shared_ptr<Connection> SetDefaultConnection(std::shared_ptr<Connection> connection)
{
    return std::exchange(defaultConnection, std::move(connection));
}

Broadcast<const Statement&>& StatementTrace()
{
    static Broadcast<const Statement&> trace;
    return trace;
}

Broadcast<const Statement&, qint64>& StatementTimes()
{
    static Broadcast<const Statement&, qint64> times;
    return times;
}

qint64 NanosecondsInLibpq()
{
    return nanosecondsInLibpq;
}

} // namespace db
