// A machine that loses its power or its cable tells the other side nothing. A server of the test's own runs in a
// network namespace, reached over two virtual links: one that the test takes down, so that nothing more passes it
// either way, and one that stays up.
#include "support/database.h"
#include "support/expectations.h"

#include "platform/postgres/connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <linux/capability.h>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

/// How long a desk's save may wait for a server whose machine is gone, after the link went down.
constexpr Seconds kSaveLimit{15};
/// How long a user whose workstation is gone may wait to log on at the next one; also how long a row that the lost
/// desk had locked may stay locked.
constexpr Seconds kLogonLimit{30};
/// Sooner than this, something has told the other side that the link is gone: it was not the silence of a lost
/// machine that was measured. Neither side asks before 5 s of silence.
constexpr Seconds kSilence{4};
/// How much longer than its limit the test waits for what is late, before it gives up on it.
constexpr Seconds kGrace{15};
/// A statement that runs long on a live link, such as a large month's export, and must not be cut.
constexpr int kLongStatementSeconds = 60;

/// The first key of the logon lock; the second is the user's id (shell/session/session.cpp).
constexpr int kLogonLock = 20005;
constexpr auto kTakeLogonLock = "SELECT pg_try_advisory_lock(:0::integer, get_dbap_user())";

struct Outcome {
    int code = -1;
    QString output;
};

Outcome Command(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory("/");
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {-1, program + ": " + process.errorString()};
    process.waitForFinished(120'000);
    const QString output = QString::fromUtf8(process.readAll()).trimmed();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, output};
}

/// Where this is set, as CI sets it, a test that this machine cannot run fails instead of being skipped.
constexpr auto kRequireAllTests = "TAVREL_REQUIRE_ALL_TESTS";

/// A PostgreSQL server in a network namespace of its own. Its names, links and addresses are this process's, so that
/// other runs of the tests, here or in other checkouts, may do the same at once.
///
/// Root makes them beside the machine's own network, and runs the server as the system's postgres user. An ordinary
/// user may not, but may have a user namespace of its own, in which it may: the test's process moves into one for
/// good, with a network of its own, where the desks live, and the server runs as the same user there, who is not root
/// either.
class ServerBehindLinks {
public:
    /// What this machine does not let the test do, if that is why the server is not ready.
    QString Unavailable() const { return unavailable_; }
    /// Why the server is not ready, if a step that should have worked failed.
    QString Failure() const { return failure_; }

    ServerBehindLinks()
    {
        ip_ = QStandardPaths::findExecutable("ip");
        if (ip_.isEmpty())
            ip_ = QStandardPaths::findExecutable("ip", {"/usr/sbin", "/sbin"});
        if (ip_.isEmpty()) {
            unavailable_ = "There is no ip (iproute2) to make the links with.";
            return;
        }
        bin_ = ServerPrograms();
        if (bin_.isEmpty()) {
            failure_ = "PostgreSQL's server programs are not installed";
            return;
        }
        const pid_t pid = getpid();
        namespace_ = QString("tavrel-lost-%1").arg(pid);
        folder_ = QString("%1/tavrel-lost-%2").arg(QDir("/dev/shm").exists() ? "/dev/shm" : "/tmp").arg(pid);
        // Before this process moves into a user namespace, from which it could not tell which process a server is.
        SweepLeftovers();
        if (geteuid() == 0) {
            const passwd* server = getpwnam("postgres");
            if (!server) {
                failure_ = "there is no user postgres to run the server as";
                return;
            }
            serverUid_ = server->pw_uid;
            serverGid_ = server->pw_gid;
            asServer_ = {"setpriv", "--reuid=postgres", "--regid=postgres", "--clear-groups"};
        } else {
            // The kernel lets only a process of one thread move: one of several is the test's own fault, not the
            // machine's.
            if (QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1) {
                failure_ = "the test's process runs more than one thread before it moves into a user namespace";
                return;
            }
            if (const QString refused = EnterUserNamespace(); !refused.isEmpty()) {
                unavailable_ = "Making a network namespace and its links needs root or a user namespace of one's own, "
                               "and this machine refuses the latter: " +
                               refused + '.';
                return;
            }
            // What the user namespace gave this process, the server does not need.
            asServer_ = {"setpriv", "--inh-caps=-all", "--ambient-caps=-all"};
        }
        if (const Outcome made = Command(ip_, {"netns", "add", namespace_}); made.code != 0) {
            unavailable_ = "This machine does not let the test make a network namespace: " + made.output;
            return;
        }
        madeNamespace_ = true;
        if (!(MakeLinks(pid) && MakeCluster() && Start()))
            return;
        ready_ = true;
    }

