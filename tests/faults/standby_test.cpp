// A primary server and its synchronous standby, each on a socket in a private folder. A desk saves one visit after
// another while the primary dies and the standby is promoted: the desk goes on with the new primary without a new
// logon, hears of the switch in words it understands, and every save that it was told went through is there, whole.
#include "shell/session/databases.h"
#include "support/expectations.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <csignal>
#include <pwd.h>
#include <set>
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

/// Two servers that live as long as this object, in a folder that goes with them.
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
        for (const char* server : {"primary", "standby"})
            if (QFile::exists(Data(server) + "/postmaster.pid"))
                Guarded([&] { Run(Program("pg_ctl") + " stop -s -w -m immediate -D " + Data(server)); });
        QDir(folder_).removeRecursively();
    }

    QString Folder(const QString& server) const { return folder_ + '/' + server; }

    /// Where a desk logs on, as it is given to --db.
    QString Address() const { return Folder("primary") + ":5432," + Folder("standby") + ":5432/postgres"; }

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

    void Start(const QString& server) const
    {
        Run(Program("pg_ctl") + QString(" start -s -w -D %1 -l %2/log -o '-c listen_addresses= -k %2 -p 5432 "
                                        "-c fsync=off'")
                                    .arg(Data(server), Folder(server)));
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

void AppendLine(const QString& path, const QString& line)
{
    QFile file(path);
    if (!file.open(QIODevice::Append) || file.write((line + '\n').toUtf8()) < 0)
        throw Error("Cannot write " + path);
}

int Number(db::Connection& connection, const char* sql)
{
    return connection.Run(db::Statement(sql)).Value(0, 0).AsInt();
}

/// The primary with a table of visits and one of their lines, and the standby, which holds every commit before the
/// primary reports it: the configuration of docs/installation.md, with one standby in place of two.
void StartPrimaryAndStandby(const Cluster& cluster)
{
    for (const char* server : {"primary", "standby"})
        cluster.Run("mkdir -m 700 " + cluster.Folder(server));
    cluster.Run(cluster.Program("initdb") +
                QString(" -D %1 -U tavrel_owner -A trust -E UTF8 --locale=C.UTF-8 --no-sync --wal-segsize=1")
                    .arg(cluster.Data("primary")));
    cluster.Start("primary");
    db::Connection primary(cluster.Settings("primary"));
    primary.Run(db::Statement("CREATE TABLE wizyta (id int PRIMARY KEY, opis text NOT NULL)"));
    primary.Run(db::Statement(
        "CREATE TABLE pozycja (id_wizyty int PRIMARY KEY REFERENCES wizyta, kwota numeric(10, 2) NOT NULL)"));

    cluster.Run(cluster.Program("pg_basebackup") +
                QString(" -D %1 -h %2 -p 5432 -U tavrel_owner -X stream -c fast --no-sync")
                    .arg(cluster.Data("standby"), cluster.Folder("primary")));
    cluster.Run("touch " + cluster.Data("standby") + "/standby.signal");
    AppendLine(cluster.Data("standby") + "/postgresql.auto.conf",
               QString("primary_conninfo = 'host=%1 port=5432 user=tavrel_owner application_name=standby'")
                   .arg(cluster.Folder("primary")));
    cluster.Start("standby");

    // Set only now, so that the standby does not inherit it and wait, once promoted, for a standby of its own.
    primary.Run(db::Statement("ALTER SYSTEM SET synchronous_standby_names = 'ANY 1 (standby)'"));
    primary.Run(db::Statement("SELECT pg_reload_conf()"));
    QElapsedTimer waited;
    waited.start();
    while (Number(primary, "SELECT count(*) FROM pg_stat_replication WHERE sync_state = 'quorum'") == 0) {
        if (waited.hasExpired(20000))
            throw Error("The standby never caught up with the primary.");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

TEST(AStandby, RefusesADeskWithALineThatItIsNotYetTheServer)
{
    const Cluster cluster;
    StartPrimaryAndStandby(cluster);

    db::Connection standby(cluster.Settings("standby"));
    const QString change = ErrorOf([&] { standby.Run(db::Statement("INSERT INTO wizyta VALUES (1, 'a')")); });
    EXPECT_THAT(change.section('\n', 0, 0), HasText("przełączany"));
    EXPECT_THAT(change, HasText("read-only transaction")) << "the server's own text for the administrator";

    db::ConnectionSettings writableOnly = cluster.Settings("standby");
    writableOnly.options.insert("target_session_attrs", "read-write");
    EXPECT_THAT(ErrorOf([&] { db::Connection{writableOnly}; }).section('\n', 1, 1), HasText("przełączany"));
}

TEST(AStandby, PromotedUnderADesksWorkHoldsEverySaveTheDeskWasToldOf)
{
    const Cluster cluster;
    StartPrimaryAndStandby(cluster);

    db::ConnectionSettings logon = ParseDatabaseAddress(cluster.Address()).settings;
    logon.user = "tavrel_owner";
    db::Connection desk(logon);
    constexpr int kSavesBefore = 150;
    constexpr int kSavesAfter = 30;
    std::atomic<int> confirmed = 0;
    std::atomic<bool> promoted = false;
    std::atomic<bool> deskHasStopped = false;
    QString switchFailed;
    // The line to the standby stalls for a moment and is then cut with the primary, as a failing switch would do it.
    db::Connection primary(cluster.Settings("primary"));
    const pid_t sender = Number(primary, "SELECT pid FROM pg_stat_replication");
    std::thread administrator([&] {
        while (confirmed < kSavesBefore && !deskHasStopped)
            std::this_thread::yield();
        switchFailed = ErrorOf([&] {
            kill(sender, SIGSTOP);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(sender, SIGKILL);
            cluster.Run(cluster.Program("pg_ctl") + " stop -s -w -m immediate -D " + cluster.Data("primary"));
            cluster.Run(cluster.Program("pg_ctl") + " promote -s -w -D " + cluster.Data("standby"));
        });
        promoted = true;
    });

    std::vector<int> told;
    QStringList heard;
    int afterThePromotion = 0;
    QElapsedTimer working;
    working.start();
    for (int visit = 1; afterThePromotion < kSavesAfter && !working.hasExpired(20000); ++visit) {
        const bool wasPromoted = promoted;
        try {
            desk.Begin();
            desk.Run(db::Statement("INSERT INTO wizyta VALUES (:0, :1)", visit, QString("wizyta %1").arg(visit)));
            desk.Run(db::Statement("INSERT INTO pozycja VALUES (:0, 12.50)", visit));
            desk.Commit();
            told.push_back(visit);
            ++confirmed;
            afterThePromotion += wasPromoted;
        } catch (const db::DatabaseError& error) {
            desk.Rollback();
            heard << error.Message();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    deskHasStopped = true;
    administrator.join();

    ASSERT_EQ(switchFailed, "");
    ASSERT_EQ(afterThePromotion, kSavesAfter) << "the desk never went on with the new primary";
    ASSERT_FALSE(heard.isEmpty()) << "the switch came between two saves and nobody felt it";
    for (const QString& message : heard)
        EXPECT_TRUE(message.contains("nie została potwierdzona") || message.contains("przełączany")) << message;

    db::Connection promotedServer(cluster.Settings("standby"));
    std::set<int> stored;
    const db::Result rows = promotedServer.Run(db::Statement("SELECT id FROM wizyta JOIN pozycja ON id_wizyty = id"));
    for (int row = 0; row < rows.RowCount(); ++row)
        stored.insert(rows.Value(row, 0).AsInt());
    for (const int visit : told)
        EXPECT_TRUE(stored.contains(visit)) << "visit " << visit << " was reported saved and is missing";
    EXPECT_EQ(Number(promotedServer, "SELECT count(*) FROM wizyta"), int(stored.size())) << "a visit without its line";
}
