// A primary server and two synchronous standbys, configured as docs/installation.md says, each on a socket in a
// private folder. A desk saves one visit after another while the lines to the standbys stall, the primary dies and the
// administrator promotes the standby that has received the most: the desk goes on with the new primary without a new
// logon, hears of the switch in words it understands, and every save that it was told went through is there, whole.
#include "shell/session/databases.h"
#include "support/expectations.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QString ServerPrograms()
{
    QStringList versions = QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    if (versions.isEmpty())
        throw Error("PostgreSQL is not installed.");
    return "/usr/lib/postgresql/" + versions.last() + "/bin/";
}

constexpr const char* kServers[] = {"db1", "db2", "db3"};

/// Three servers that live as long as this object, in a folder that goes with them.
class Cluster {
public:
    Cluster()
    {
        const QString base = QFile::exists("/dev/shm") ? "/dev/shm" : QDir::tempPath();
        QByteArray folder = (base + "/tavrel-standby-XXXXXX").toUtf8();
        if (!mkdtemp(folder.data()))
            throw Error("No folder for the servers.");
        folder_ = QString::fromUtf8(folder);
        // PostgreSQL refuses to run as root, so root's servers run as the system's postgres user.
        if (geteuid() == 0) {
            const passwd* server = getpwnam("postgres");
            if (!server || chown(folder.constData(), server->pw_uid, server->pw_gid) != 0)
                throw Error("The postgres user cannot have the servers' folder.");
            asServer_ = "setpriv --reuid=postgres --regid=postgres --clear-groups ";
        }
    }
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;
    ~Cluster()
    {
        Stop();
        QDir(folder_).removeRecursively();
    }

    /// Safe from any thread, as Run is.
    void Stop() const noexcept
    {
        for (const char* server : kServers)
            if (QFile::exists(Data(server) + "/postmaster.pid"))
                try {
                    Run(Program("pg_ctl") + " stop -s -w -m immediate -D " + Data(server));
                } catch (const Error& error) {
                    std::fprintf(stderr, "%s\n", error.what());
                }
    }

    QString Folder(const QString& server) const { return folder_ + '/' + server; }

    /// Where a desk logs on, as it is given to --db.
    QString Address() const
    {
        QStringList servers;
        for (const char* server : kServers)
            servers << Folder(server) + ":5432";
        return servers.join(',') + "/postgres";
    }

    db::ConnectionSettings Settings(const QString& server) const
    {
        return {.host = Folder(server), .port = "5432", .database = "postgres", .user = "tavrel_owner"};
    }

    /// Runs a command as the servers' user. Safe from any thread: it touches neither Qt's objects nor a connection.
    void Run(const QString& command) const
    {
        const QString line = asServer_ + command + " >>" + folder_ + "/commands.log 2>&1";
        if (std::system(qPrintable(line)) != 0)
            throw Error(QString("%1 failed:\n%2").arg(command, ReadLog()));
    }

    /// Each server introduces itself to the primary by its name, as a standby does.
    void Start(const QString& server) const
    {
        Run(Program("pg_ctl") + QString(" start -s -w -D %1 -l %2/log -o '-c listen_addresses= -k %2 -p 5432 "
                                        "-c fsync=off -c cluster_name=%3'")
                                    .arg(Data(server), Folder(server), server));
    }

