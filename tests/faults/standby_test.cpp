// A primary server and its synchronous standbys, set up and promoted as docs/installation.md says, each on a socket in
// a private folder. A desk saves one visit after another while the administrator loses the primary and promotes a
// standby: the desk goes on with the new primary without a new logon, hears of the switch in words it understands, and
// every save that it was told went through, or found there after it was told of a failure, is there once, whole.
#include "shell/session/databases.h"
#include "support/database.h"
#include "support/expectations.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

/// The primary db1 and its standbys db2 and, of two, db3, which live as long as this object, in a folder that goes
/// with them.
class Cluster {
public:
    explicit Cluster(int standbys)
    {
        for (int server = 1; server <= standbys + 1; ++server)
            servers_ << QString("db%1").arg(server);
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

    const QStringList& Servers() const { return servers_; }

    /// Safe from any thread, as Run is.
    void Stop() const noexcept
    {
        for (const QString& server : servers_)
            if (QFile::exists(Data(server) + "/postmaster.pid"))
                try {
                    Kill(server);
                } catch (const Error& error) {
                    std::fprintf(stderr, "%s\n", error.what());
                }
    }

    /// The server is gone at once, as a server whose machine fails.
    void Kill(const QString& server) const { Run(Program("pg_ctl") + " stop -s -w -m immediate -D " + Data(server)); }

    QString Folder(const QString& server) const { return folder_ + '/' + server; }

    /// Where a desk logs on, as it is given to --db.
    QString Address() const
    {
        QStringList servers;
        for (const QString& server : servers_)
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

    /// An empty data directory of `standby` becomes a copy of `primary` that follows it, with a slot of its name there.
    void CopyAsStandby(const QString& standby, const QString& primary) const
    {
        Run("rm -rf " + Data(standby));
        Run(Program("pg_basebackup") +
            QString(" -D %1 -h %2 -p 5432 -U tavrel_owner -X stream -c fast -R -C -S %3 --no-sync")
                .arg(Data(standby), Folder(primary), standby));
    }

    /// How many times the server's own settings name the way to the server that it follows.
    int WaysToItsPrimary(const QString& server) const
    {
        QFile settings(Data(server) + "/postgresql.auto.conf");
        if (!settings.open(QIODevice::ReadOnly))
            throw Error("Cannot read the settings of " + server + ".");
        return int(QString::fromUtf8(settings.readAll())
                       .split('\n')
                       .filter(QRegularExpression("^primary_conninfo\\b"))
                       .size());
    }

    QString Program(const QString& name) const
    {
        const QString programs = ServerPrograms();
        if (programs.isEmpty())
            throw Error("PostgreSQL is not installed.");
        return programs + '/' + name;
    }
    QString Data(const QString& server) const { return Folder(server) + "/data"; }

private:
    QString ReadLog() const
    {
        QFile log(folder_ + "/commands.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).right(2000) : QString();
    }

    QStringList servers_;
    QString folder_;
    QString asServer_;
};

template <class... Values>
int Number(db::Connection& connection, const char* sql, const Values&... values)
{
    return connection.Run(db::Statement(sql, values...)).Value(0, 0).AsInt();
}

void WaitUntil(const std::function<bool()>& done, const char* otherwise)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.hasExpired(20000))
            throw Error(otherwise);
        std::this_thread::sleep_for(20ms);
    }
}