    ~ServerBehindLinks()
    {
        if (started_)
            AsServer({bin_ + "/pg_ctl", "stop", "-s", "-w", "-m", "immediate", "-D", folder_ + "/data"});
        if (madeNamespace_)
            Command(ip_, {"netns", "delete", namespace_});
        if (madeFolder_)
            QDir(folder_).removeRecursively();
    }

    bool IsReady() const { return ready_; }
    /// The server's address on the link that the test takes down, and on the one that stays up.
    QString LostAddress() const { return Address(base_ + 2); }
    QString LiveAddress() const { return Address(base_ + 6); }

    db::ConnectionSettings Settings(const QString& hosts, const QString& role) const
    {
        // A server elsewhere would have to prove its name; this one has no certificate.
        return {.host = hosts, .port = "5432", .database = "tavrel", .user = role, .options = {{"sslmode", "disable"}}};
    }

    /// The server's end of the link goes down: its machine is gone. The desk's end loses its carrier, and a few seconds
    /// on the server's address no longer resolves there, but neither reaches a connection that is open: nothing is
    /// sent back, no reset and no unreachable, and each side's connection ends only by its own timeouts.
    bool LoseLink() { return Step(ip_, {"-n", namespace_, "link", "set", ServerEnd('a'), "down"}); }

    /// So that a desk that would wait for ever is answered, and the test ends.
    bool RestoreLink() { return Step(ip_, {"-n", namespace_, "link", "set", ServerEnd('a'), "up"}); }