    QString Program(const QString& name) const { return ServerPrograms() + name; }
    QString Data(const QString& server) const { return Folder(server) + "/data"; }

private:
    QString ReadLog() const
    {
        QFile log(folder_ + "/commands.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).right(2000) : QString();
    }

    QString folder_;
    QString asServer_;
};

int Number(db::Connection& connection, const char* sql)
{
    return connection.Run(db::Statement(sql)).Value(0, 0).AsInt();
}

/// The primary db1 with a table of visits and one of their lines, and the standbys db2 and db3, of which the primary
/// waits for one before it reports a commit.
void StartPrimaryAndStandbys(const Cluster& cluster)
{
    for (const char* server : kServers)
        cluster.Run("mkdir -m 700 " + cluster.Folder(server));
    cluster.Run(cluster.Program("initdb") +
                QString(" -D %1 -U tavrel_owner -A trust -E UTF8 --locale=C.UTF-8 --no-sync --wal-segsize=1")
                    .arg(cluster.Data("db1")));
    QFile configuration(cluster.Data("db1") + "/postgresql.conf");
    if (!configuration.open(QIODevice::Append) ||
        configuration.write("synchronous_standby_names = 'ANY 1 (db1, db2, db3)'\nsynchronous_commit = on\n") < 0)
        throw Error("Cannot configure the primary.");
    configuration.close();
    cluster.Start("db1");

    db::Connection primary(cluster.Settings("db1"));
    // Until a standby is there, a commit would wait for it.
    primary.Run(db::Statement("SET synchronous_commit = local"));
    primary.Run(db::Statement("CREATE TABLE wizyta (id int PRIMARY KEY, opis text NOT NULL)"));
    primary.Run(db::Statement(
        "CREATE TABLE pozycja (id_wizyty int PRIMARY KEY REFERENCES wizyta, kwota numeric(10, 2) NOT NULL)"));
    for (const char* standby : {"db2", "db3"}) {
        cluster.Run(cluster.Program("pg_basebackup") +
                    QString(" -D %1 -h %2 -p 5432 -U tavrel_owner -X stream -c fast -R --no-sync")
                        .arg(cluster.Data(standby), cluster.Folder("db1")));
        cluster.Start(standby);
    }

    QElapsedTimer waited;
    waited.start();
    while (Number(primary, "SELECT count(*) FROM pg_stat_replication WHERE sync_state = 'quorum'") < 2) {
        if (waited.hasExpired(20000))
            throw Error("The standbys never caught up with the primary.");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

/// What the administrator does when the primary is lost: the one standby that has received the most is promoted, and
/// the other one follows it.
void PromoteTheFurthestStandby(const Cluster& cluster)
{
    db::Connection db2(cluster.Settings("db2"));
    db::Connection db3(cluster.Settings("db3"));
    const auto received = [](db::Connection& standby) {
        return standby.Run(db::Statement("SELECT pg_last_wal_receive_lsn()")).Value(0, 0).AsString();
    };
    const bool db3IsFurther =
        db2.Run(db::Statement("SELECT :0::pg_lsn > :1::pg_lsn", received(db3), received(db2))).Value(0, 0).AsBool();
    db::Connection& promoted = db3IsFurther ? db3 : db2;
    db::Connection& follower = db3IsFurther ? db2 : db3;
    promoted.Run(db::Statement("SELECT pg_promote()"));
    follower.Run(db::Statement(QString("ALTER SYSTEM SET primary_conninfo = 'host=%1 port=5432 user=tavrel_owner'")
                                   .arg(cluster.Folder(db3IsFurther ? "db3" : "db2"))));
    follower.Run(db::Statement("SELECT pg_reload_conf()"));
}

} // namespace

TEST(AStandby, RefusesADeskWithALineThatItIsNotYetTheServer)
{
    const Cluster cluster;
    StartPrimaryAndStandbys(cluster);

    db::Connection standby(cluster.Settings("db2"));
    const QString change = ErrorOf([&] { standby.Run(db::Statement("INSERT INTO wizyta VALUES (1, 'a')")); });
    EXPECT_THAT(change.section('\n', 0, 0), HasText("przełączany"));
    EXPECT_THAT(change, HasText("read-only transaction")) << "the server's own text for the administrator";

    db::ConnectionSettings writableOnly = cluster.Settings("db2");
    writableOnly.options.insert("target_session_attrs", "read-write");
    EXPECT_THAT(ErrorOf([&] { db::Connection{writableOnly}; }).section('\n', 1, 1), HasText("przełączany"));
}

TEST(AStandby, PromotedUnderADesksWorkHoldsEverySaveTheDeskWasToldOf)
{
    const Cluster cluster;
    StartPrimaryAndStandbys(cluster);
    db::ConnectionSettings logon = ParseDatabaseAddress(cluster.Address()).settings;
    logon.user = "tavrel_owner";
    db::Connection desk(logon);
    // A commit that waits for a standby that never comes would hold the desk for ever: the servers go first.
    const std::jthread watchdog([&](std::stop_token finished) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any().wait_for(lock, finished, std::chrono::seconds(30), [] { return false; });
        if (!finished.stop_requested())
            cluster.Stop();
    });
    db::Connection primary(cluster.Settings("db1"));
    const auto senderTo = [&](const char* standby) {
        return pid_t(
            primary
                .Run(db::Statement("SELECT pid FROM pg_stat_replication WHERE application_name = :0", QString(standby)))
                .Value(0, 0)
                .AsInt());
    };
    const pid_t senderToDb2 = senderTo("db2");
    const pid_t senderToDb3 = senderTo("db3");

    // The administrator works in a process of its own, which never touches the desk's connection.
    const auto administrator = [&] {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid != 0)
            return pid;
        const QString failed = ErrorOf([&] {
            // The line to db2 stalls, and db3 alone confirms the saves; then db3's stalls too, and the primary dies.
            kill(senderToDb2, SIGSTOP);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(senderToDb3, SIGSTOP);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(senderToDb2, SIGKILL);
            kill(senderToDb3, SIGKILL);
            cluster.Run(cluster.Program("pg_ctl") + " stop -s -w -m immediate -D " + cluster.Data("db1"));
            PromoteTheFurthestStandby(cluster);
        });
        std::fprintf(stderr, "%s", qPrintable(failed));
        std::fflush(nullptr);
        _exit(failed.isEmpty() ? 0 : 1);
    };

