/*
 * Gives a test a PostgreSQL database of its own, and the means to act on it from other connections
 * or processes, to cut a connection and to count statements. Creating a TestDatabase copies a
 * template, opens the default connection and records the object as the current one. The default
 * connection is shared by the whole process, so work at another station swaps it and puts it back.
 * CutBeforeStatement and StatementCounter both listen to db::StatementTrace, and the former needs
 * a current TestDatabase.
 */
#include "support/database.h"

#include "platform/values/scoped.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Not owned. The destructor sets it to null and does not bring back an earlier one, so only one
// TestDatabase should live at a time.
TestDatabase* current = nullptr;

db::ConnectionSettings ServerSettings(const QString& database, const QString& role)
{
    const QString folder = qEnvironmentVariable("TAVREL_TEST_SERVER");
    if (folder.isEmpty())
        throw Error("There is no test server: run the tests through scripts/test.");
    return {.host = folder, .port = "5432", .database = database, .user = role};
}

/// The failures that the running test has met so far. A station is judged by its own alone: a child inherits the
/// parent's, those of an earlier round of stations among them.
int FailuresSoFar()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no result to count.
    if (!test)
        return 0;
    const testing::TestResult& result = *test->result();
    int failures = 0;
    for (int part = 0; part < result.total_part_count(); ++part)
        failures += result.GetTestPartResult(part).failed() ? 1 : 0;
    return failures;
}

void RunOnServer(const QString& sql)
{
    // Connects to "postgres" because the server does not let a session drop the database it is
    // connected to.
    db::Connection(ServerSettings("postgres", TestDatabase::kOwner)).Run(db::Statement(sql));
}

/// The clinic that scripts/bench puts in the demo's place. It is too large to be copied for each benchmark.
QString BenchmarkClinic()
{
    return qEnvironmentVariable("TAVREL_BENCH_CLINIC");
}

QString CopyOfTemplate(TestDatabase::Contents contents)
{
    static int copies = 0;
    if (contents == TestDatabase::Contents::DemoClinic && !BenchmarkClinic().isEmpty())
        return BenchmarkClinic();
    // Indexed by the value of Contents, so the order must follow that enum: NewInstallation is 1
    // and gives tavrel_new.
    constexpr const char* kTemplates[] = {"template0", "tavrel_new", "tavrel_demo"};
    // The process id keeps test programs that run side by side apart, and the counter the copies
    // within one: process 4711 makes test_4711_1, then test_4711_2.
    const QString name = QString("test_%1_%2").arg(getpid()).arg(++copies);
    RunOnServer(QString("CREATE DATABASE %1 TEMPLATE %2 STRATEGY file_copy").arg(name, kTemplates[int(contents)]));
    return name;
}

} // namespace

TestDatabase::TestDatabase(Contents contents, const QString& role) : TestDatabase(CopyOfTemplate(contents), role)
{
    // The constructor called first has set this to false. A fresh copy is dropped at the end, but
    // the benchmark clinic has to stay.
    dropAtEnd_ = name_ != BenchmarkClinic();
}

TestDatabase::TestDatabase(const QString& name, const QString& role) : name_(name), dropAtEnd_(false)
{
    ConnectAs(role);
    current = this;
}

TestDatabase::~TestDatabase()
{
    current = nullptr;
    // The default connection is let go before the drop, and FORCE ends the sessions that are still
    // open in the database.
    db::SetDefaultConnection(nullptr);
    if (dropAtEnd_)
        Guarded([&] { RunOnServer("DROP DATABASE " + name_ + " WITH (FORCE)"); });
}

TestDatabase& TestDatabase::Current()
{
    if (!current)
        throw Error("This test has no database.");
    return *current;
}

db::ConnectionSettings TestDatabase::Settings(const QString& role) const
{
    return ServerSettings(name_, role);
}

QString TestDatabase::Address() const
{
    return Settings().host + ':' + Settings().port + '/' + name_;
}