/// The primary db1 with a table of visits and one of their lines, and its standbys. As the installation has it, the
/// list of standbys that a commit waits for comes last, once they all stream: before, the commits of the setup would
/// wait for them.
void StartPrimaryAndStandbys(const Cluster& cluster)
{
    for (const QString& server : cluster.Servers())
        cluster.Run("mkdir -m 700 " + cluster.Folder(server));
    cluster.Run(cluster.Program("initdb") +
                QString(" -D %1 -U tavrel_owner -A trust -E UTF8 --locale=C.UTF-8 --no-sync --wal-segsize=1")
                    .arg(cluster.Data("db1")));
    cluster.Start("db1");

    db::Connection primary(cluster.Settings("db1"));
    primary.Run(db::Statement("CREATE TABLE wizyta (id serial PRIMARY KEY, nr int NOT NULL, opis text NOT NULL)"));
    primary.Run(db::Statement(
        "CREATE TABLE pozycja (id_wizyty int PRIMARY KEY REFERENCES wizyta, kwota numeric(10, 2) NOT NULL)"));
    const QStringList standbys = cluster.Servers().mid(1);
    for (const QString& standby : standbys) {
        cluster.CopyAsStandby(standby, "db1");
        cluster.Start(standby);
    }
    WaitUntil([&] { return Number(primary, "SELECT count(*) FROM pg_stat_replication") == standbys.size(); },
              "The standbys never began to stream.");

    const QByteArray waitFor =
        QString("\nsynchronous_standby_names = 'ANY 1 (%1)'\n").arg(cluster.Servers().join(", ")).toUtf8();
    for (const QString& server : cluster.Servers()) {
        QFile configuration(cluster.Data(server) + "/postgresql.conf");
        if (!configuration.open(QIODevice::Append) || configuration.write(waitFor) < 0)
            throw Error("Cannot configure " + server + ".");
        configuration.close();
        db::Connection(cluster.Settings(server)).Run(db::Statement("SELECT pg_reload_conf()"));
    }
    WaitUntil(
        [&] {
            return Number(primary, "SELECT count(*) FROM pg_stat_replication WHERE sync_state = 'quorum'") ==
                   standbys.size();
        },
        "The primary never waited for its standbys.");
}

/// Runs `work` in a process of its own, which never touches the desk's connection; its errors go to stderr.
pid_t Administrator(const std::function<void()>& work)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const QString failed = ErrorOf(work);
    std::fprintf(stderr, "%s", qPrintable(failed));
    std::fflush(nullptr);
    _exit(failed.isEmpty() ? 0 : 1);
}

/// What the administrator runs on a server that has lost its standby: its commits wait no longer.
void ClearTheList(db::Connection& server)
{
    server.Run(db::Statement("ALTER SYSTEM SET synchronous_standby_names = ''"));
    server.Run(db::Statement("SELECT pg_reload_conf()"));
}

/// How long the administrator takes between the steps that a desk must not wait for.
constexpr auto kUnhurried = 2500ms;

/// Longer than this, a promotion has waited out the standby's pause between its tries to reach the lost primary.
constexpr qint64 kPromotionMilliseconds = 4000;

/// The promotion, and then what a promoted server no longer needs: the way to the primary that it followed, which a
/// copy of it would carry and to which the copy's own would be added.
void Promote(db::Connection& standby)
{
    QElapsedTimer promoting;
    promoting.start();
    standby.Run(db::Statement("SELECT pg_promote()"));
    if (promoting.elapsed() > kPromotionMilliseconds)
        throw Error(QString("The promotion took %1 ms.").arg(promoting.elapsed()));
    standby.Run(db::Statement("ALTER SYSTEM RESET primary_conninfo"));
    standby.Run(db::Statement("ALTER SYSTEM RESET primary_slot_name"));
}

/// A desk that saves one visit after another, a visit and its line in one transaction, as a form does. A save it is
/// told failed it looks for, and saves again unless it finds it. A commit that waits for a standby that never comes
/// would hold it for ever: then the servers go first.
class Desk {
public:
    explicit Desk(const Cluster& cluster)
        : cluster_(cluster), connection_(Logon(cluster)), watchdog_([this](std::stop_token finished) {
              std::mutex mutex;
              std::unique_lock lock(mutex);
              std::condition_variable_any().wait_for(lock, finished, 40s, [] { return false; });
              if (!finished.stop_requested())
                  cluster_.Stop();
          })
    {
    }

    db::Connection& Connection() { return connection_; }

