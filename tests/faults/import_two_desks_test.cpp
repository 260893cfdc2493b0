// Two desks import one message while a third ends their sessions at random moments, one at a time or in storms a few
// milliseconds apart, and the desks pause now and then between statements, so that a cut often finds one idle. Each
// trial has a fixed seed, printed with the table of what the trials saw; a failure names its trial's seed. What the
// server does meanwhile is not in the seed's hands, so a seed leads to the same moments of the desks, not always to
// the same outcome.
#include "payer_import/logic/importer.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/payer_installation.h"
#include "support/trial_format.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <map>
#include <random>

namespace {

constexpr int kUnits = 16;
/// The message as a run of it holds it off from other desks (type, version, sender, recipient, generation).
constexpr auto kMessage = "PROBA\n1\n07\n070001\n1";
const QString kDuplicate = "Dany import był już wczytywany.";

struct Kind {
    const char* name;
    UnitTransaction transaction;
    int unitsPerBatch;
    int trials;
    unsigned firstSeed;
};

const Kind kKinds[] = {
    {"by unit", UnitTransaction::UnitByUnit, 1, 36, 1000},
    {"by batches", UnitTransaction::BatchBySet, 4, 36, 2000},
    {"whole", UnitTransaction::WholeMessage, 500, 36, 3000},
};

QString DeskName(int desk)
{
    return QString("stanowisko%1").arg(desk);
}

/// What a desk's run came to, as the desk knows it.
struct DeskRun {
    bool imported = false;
    int row = 0;
    /// Advisory locks that its session still held after the run.
    int held = 0;
    QString report;
};

QString OutcomeFile(const QString& folder, int desk)
{
    return QDir(folder).filePath(DeskName(desk));
}

void Desk(int desk, unsigned seed, const Kind& kind, const QString& path, const QString& folder)
{
    db::ConnectionSettings settings = TestDatabase::Current().Settings();
    // The cutter and the journal of writes know the desk's sessions by it.
    settings.options.insert("application_name", DeskName(desk));
    db::SetDefaultConnection(std::make_shared<db::Connection>(settings));
    std::mt19937 random(seed * 4 + static_cast<unsigned>(desk));
    // In half the trials one of the desks falls silent before one of its transactions (a question open, a long
    // unit), so that a cut meanwhile lets the other desk run, and the silent one finds its session gone when it is
    // back: in a sixth of them for over a second, so that it finds the loss before it sends anything.
    const unsigned silence = seed % 6 == 0 ? 1100 : seed % 6 < 3 ? 150 + seed * 7 % 350 : 0;
    const bool silentOnce = silence > 0 && (seed / 6) % 2 == static_cast<unsigned>(desk);
    const int transactions = kind.transaction == UnitTransaction::WholeMessage ? 2 : 8;
    Subscription pauses = db::StatementTrace().Subscribe(
        [&, silentAt = 1 + static_cast<int>(random() % transactions), begins = 0](const db::Statement& sent) mutable {
            if (silentOnce && sent.text.startsWith("BEGIN") && ++begins == silentAt)
                QThread::msleep(silence);
            const unsigned roll = random() % 200;
            if (roll < 10)
                QThread::msleep(1 + random() % 30);
            else if (roll < 11)
                QThread::msleep(100 + random() % 200);
        });
    TrialFormat format(kind.transaction, kind.unitsPerBatch);
    QStringList report;
    DeskRun run;
    try {
        run.imported = format.Import(path, [&](ProgressKind reported, const QString& text, int) {
            if (reported <= ProgressKind::Plain)
                report << text;
            return false;
        });
    } catch (const std::exception& error) {
        report << "raised: " + ErrorText(error);
    }
    pauses.reset();
    WriteFile(OutcomeFile(folder, desk) + ".ran", "");
    run.row = format.GetImportLogId();
    run.held = db::Scalar<int>(
        "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid() AND granted");
    WriteFile(OutcomeFile(folder, desk),
              QString("%1\n%2\n%3\n%4").arg(run.imported).arg(run.row).arg(run.held).arg(report.join("\n")).toUtf8());
}

DeskRun ReadRun(const QString& folder, int desk)
{
    QFile file(OutcomeFile(folder, desk));
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Stanowisko nie zapisało wyniku: " + DeskName(desk));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    return {.imported = lines.value(0) == u"1",
            .row = lines.value(1).toInt(),
            .held = lines.value(2).toInt(),
            .report = lines.mid(3).join('\n')};
}