void TestDatabase::ConnectAs(const QString& role) const
{
    db::SetDefaultConnection(std::make_shared<db::Connection>(Settings(role)));
}

void TestDatabase::AtAnotherStation(const std::function<void()>& work, const QString& role) const
{
    const auto own = db::SetDefaultConnection(std::make_shared<db::Connection>(Settings(role)));
    // Restores the caller's connection also when work raises.
    const Finally restore([&] { db::SetDefaultConnection(own); });
    work();
}

void TestDatabase::AtManyStations(int count, const std::function<void(int)>& work, const QString& role) const
{
    std::vector<pid_t> stations;
    // Output still in the buffers would be copied into each child by fork and printed more than
    // once.
    std::fflush(nullptr);
    const int failedBefore = FailuresSoFar();
    for (int station = 0; station < count; ++station) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The inherited connection is the parent's: it is set aside, and _exit never closes it.
            SetErrorReporter([](const std::exception& error) { std::puts(error.what()); });
            const bool done = Guarded([&] { AtAnotherStation([&] { work(station); }, role); });
            std::fflush(nullptr);
            // Leaving through _exit also skips the destructors, so a child does not drop the
            // database that the parent still uses. With 2 failures inherited and 2 at the end, the
            // station passes; a third, or an error raised by work, makes it fail.
            _exit(done && FailuresSoFar() == failedBefore ? 0 : 1);
        }
        stations.push_back(pid);
    }
    // Waiting starts only after every station has been forked, or they would run one after
    // another. The initial -1 makes a failed waitpid count as a failed station.
    for (const pid_t pid : stations) {
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_EQ(status, 0) << "A station failed.";
    }
}

void TestDatabase::CutConnection() const
{
    // Read before AtAnotherStation swaps the default connection, or the helper would end its own
    // session. The 10000 lets the server wait up to ten seconds for the session to be gone.
    const int session = db::DefaultConnection().SessionId();
    AtAnotherStation([&] { db::Execute("SELECT pg_terminate_backend(:0, 10000)", session); });
}

// With 3 the counter goes to 2, 1 and 0, so the third statement is the one that is cut.
CutBeforeStatement::CutBeforeStatement(int statement)
    : CutBeforeStatement([left = statement](const db::Statement&) mutable { return --left <= 0; })
{
}

CutBeforeStatement::CutBeforeStatement(std::function<bool(const db::Statement&)> which)
    : server_(TestDatabase::Current().Settings()),
      trace_(db::StatementTrace().Subscribe([this, which = std::move(which)](const db::Statement& sent) {
          // Our own statement to the server is announced too, and counts for nothing.
          if (cut_ || !which(sent))
              return;
          // Set before Run, because the statement sent there is announced to this same handler,
          // which would otherwise call itself again.
          cut_ = true;
          server_.Run(db::Statement("SELECT pg_terminate_backend(:0, 10000)", db::DefaultConnection().SessionId()));
      }))
{
}

QString ServerPrograms()
{
    QStringList versions = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, since as text "9" would come after "16". The search below starts at the
    // newest and passes over versions without the server program.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto version = versions.crbegin(); version != versions.crend(); ++version)
        if (QFile::exists("/usr/lib/postgresql/" + *version + "/bin/postgres"))
            return "/usr/lib/postgresql/" + *version + "/bin";
    return {};
}

int WarmStatementCount(const std::function<void()>& reset, const std::function<void()>& work)
{
    int count = 0;
    for (int run = 0; run < 2; ++run) {
        reset();
        // Created after reset, so the statements of reset are not counted. The first run only
        // warms the memory, and its count is overwritten by the second.
        const StatementCounter counter;
        work();
        count = counter.Count();
    }
    return count;
}

StatementCounter::StatementCounter()
    : trace_(db::StatementTrace().Subscribe([this](const db::Statement& sent) { statements_.push_back(sent); }))
{
}

QString StatementCounter::Listing() const
{
    QString listing;
    for (const db::Statement& statement : statements_)
        listing += statement.text.simplified().left(200) + '\n';
    return listing;
}