    /// Saves `before` visits, has `administrator` start, and goes on until it has saved `after` more once the
    /// administrator is done. False when the administrator failed or the desk never got so far.
    bool Work(int before, int after, const std::function<pid_t()>& administrator)
    {
        pid_t switching = 0;
        bool switched = false;
        bool lookFirst = false;
        int afterTheSwitch = 0;
        QElapsedTimer working;
        working.start();
        while (afterTheSwitch < after && !working.hasExpired(30000)) {
            if (told.size() == std::size_t(before) && switching == 0)
                switching = administrator();
            int status = -1;
            if (switching > 0 && !switched && waitpid(switching, &status, WNOHANG) == switching) {
                if (status != 0)
                    return false;
                switched = true;
            }
            QElapsedTimer saving;
            saving.start();
            try {
                if (lookFirst && Number(connection_, "SELECT count(*) FROM wizyta WHERE nr = :0", visit_) > 0) {
                    found.push_back(visit_);
                } else {
                    connection_.Begin();
                    const int id = Number(connection_, "INSERT INTO wizyta (nr, opis) VALUES (:0, :1) RETURNING id",
                                          visit_, QString("wizyta %1").arg(visit_));
                    connection_.Run(db::Statement("INSERT INTO pozycja VALUES (:0, 12.50)", id));
                    connection_.Commit();
                    told.push_back(visit_);
                    longestSave = std::max(longestSave, saving.elapsed());
                    duringTheSwitch += switching > 0 && heard.isEmpty();
                    afterTheSwitch += switched;
                }
                lookFirst = false;
                ++visit_;
            } catch (const db::DatabaseError& error) {
                connection_.Rollback();
                heard << error.Message();
                lookFirst = true;
                std::this_thread::sleep_for(10ms);
            }
        }
        if (switching > 0 && !switched)
            waitpid(switching, nullptr, 0);
        return afterTheSwitch == after;
    }

    /// Every visit that the desk was told of, or found, is stored once and has its line, and nothing else is stored.
    void ExpectEverySaveOnce()
    {
        std::map<int, int> stored;
        const db::Result rows = connection_.Run(db::Statement("SELECT nr FROM wizyta JOIN pozycja ON id_wizyty = id"));
        for (int row = 0; row < rows.RowCount(); ++row)
            ++stored[rows.Value(row, 0).AsInt()];
        for (const int visit : told)
            EXPECT_EQ(stored[visit], 1) << "visit " << visit << " was reported saved";
        for (const int visit : found)
            EXPECT_EQ(stored[visit], 1) << "visit " << visit << " was found after a failure";
        EXPECT_EQ(rows.RowCount(), int(told.size() + found.size())) << "a save that nobody knows of";
        EXPECT_EQ(Number(connection_, "SELECT count(*) FROM wizyta"), rows.RowCount()) << "a visit without its line";
    }

    std::vector<int> told;
    std::vector<int> found;
    QStringList heard;
    /// Saves told done after the administrator started and before the desk heard of any trouble.
    int duringTheSwitch = 0;
    qint64 longestSave = 0;

private:
    static db::ConnectionSettings Logon(const Cluster& cluster)
    {
        db::ConnectionSettings logon = ParseDatabaseAddress(cluster.Address()).settings;
        logon.user = "tavrel_owner";
        return logon;
    }

    const Cluster& cluster_;
    db::Connection connection_;
    int visit_ = 1;
    std::jthread watchdog_;
};

void ExpectOnlyWordsOfTheSwitch(const QStringList& heard)
{
    for (const QString& message : heard)
        EXPECT_TRUE(message.contains("nie została potwierdzona") || message.contains("nie zostały zapisane") ||
                    message.contains("przełączany"))
            << message;
}

} // namespace

TEST(AStandby, RefusesADeskWithALineThatItIsNotYetTheServer)
{
    const Cluster cluster(2);
    StartPrimaryAndStandbys(cluster);

    db::Connection standby(cluster.Settings("db2"));
    const QString change =
        ErrorOf([&] { standby.Run(db::Statement("INSERT INTO wizyta (nr, opis) VALUES (1, 'a')")); });
    EXPECT_THAT(change.section('\n', 0, 0), HasText("przełączany"));
    EXPECT_THAT(change, HasText("read-only transaction")) << "the server's own text for the administrator";

    db::ConnectionSettings writableOnly = cluster.Settings("db2");
    writableOnly.options.insert("target_session_attrs", "read-write");
    EXPECT_THAT(ErrorOf([&] { db::Connection{writableOnly}; }).section('\n', 1, 1), HasText("przełączany"));
}