    constexpr int kSavesBefore = 150;
    constexpr int kSavesAfter = 30;
    pid_t switching = 0;
    bool promoted = false;
    std::vector<int> told;
    QStringList heard;
    int duringTheStall = 0;
    int afterThePromotion = 0;
    QElapsedTimer working;
    working.start();
    for (int visit = 1; afterThePromotion < kSavesAfter && !working.hasExpired(20000); ++visit) {
        if (told.size() == kSavesBefore && switching == 0)
            switching = administrator();
        int status = -1;
        if (switching > 0 && !promoted && waitpid(switching, &status, WNOHANG) == switching) {
            ASSERT_EQ(status, 0) << "the promotion failed";
            promoted = true;
        }
        try {
            desk.Begin();
            desk.Run(db::Statement("INSERT INTO wizyta VALUES (:0, :1)", visit, QString("wizyta %1").arg(visit)));
            desk.Run(db::Statement("INSERT INTO pozycja VALUES (:0, 12.50)", visit));
            desk.Commit();
            told.push_back(visit);
            duringTheStall += switching > 0 && heard.isEmpty();
            afterThePromotion += promoted;
        } catch (const db::DatabaseError& error) {
            desk.Rollback();
            heard << error.Message();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    if (switching > 0 && !promoted)
        waitpid(switching, nullptr, 0);
    ASSERT_EQ(afterThePromotion, kSavesAfter) << "the desk never went on with the new primary";
    EXPECT_GT(duringTheStall, 0) << "one standby's stall froze the desk";
    ASSERT_FALSE(heard.isEmpty()) << "the switch came between two saves and nobody felt it";
    for (const QString& message : heard)
        EXPECT_TRUE(message.contains("nie została potwierdzona") || message.contains("przełączany")) << message;

    std::set<int> stored;
    const db::Result rows = desk.Run(db::Statement("SELECT id FROM wizyta JOIN pozycja ON id_wizyty = id"));
    for (int row = 0; row < rows.RowCount(); ++row)
        stored.insert(rows.Value(row, 0).AsInt());
    for (const int visit : told)
        EXPECT_TRUE(stored.contains(visit)) << "visit " << visit << " was reported saved and is missing";
    EXPECT_EQ(Number(desk, "SELECT count(*) FROM wizyta"), int(stored.size())) << "a visit without its line";
}