/// Ends the desks' sessions until both have run, and tells how many times it did.
int Cutter(unsigned seed, const QString& folder)
{
    std::mt19937 random(seed * 4 + 3);
    db::Connection server(TestDatabase::Current().Settings());
    // A desk that waits for the other one's lock is cut less often, so that it is there to take the message when
    // the other desk's session goes.
    const db::Statement cut(R"sql(
        SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity
         WHERE application_name = :0 AND datname = current_database()
           AND (CAST(:1 AS boolean) OR wait_event_type IS DISTINCT FROM 'Lock'))sql");
    int cuts = 0;
    QElapsedTimer running;
    running.start();
    const auto ran = [&](int desk) { return QFile::exists(OutcomeFile(folder, desk) + ".ran"); };
    while (!(ran(0) && ran(1)) && !running.hasExpired(30'000)) {
        QThread::usleep(2'000 + random() % 40'000);
        const int storm = random() % 4 == 0 ? 2 + static_cast<int>(random() % 3) : 1;
        for (int at = 0; at < storm; ++at) {
            const int desk = static_cast<int>(random() % 2);
            if (ran(desk))
                continue;
            cuts += server.Run(db::Statement(cut.text, DeskName(desk), random() % 4 == 0)).Value(0, 0).AsInt();
            QThread::usleep(random() % 4'000);
        }
    }
    return cuts;
}

class TwoDesksOnOneMessage : public DatabaseTest {
protected:
    TwoDesksOnOneMessage()
    {
        SetPayerInstallation();
        TrialFormat::CreateTable();
        // What each desk's sessions wrote, in the order of the server: the start of a run's row and each unit.
        db::Execute(R"sql(
            CREATE TABLE zdarzenia (kolejnosc bigserial, stanowisko text, rodzaj char(1), kod text);
            CREATE FUNCTION zapisz_zdarzenie() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN
                INSERT INTO zdarzenia (stanowisko, rodzaj, kod)
                VALUES (current_setting('application_name'), TG_ARGV[0], to_jsonb(NEW) ->> TG_ARGV[1]);
                RETURN NEW;
            END $$;
            CREATE TRIGGER zapis AFTER INSERT OR UPDATE ON wpisy FOR EACH ROW
                EXECUTE FUNCTION zapisz_zdarzenie('W', 'kod');
            CREATE TRIGGER poczatek AFTER INSERT ON ps_importy_log FOR EACH ROW
                EXECUTE FUNCTION zapisz_zdarzenie('R', 'id_importu'))sql");
        TrialFormat::WriteUnits(path, 1, kUnits);
    }

    bool LockIsFree() const
    {
        db::Connection desk(TestDatabase::Current().Settings());
        return desk
            .Run(db::Statement("SELECT pg_try_advisory_lock(hashtext('ps_importy_log'), hashtext(:0))",
                               QString(kMessage)))
            .Value(0, 0)
            .AsBool();
    }

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("komunikat.xml");
};

struct Tally {
    int trials = 0, imported = 0, failed = 0, refused = 0, withoutRow = 0, cuts = 0, noneRead = 0;
    qint64 milliseconds = 0;
    /// What the runs that wrote no row of their own, and were not refused as a duplicate, were told.
    std::map<QString, int> toldWithoutRow;
};

TEST_F(TwoDesksOnOneMessage, NeverOverlapNorLeaveARowOpenOrTheMessageLocked)
{
    std::map<QString, Tally> tallies;
    for (const Kind& kind : kKinds) {
        Tally& tally = tallies[kind.name];
        QElapsedTimer clock;
        clock.start();
        for (int trial = 0; trial < kind.trials; ++trial) {
            const unsigned seed = kind.firstSeed + static_cast<unsigned>(trial);
            SCOPED_TRACE(testing::Message() << kind.name << ", seed " << seed);
            db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log; DELETE FROM zdarzenia");
            const QTemporaryDir outcomes;
            TestDatabase::Current().AtManyStations(3, [&](int station) {
                if (station < 2)
                    Desk(station, seed, kind, path, outcomes.path());
                else
                    WriteFile(QDir(outcomes.path()).filePath("cuts"),
                              QByteArray::number(Cutter(seed, outcomes.path())));
            });
            ++tally.trials;
            tally.cuts += ReadFile(QDir(outcomes.path()).filePath("cuts")).toInt();
            const DeskRun runs[] = {ReadRun(outcomes.path(), 0), ReadRun(outcomes.path(), 1)};

            // At most one "O", every row ended, one row a run at most, and each desk told what its row says.
            EXPECT_EQ(RowsText("SELECT count(*) FILTER (WHERE status_importu = 'O') <= 1, "
                               "count(*) FILTER (WHERE status_importu IS DISTINCT FROM 'O' AND "
                               "status_importu IS DISTINCT FROM 'B') FROM ps_importy_log"),
                      "1|0")
                << RowsText("SELECT id_importu, status_importu, blad_opis FROM ps_importy_log ORDER BY 1")
                       .toStdString();
            EXPECT_EQ(
                RowsText("SELECT count(*) FROM zdarzenia WHERE rodzaj = 'R' GROUP BY stanowisko HAVING count(*) > 1"),
                "");
            for (int desk = 0; desk < 2; ++desk) {
                SCOPED_TRACE(DeskName(desk).toStdString() + ": " + runs[desk].report.toStdString());
                const DeskRun& run = runs[desk];
                EXPECT_EQ(run.held, 0) << "the session kept a lock after the run";
                const QString row =
                    RowsText("SELECT status_importu FROM ps_importy_log WHERE id_importu = :0", run.row);
                if (run.imported) {
                    ++tally.imported;
                    EXPECT_EQ(row, "O");
                } else if (run.row != 0) {
                    ++tally.failed;
                    EXPECT_EQ(row, "B");
                    EXPECT_THAT(run.report.toStdString(),
                                testing::HasSubstr(RowsText("SELECT blad_opis FROM ps_importy_log WHERE id_importu = "
                                                            ":0",
                                                            run.row)
                                                       .toStdString()));
                } else if (run.report == kDuplicate) {
                    ++tally.refused;
                } else {
                    ++tally.withoutRow;
                    ++tally.toldWithoutRow[run.report.section('\n', 0, 0).left(110)];
                    // A run that raised left no row that it began.
                    EXPECT_EQ(RowsText("SELECT count(*) FROM zdarzenia WHERE rodzaj = 'R' AND stanowisko = :0",
                                       DeskName(desk)),
                              "0");
                }
            }

            // Once a later run began, no earlier run wrote another unit.
            EXPECT_EQ(RowsText(R"sql(
                SELECT string_agg(DISTINCT w.stanowisko || ' wrote ' || w.kod || ' after ' || later.stanowisko
                                  || ' began', '; ')
                  FROM zdarzenia w
                  JOIN zdarzenia later ON later.rodzaj = 'R' AND later.stanowisko <> w.stanowisko
                                      AND later.kolejnosc < w.kolejnosc
                  JOIN zdarzenia earlier ON earlier.rodzaj = 'R' AND earlier.stanowisko = w.stanowisko
                                        AND earlier.kolejnosc < later.kolejnosc
                 WHERE w.rodzaj = 'W')sql"),
                      "");

            EXPECT_TRUE(LockIsFree());

            // The units are whole ones from the start of the message, each as the file gives it; all of them
            // where a run read it, and all or none where the message is one transaction.
            const int kept = db::Scalar<int>("SELECT count(*) FROM wpisy");
            EXPECT_EQ(db::Scalar<int>(R"sql(
                SELECT count(*) FROM wpisy
                 WHERE kod = 'k' || substr(tresc, 12) AND CAST(substr(tresc, 12) AS integer) < :0 AND uwagi = 1
                   AND tresc = 'Wpis numer ' || substr(kod, 2))sql",
                                      kept),
                      kept);
            const bool read = db::Exists("SELECT FROM ps_importy_log WHERE status_importu = 'O'");
            if (read || kind.transaction == UnitTransaction::WholeMessage) {
                EXPECT_THAT((std::vector<int>{read ? kUnits : 0, kUnits}), testing::Contains(kept));
            }

            // A further run is refused as a duplicate, or reads the message whole where no run did.
            TrialFormat again(kind.transaction, kind.unitsPerBatch);
            QStringList report;
            const bool imported = again.Import(path, [&](ProgressKind reported, const QString& text, int) {
                if (reported <= ProgressKind::Plain)
                    report << text;
                return false;
            });
            if (read) {
                EXPECT_FALSE(imported);
                EXPECT_EQ(report, QStringList{kDuplicate});
            } else {
                ++tally.noneRead;
                EXPECT_TRUE(imported) << report.join('\n').toStdString();
                EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM wpisy"), kUnits);
            }
        }
        tally.milliseconds = clock.elapsed();
    }

    std::printf("\nTwo desks on one message of %d units, their sessions ended at random moments:\n", kUnits);
    // Per kind: the runs that ended "O", those that ended "B", those refused as a duplicate before their row, those
    // stopped before they wrote a row (what they were told follows), the trials in which no run read the message,
    // and the sessions that the cutter ended.
    std::printf("%-11s %6s %11s %5s %5s %7s %7s %10s %5s %7s\n", "kind", "trials", "seeds", "O", "B", "refused",
                "no row", "none read", "cuts", "ms");
    for (const Kind& kind : kKinds) {
        const Tally& tally = tallies[kind.name];
        std::printf("%-11s %6d %5u-%-5u %5d %5d %7d %7d %10d %5d %7lld\n", kind.name, tally.trials, kind.firstSeed,
                    kind.firstSeed + static_cast<unsigned>(kind.trials) - 1, tally.imported, tally.failed,
                    tally.refused, tally.withoutRow, tally.noneRead, tally.cuts,
                    static_cast<long long>(tally.milliseconds));
    }
    for (const Kind& kind : kKinds)
        for (const auto& [told, runs] : tallies[kind.name].toldWithoutRow)
            std::printf("%s, no row, %d: %s\n", kind.name, runs, qPrintable(told));
    std::fflush(stdout);
}

} // namespace