    QString Log() const
    {
        QFile log(folder_ + "/log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    static QString Address(quint32 address)
    {
        return QString("%1.%2.%3.%4")
            .arg(address >> 24)
            .arg(address >> 16 & 255)
            .arg(address >> 8 & 255)
            .arg(address & 255);
    }
    QString DeskEnd(char link) const { return QString("tvd%1%2").arg(getpid()).arg(link); }
    QString ServerEnd(char link) const { return QString("tvs%1%2").arg(getpid()).arg(link); }

    bool Step(const QString& program, const QStringList& arguments)
    {
        const Outcome outcome = Command(program, arguments);
        if (outcome.code != 0 && failure_.isEmpty())
            failure_ = program + ' ' + arguments.join(' ') + ": " + outcome.output;
        return outcome.code == 0;
    }

    /// PostgreSQL refuses to run as root.
    bool AsServer(const QStringList& arguments, bool inNamespace = false)
    {
        const QStringList command = asServer_ + arguments;
        if (inNamespace)
            return Step(ip_, QStringList{"netns", "exec", namespace_} + command);
        return Step(command.first(), command.mid(1));
    }

    /// An ordinary user's own user namespace, with a network and mounts of its own; empty when this process is in it.
    /// The kernel lets only a process of one thread move, which the test's is while it sets up.
    static QString EnterUserNamespace()
    {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWNS) != 0) {
            if (errno == ENOSPC)
                return "the kernel's user.max_user_namespaces allows no more";
            return QString("unshare: ") + std::strerror(errno);
        }
        // Each of these files takes its text in one write.
        const auto write = [](const QString& name, const QString& text) {
            QFile file(name);
            return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                   file.write(text.toUtf8()) == text.toUtf8().size();
        };
        // The user stays who it is, the only one that an ordinary user may map.
        if (!write("/proc/self/setgroups", "deny") || !write("/proc/self/uid_map", QString("%1 %1 1").arg(uid)) ||
            !write("/proc/self/gid_map", QString("%1 %1 1").arg(gid)))
            return "cannot map the user into it";
        // The namespace's capabilities would end with the next program that this process runs, unless they are
        // ambient: ip needs them.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct capabilities[_LINUX_CAPABILITY_U32S_3] = {};
        if (syscall(SYS_capget, &header, capabilities) != 0)
            return QString("capget: ") + std::strerror(errno);
        for (const int capability : {CAP_NET_ADMIN, CAP_SYS_ADMIN})
            capabilities[capability / 32].inheritable |= 1u << capability % 32;
        if (syscall(SYS_capset, &header, capabilities) != 0)
            return QString("capset: ") + std::strerror(errno);
        for (const int capability : {CAP_NET_ADMIN, CAP_SYS_ADMIN})
            if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, capability, 0, 0) != 0)
                return QString("ambient capabilities: ") + std::strerror(errno);
        // ip keeps the names of network namespaces in /run/netns, which belongs to the machine's root.
        if (mount("tavrel", "/run", "tmpfs", MS_NOSUID | MS_NODEV, "mode=755") != 0)
            return QString("a /run of its own: ") + std::strerror(errno);
        return {};
    }

    /// What a run of this test left when it was killed before its end: its server, its namespace and its folder.
    void SweepLeftovers()
    {
        const auto left = [](const QString& name) {
            const pid_t owner = name.section('-', 2).toInt();
            return owner > 0 && (owner == getpid() || (kill(owner, 0) != 0 && errno == ESRCH));
        };
        // Root's namespaces are the machine's; those of an ordinary user's run went with it.
        for (const QString& name : QDir("/run/netns").entryList({"tavrel-lost-*"}, QDir::Files)) {
            if (geteuid() != 0 || !left(name))
                continue;
            for (const QString& process : Command(ip_, {"netns", "pids", name}).output.split('\n', Qt::SkipEmptyParts))
                if (const pid_t pid = process.trimmed().toInt(); pid > 0)
                    kill(pid, SIGKILL);
            Command(ip_, {"netns", "delete", name});
        }
        // A server outlives its run's namespaces; it is the process whose working folder is its data.
        const QDir base(folder_.section('/', 0, -2));
        for (const QString& name : base.entryList({"tavrel-lost-*"}, QDir::Dirs)) {
            if (!left(name))
                continue;
            const QString data = base.filePath(name + "/data");
            QFile server(data + "/postmaster.pid");
            if (server.open(QIODevice::ReadOnly))
                if (const pid_t pid = server.readLine().trimmed().toInt();
                    pid > 0 && QFileInfo(QString("/proc/%1/cwd").arg(pid)).symLinkTarget() == data)
                    kill(pid, SIGKILL);
            QDir(base.filePath(name)).removeRecursively();
        }
    }

    /// Two /30 links out of 198.18.0.0/15, which no network uses, chosen by the process id and passed over while any
    /// interface here already has an address of them.
    bool MakeLinks(pid_t pid)
    {
        const QString taken = Command(ip_, {"-o", "-4", "addr", "show"}).output;
        const quint32 range = 198u << 24 | 18u << 16;
        for (int attempt = 0; attempt < 64; ++attempt) {
            base_ = range + static_cast<quint32>((pid + attempt) % 16384) * 8;
            bool free = true;
            for (quint32 address = base_; address < base_ + 8; ++address)
                free = free && !taken.contains(" " + Address(address) + "/");
            if (free)
                break;
        }
        const auto link = [&](char name, quint32 first) {
            const Outcome made = Command(ip_, {"link", "add", DeskEnd(name), "type", "veth", "peer", "name",
                                               ServerEnd(name), "netns", namespace_});
            if (made.code != 0) {
                unavailable_ = "This machine does not make virtual links: " + made.output;
                return false;
            }
            return Step(ip_, {"addr", "add", Address(first + 1) + "/30", "dev", DeskEnd(name)}) &&
                   Step(ip_, {"-n", namespace_, "addr", "add", Address(first + 2) + "/30", "dev", ServerEnd(name)}) &&
                   Step(ip_, {"link", "set", DeskEnd(name), "up"}) &&
                   Step(ip_, {"-n", namespace_, "link", "set", ServerEnd(name), "up"});
        };
        return link('a', base_) && link('b', base_ + 4);
    }

    bool MakeCluster()
    {
        if (!QDir().mkpath(folder_)) {
            failure_ = "cannot make " + folder_;
            return false;
        }
        madeFolder_ = true;
        if ((geteuid() == 0 && chown(folder_.toUtf8().constData(), serverUid_, serverGid_) != 0) ||
            !AsServer({bin_ + "/initdb", "-D", folder_ + "/data", "-U", "tavrel_owner", "-A", "trust", "-E", "UTF8",
                       "--locale=C.UTF-8", "--no-sync"}))
            return false;
        QFile rules(folder_ + "/data/pg_hba.conf");
        if (!rules.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            rules.write(QString("local all all trust\nhost all all %1/29 trust\n").arg(Address(base_)).toUtf8()) < 0) {
            failure_ = "cannot write pg_hba.conf";
            return false;
        }
        return true;
    }

    bool Start()
    {
        const QString options = QString("-c listen_addresses=%1,%2 -k %3 -p 5432 -c fsync=off -c full_page_writes=off")
                                    .arg(LostAddress(), LiveAddress(), folder_);
        if (!AsServer(
                {bin_ + "/pg_ctl", "start", "-s", "-w", "-D", folder_ + "/data", "-l", folder_ + "/log", "-o", options},
                true)) {
            failure_ += '\n' + Log();
            return false;
        }
        started_ = true;
        // The desks connect as an ordinary role, as every account is: the session's settings are the session's to
        // make. The lock is that of the user's account, as at logon; get_dbap_user is the schema's, cut down.
        return Sql("postgres", "CREATE DATABASE tavrel") && Sql("tavrel", R"(
            CREATE ROLE lekarz LOGIN;
            CREATE TABLE dbap_uzytkownicy (kod integer PRIMARY KEY, login text NOT NULL);
            INSERT INTO dbap_uzytkownicy VALUES (7, 'lekarz');
            CREATE FUNCTION get_dbap_user() RETURNS integer LANGUAGE sql STABLE
                AS $$ SELECT kod FROM dbap_uzytkownicy WHERE login = session_user::text $$;
            CREATE TABLE zapisy (opis text);
            GRANT SELECT, INSERT ON zapisy TO lekarz;
            CREATE TABLE wizyty (id integer PRIMARY KEY);
            INSERT INTO wizyty VALUES (1);
            GRANT SELECT, UPDATE ON wizyty TO lekarz;
            GRANT SELECT ON dbap_uzytkownicy TO lekarz)");
    }

    bool Sql(const QString& database, const QString& sql)
    {
        return AsServer({bin_ + "/psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", folder_, "-U", "tavrel_owner", "-d",
                         database, "-c", sql});
    }

    QString unavailable_;
    QString failure_;
    QString ip_;
    QString bin_;
    QStringList asServer_;
    QString namespace_;
    QString folder_;
    uid_t serverUid_ = 0;
    gid_t serverGid_ = 0;
    quint32 base_ = 0;
    bool madeNamespace_ = false;
    bool madeFolder_ = false;
    bool started_ = false;
    bool ready_ = false;
};