// The lines to both standbys stall, db3's later, so that db3 alone confirms the last saves; then the primary dies, the
// standby that has received the most is promoted and the other one follows it.
TEST(AStandby, OfTwoPromotedUnderADesksWorkHoldsEverySaveTheDeskWasToldOf)
{
    const Cluster cluster(2);
    StartPrimaryAndStandbys(cluster);
    Desk desk(cluster);
    db::Connection primary(cluster.Settings("db1"));
    const auto senderTo = [&](const char* standby) {
        return pid_t(
            Number(primary, "SELECT pid FROM pg_stat_replication WHERE application_name = :0", QString(standby)));
    };
    const pid_t senderToDb2 = senderTo("db2");
    const pid_t senderToDb3 = senderTo("db3");

    ASSERT_TRUE(desk.Work(150, 30, [&] {
        return Administrator([&] {
            kill(senderToDb2, SIGSTOP);
            std::this_thread::sleep_for(300ms);
            kill(senderToDb3, SIGSTOP);
            std::this_thread::sleep_for(300ms);
            kill(senderToDb2, SIGKILL);
            kill(senderToDb3, SIGKILL);
            cluster.Kill("db1");

            db::Connection db2(cluster.Settings("db2"));
            db::Connection db3(cluster.Settings("db3"));
            const auto received = [](db::Connection& standby) {
                return standby.Run(db::Statement("SELECT pg_last_wal_receive_lsn()")).Value(0, 0).AsString();
            };
            const bool db3IsFurther =
                db2.Run(db::Statement("SELECT :0::pg_lsn > :1::pg_lsn", received(db3), received(db2)))
                    .Value(0, 0)
                    .AsBool();
            db::Connection& promoted = db3IsFurther ? db3 : db2;
            db::Connection& follower = db3IsFurther ? db2 : db3;
            // The other one follows first, so that the new primary has a standby the moment it takes saves.
            promoted.Run(db::Statement("SELECT pg_create_physical_replication_slot(:0, true)",
                                       QString(db3IsFurther ? "db2" : "db3")));
            follower.Run(db::Statement(QString("ALTER SYSTEM SET primary_conninfo = 'host=%1 port=5432 "
                                               "user=tavrel_owner'")
                                           .arg(cluster.Folder(db3IsFurther ? "db3" : "db2"))));
            follower.Run(db::Statement("SELECT pg_reload_conf()"));
            WaitUntil([&] { return Number(promoted, "SELECT count(*) FROM pg_stat_replication") == 1; },
                      "The other standby never followed the one to be promoted.");
            Promote(promoted);
            // Saves that waited for a standby not there yet would wait as long as this.
            std::this_thread::sleep_for(kUnhurried);
        });
    })) << "the desk never went on with the new primary";
    EXPECT_LT(desk.longestSave, std::chrono::milliseconds(kUnhurried).count())
        << "a save waited for a standby that did not yet follow the new primary";

    EXPECT_GT(desk.duringTheSwitch, 0) << "one standby's stall froze the desk";
    ASSERT_FALSE(desk.heard.isEmpty()) << "the switch came between two saves and nobody felt it";
    ExpectOnlyWordsOfTheSwitch(desk.heard);
    desk.ExpectEverySaveOnce();
}