bool TakeLogonLock(db::Connection& desk)
{
    return desk.Run(db::Statement(kTakeLogonLock, kLogonLock)).Value(0, 0).AsBool();
}

QString ServerAddress(db::Connection& desk)
{
    return desk.Run(db::Statement("SELECT host(inet_server_addr())")).Value(0, 0).AsString();
}

/// Whether `desk` can lock the visit now.
bool VisitIsFree(db::Connection& desk)
{
    desk.Begin();
    bool free = true;
    try {
        desk.Run(db::Statement("SELECT id FROM wizyty FOR UPDATE NOWAIT"));
    } catch (const db::DatabaseError& error) {
        if (error.SqlState() != u"55P03")
            throw;
        free = false;
    }
    desk.Rollback();
    return free;
}

Seconds Since(Clock::time_point moment)
{
    return Clock::now() - moment;
}

/// Prints when `what` came after the link went down, and checks that it came within `limit`, and not before the
/// silence that each side waits out: sooner, something told it that the link was gone.
void ExpectAfterTheSilence(const char* what, std::optional<Seconds> after, Seconds limit)
{
    if (!after) {
        ADD_FAILURE() << "Not so within " << (limit + kGrace).count() << " s after the link went down: " << what;
        return;
    }
    std::printf("%s %.1f s after the link went down (limit %.0f s).\n", what, after->count(), limit.count());
    EXPECT_GE(*after, kSilence) << what << ": something told the other side that the link was gone";
    EXPECT_LE(*after, limit) << what;
}

class LostMachine : public testing::Test {
protected:
    void SetUp() override
    {
        // Only what this machine lacks (root or a user namespace, ip, virtual links) passes the test over, and only
        // where nobody insists on it; anything else that keeps the server from being ready fails.
        if (const QString lacking = server.Unavailable(); !lacking.isEmpty()) {
            if (!qEnvironmentVariableIsEmpty(kRequireAllTests))
                FAIL() << lacking.toStdString() << " " << kRequireAllTests << " is set, so this fails.";
            GTEST_SKIP() << lacking.toStdString();
        }
        ASSERT_TRUE(server.IsReady()) << server.Failure().toStdString();
    }

    ServerBehindLinks server;
};

} // namespace