// With one standby, as the installation says: it is promoted and its list is cleared; later the old primary is rebuilt
// as its standby, the list set again on the copy and then on the new primary, and the desk never waits long.
TEST(AStandby, TheOnlyOnePromotedAndFollowedAgainUnderADeskLosesNoSave)
{
    const Cluster cluster(1);
    StartPrimaryAndStandbys(cluster);
    Desk desk(cluster);

    ASSERT_TRUE(desk.Work(100, 20, [&] {
        return Administrator([&] {
            cluster.Kill("db1");
            db::Connection db2(cluster.Settings("db2"));
            Promote(db2);
            ClearTheList(db2);
        });
    })) << "the desk never went on with the promoted standby";
    ASSERT_FALSE(desk.heard.isEmpty()) << "the switch came between two saves and nobody felt it";
    ExpectOnlyWordsOfTheSwitch(desk.heard);
    EXPECT_LT(desk.longestSave, 2000) << "a save waited for the standby that was promoted";

    const int heardBefore = desk.heard.size();
    ASSERT_TRUE(desk.Work(int(desk.told.size()), 20, [&] {
        return Administrator([&] {
            cluster.CopyAsStandby("db1", "db2");
            cluster.Start("db1");
            for (const char* server : {"db1", "db2"}) {
                db::Connection connection(cluster.Settings(server));
                connection.Run(db::Statement("ALTER SYSTEM RESET synchronous_standby_names"));
                connection.Run(db::Statement("SELECT pg_reload_conf()"));
            }
        });
    })) << "the desk froze while the old primary was rebuilt";
    EXPECT_EQ(desk.heard.size(), heardBefore) << desk.heard.join("\n").toStdString();
    EXPECT_EQ(cluster.WaysToItsPrimary("db1"), 1) << "the rebuilt standby names more than its own primary";

    db::Connection db1(cluster.Settings("db1"));
    EXPECT_EQ(db1.Run(db::Statement("SHOW synchronous_standby_names")).Value(0, 0).AsString(), "ANY 1 (db1, db2)")
        << "the rebuilt standby, once promoted, would wait for no one";
    db::Connection db2(cluster.Settings("db2"));
    WaitUntil([&] { return Number(db2, "SELECT count(*) FROM pg_stat_replication WHERE sync_state = 'quorum'") == 1; },
              "The new primary does not wait for the rebuilt standby.");
    desk.ExpectEverySaveOnce();
}

// Promoted with its list still set, the only standby holds the desk's save until the administrator clears the list;
// then the save goes through and the desk goes on.
TEST(AStandby, TheOnlyOnePromotedWithItsListHoldsTheDesksSaveUntilTheListIsCleared)
{
    const Cluster cluster(1);
    StartPrimaryAndStandbys(cluster);
    Desk desk(cluster);

    constexpr auto kHeld = 500ms;
    ASSERT_TRUE(desk.Work(100, 20, [&] {
        return Administrator([&] {
            cluster.Kill("db1");
            db::Connection db2(cluster.Settings("db2"));
            db2.Run(db::Statement("SELECT pg_promote()"));
            WaitUntil(
                [&] { return Number(db2, "SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'SyncRep'") > 0; },
                "No save of the desk waited for a standby.");
            std::this_thread::sleep_for(kHeld);
            ClearTheList(db2);
        });
    })) << "the desk never went on with the promoted standby";
    EXPECT_GE(desk.longestSave, std::chrono::milliseconds(kHeld).count()) << "no save was held";
    ExpectOnlyWordsOfTheSwitch(desk.heard);
    desk.ExpectEverySaveOnce();
}

// A standby that was down while the primary wrote on, switched its segments of the log and made a checkpoint, catches
// up from what its slot kept when it runs again.
TEST(AStandby, ThatWasDownCatchesUpFromItsSlot)
{
    const Cluster cluster(2);
    StartPrimaryAndStandbys(cluster);
    db::Connection primary(cluster.Settings("db1"));
    cluster.Kill("db3");
    for (int segment = 0; segment < 3; ++segment) {
        primary.Run(db::Statement("INSERT INTO wizyta (nr, opis) SELECT n, 'wizyta' FROM generate_series(1, 1000) n"));
        primary.Run(db::Statement("SELECT pg_switch_wal()"));
    }
    primary.Run(db::Statement("CHECKPOINT"));
    const QString written = primary.Run(db::Statement("SELECT pg_current_wal_lsn()::text")).Value(0, 0).AsString();

    cluster.Start("db3");
    db::Connection db3(cluster.Settings("db3"));
    WaitUntil(
        [&] {
            return db3.Run(db::Statement("SELECT COALESCE(pg_last_wal_replay_lsn() >= :0::pg_lsn, false)", written))
                .Value(0, 0)
                .AsBool();
        },
        "The standby that was down never caught up.");
    EXPECT_EQ(Number(db3, "SELECT count(*) FROM wizyta"), 3000);
}