TEST_F(LostMachine, BothSidesLetGoOfALostMachineInSecondsAndALongStatementOnALiveLinkRunsToItsEnd)
{
    // What the desks' own threads find; these outlive the connections, whose end waits for those threads.
    std::optional<Seconds> longStatement;
    std::optional<Clock::time_point> saveFailed;
    QString saveError;
    std::atomic<bool> saveAnswered = false;

    // A month's export, say, on a desk whose link stays up all along.
    db::Connection exporting(server.Settings(server.LiveAddress(), "lekarz"));
    db::Ahead export_ = exporting.RunAhead([&] {
        const Clock::time_point start = Clock::now();
        exporting.Run(db::Statement("SELECT pg_sleep(:0)", kLongStatementSeconds));
        longStatement = Since(start);
    });

    // The desk knows two servers, as of a primary and its standby; here both are the one server, the lost link's
    // name first.
    db::Connection desk(server.Settings(server.LostAddress() + "," + server.LiveAddress(), "lekarz"));
    ASSERT_EQ(ServerAddress(desk), server.LostAddress());
    ASSERT_TRUE(TakeLogonLock(desk));
    db::Connection nextDesk(server.Settings(server.LiveAddress(), "lekarz"));
    ASSERT_FALSE(TakeLogonLock(nextDesk)) << "the user is logged on at the first desk";

    // Another window of the same machine waits for its user with a visit locked.
    db::Connection waiting(server.Settings(server.LostAddress(), "lekarz"));
    waiting.Begin();
    waiting.Run(db::Statement("SELECT id FROM wizyty FOR UPDATE"));
    ASSERT_FALSE(VisitIsFree(nextDesk));

    // A save that the server is still working on when the desk's machine is gone, for longer than the user may wait
    // at the next desk: the server must notice the lost desk in the midst of the statement.
    db::Ahead save = desk.RunAhead([&] {
        desk.Begin();
        try {
            desk.Run(db::Statement("INSERT INTO zapisy (opis) SELECT 'wizyta' FROM pg_sleep(40)"));
        } catch (const db::ConnectionError& error) {
            saveFailed = Clock::now();
            saveError = error.Message();
        }
        desk.Rollback();
        saveAnswered = true;
    });
    for (int wait = 0; wait < 100 && nextDesk.Run(db::Statement(R"(
            SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND query LIKE 'INSERT INTO zapisy%')"))
                                             .Value(0, 0)
                                             .AsInt() == 0;
         ++wait)
        usleep(50'000);

    ASSERT_TRUE(server.LoseLink()) << server.Failure().toStdString();
    const Clock::time_point lost = Clock::now();

    std::optional<Seconds> logon, visitFree;
    while ((!logon || !visitFree) && Since(lost) < kLogonLimit + kGrace) {
        if (!logon && TakeLogonLock(nextDesk))
            logon = Since(lost);
        if (!visitFree && VisitIsFree(nextDesk))
            visitFree = Since(lost);
        usleep(200'000);
    }
    while (!saveAnswered && Since(lost) < kSaveLimit + kGrace)
        usleep(200'000);
    if (!saveAnswered)
        server.RestoreLink();
    save.Wait();

    EXPECT_THAT(saveError, HasText("Zmiany nie zostały zapisane"));
    ExpectAfterTheSilence("A save in flight failed",
                          saveFailed ? std::optional<Seconds>(*saveFailed - lost) : std::nullopt, kSaveLimit);
    ExpectAfterTheSilence("A second desk could log on as the same user", logon, kLogonLimit);
    ExpectAfterTheSilence("A visit that the lost machine's idle window held locked was free", visitFree, kLogonLimit);
    EXPECT_EQ(nextDesk.Run(db::Statement("SELECT count(*) FROM zapisy")).Value(0, 0).AsInt(), 0)
        << "the server ended the lost desk's save with its session";

    // The next statement opens a connection again, to the server that answers.
    int reopenings = 0;
    const Subscription counting = desk.reopened.Subscribe([&] { ++reopenings; });
    const Clock::time_point reconnecting = Clock::now();
    EXPECT_EQ(ServerAddress(desk), server.LiveAddress());
    EXPECT_EQ(reopenings, 1);
    std::printf("The desk's next statement reached the live server after %.1f s.\n", Since(reconnecting).count());

    export_.Wait();
    ASSERT_TRUE(longStatement);
    std::printf("A statement of %d s on a live link ran to its end in %.1f s.\n", kLongStatementSeconds,
                longStatement->count());
    EXPECT_GE(*longStatement, Seconds(kLongStatementSeconds));
}
