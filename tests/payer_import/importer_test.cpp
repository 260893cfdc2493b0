#include "payer_import/logic/importer.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/lost_reply.h"
#include "support/payer_installation.h"
#include "support/trial_format.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kFourUnits = R"(<wpis kod="a"/><wpis kod="b"><uwaga/></wpis><wpis kod="c"/><wpis kod="d"/>)";

class Importer : public DatabaseTest {
protected:
    Importer()
    {
        SetPayerInstallation();
        TrialFormat::CreateTable();
    }

    QString File(const QByteArray& bytes, const QString& name = "m.xml") const
    {
        const QString path = QDir(folder.path()).filePath(name);
        WriteFile(path, bytes);
        return path;
    }

    /// What a run that nothing disturbs sends, dictionaries warm, from an empty log.
    int StatementsOfAWholeRun(UnitTransaction transaction, const QString& path)
    {
        return WarmStatementCount([] { db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log"); },
                                  [&] {
                                      TrialFormat clean(transaction, 2);
                                      ASSERT_TRUE(Import(clean, path));
                                  });
    }

    bool Import(TrialFormat& format, const QString& path)
    {
        report.clear();
        return format.Import(path, [this](ProgressKind kind, const QString& text, int value) {
            if (kind == ProgressKind::Percent)
                percents.push_back(value);
            else if (kind <= ProgressKind::Plain)
                report << text;
        });
    }

    static QString Entries() { return RowsText("SELECT kod, uwagi FROM wpisy ORDER BY kod"); }
    static QString Log()
    {
        return RowsText("SELECT status_importu, blad_opis FROM ps_importy_log ORDER BY id_importu");
    }

    QTemporaryDir folder;
    QStringList report;
    std::vector<int> percents;
};

TEST_F(Importer, AMessageIsReadAsWholeUnitsCountedAndLogged)
{
    TrialFormat format;
    const QString path =
        File(TrialFormat::Message(1, R"(<problem waga="I" kod="1" opis="Na początek"/>)" + kFourUnits));
    EXPECT_TRUE(Import(format, path));
    EXPECT_EQ(Entries(), "a|0; b|1; c|0; d|0");
    EXPECT_EQ(percents.back(), 100);
    EXPECT_THAT(report, testing::Contains(QString("Rozpoczęcie importu #1.")));
    EXPECT_THAT(report, testing::Contains(QString("Liczba bezbłędnie wczytanych wpisów: 3, błędnych: 1")));
    EXPECT_EQ(
        RowsText("SELECT status_importu, komunikat_typ, oddzial_nfz, kod_swiadcz, nr_generacji FROM ps_importy_log"),
        "O|PROBA|07|070001|1");
    // The leading problem waits for its import's row; the report is kept beside the row.
    EXPECT_EQ(RowsText("SELECT r_obiektu, id_obiektu, waga, kod, opis FROM ps_imp_tekst"), "I|1|I|1|Na początek");
    EXPECT_THAT(RowsText("SELECT opis FROM ps_importy_log_szcz WHERE id_importu = 1"),
                HasText("[Informacja] Liczba bezbłędnie wczytanych wpisów: 3, błędnych: 1"));

    EXPECT_FALSE(Import(format, path));
    EXPECT_EQ(report, QStringList{"Dany import był już wczytywany."});
    EXPECT_EQ(Log(), "O|");
}

TEST_F(Importer, ADescriptionAddsColumnsToTheLogRowAndWorkAfterTheImport)
{
    QStringList after;
    const auto describe = [&](MessageDescription& description) {
        description.logColumns = {{"kod_umowy", [](const MessageHeader& header) { return "U-" + header.generationNo; }},
                                  {"czas_generacji", [](const MessageHeader&) { return "2011-06-01 12:00"; }}};
        description.afterImport = [&](const MessageHeader& header, const QString&, const Progress&) {
            after << header.type + "/" + header.providerId;
        };
    };
    for (const QString branch : {"07", "08"}) {
        TrialFormat format;
        format.describe = describe;
        Import(format, File(TrialFormat::Message(branch == u"07" ? 5 : 6, kFourUnits, branch)));
    }
    EXPECT_EQ(RowsText("SELECT kod_umowy, czas_generacji, status_importu FROM ps_importy_log ORDER BY 1"),
              "U-5|2011-06-01 12:00:00|O; U-6|2011-06-01 12:00:00|B");
    // A message whose header was refused is not handed on.
    EXPECT_EQ(after, QStringList{"PROBA/070001"});
}

/// Each failure, in a format that applies its message whole and in one that keeps its units apart: what the
/// database keeps, the log row, and the file, which stays; then a good run imports the file whole.
TEST_F(Importer, EachFailureLeavesWholeUnitsAndALogRowThatSaysWhy)
{
    enum class Failure { BadUnit, Cancel, ForeignBranch, Truncated, Declined };
    struct Case {
        Failure failure;
        UnitTransaction transaction;
        QString kept;
        QString text;
    };
    const auto whole = UnitTransaction::WholeMessage, apart = UnitTransaction::UnitByUnit,
               bySet = UnitTransaction::BatchBySet;
    const QString branch = "Niewłaściwy kod oddziału NFZ.", cancelled = "Import przerwany przez użytkownika.",
                  declined = "Import pliku pominięty na życzenie użytkownika.",
                  truncated = "Niewłaściwy format pliku. Plik jest niekompletny lub uszkodzony.";
    const Case cases[] = {
        {Failure::BadUnit, whole, "", "Niepoprawny wpis c."},
        {Failure::BadUnit, apart, "a|0; b|1", "Niepoprawny wpis c."},
        {Failure::Cancel, whole, "", cancelled},
        {Failure::Cancel, apart, "a|0; b|1; c|0", cancelled},
        {Failure::BadUnit, bySet, "a|0; b|1", "Niepoprawny wpis c."},
        {Failure::Cancel, bySet, "a|0; b|1; c|0", cancelled},
        {Failure::Truncated, bySet, "", truncated},
        {Failure::ForeignBranch, whole, "", branch},
        {Failure::ForeignBranch, apart, "", branch},
        {Failure::Truncated, whole, "", truncated},
        {Failure::Truncated, apart, "", truncated},
        {Failure::Declined, whole, "", declined},
        {Failure::Declined, apart, "", declined},
    };
    int generation = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << int(test.failure) << " " << int(test.transaction));
        db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log");
        // Three units a batch: a unit that fails in the middle of one has units before it to apply again.
        TrialFormat format(test.transaction, 3);
        QByteArray message = TrialFormat::Message(++generation, kFourUnits);
        if (test.failure == Failure::BadUnit)
            message.replace(R"(kod="c")", R"(kod="c" blad="1")");
        if (test.failure == Failure::ForeignBranch)
            message = TrialFormat::Message(generation, kFourUnits, "08");
        if (test.failure == Failure::Truncated)
            message.truncate(message.indexOf("<wpis kod=\"d\"") + 8);
        format.declined = test.failure == Failure::Declined;
        format.afterUnit = [&](const ImportUnit& unit) {
            if (test.failure == Failure::Cancel && unit.Head().Text("kod") == u"c")
                format.Rollback();
        };
        const QString path = File(message);

        EXPECT_FALSE(Import(format, path));
        EXPECT_EQ(Entries(), test.kept);
        EXPECT_THAT(RowsText("SELECT status_importu FROM ps_importy_log"), "B");
        EXPECT_THAT(RowsText("SELECT blad_opis FROM ps_importy_log"), HasText(test.text));
        // The log window marks a row with a code as failed in reading; a refused header has none.
        EXPECT_EQ(RowsText("SELECT blad_kod IS NULL FROM ps_importy_log"),
                  test.failure == Failure::ForeignBranch ? "1" : "0");
        EXPECT_THAT(report.join('\n'), HasText(test.text));
        EXPECT_TRUE(QFile::exists(path));

        TrialFormat again(test.transaction, 3);
        EXPECT_TRUE(Import(again, File(TrialFormat::Message(generation, kFourUnits))));
        EXPECT_EQ(Entries(), "a|0; b|1; c|0; d|0");
        EXPECT_EQ(RowsText("SELECT status_importu FROM ps_importy_log ORDER BY id_importu"), "B; O");
    }
}

/// The connection is lost before each statement of an import in turn: the run leaves its log row whatever the
/// statement, the row says what the database holds, and the message is then imported whole. Lost before a
/// transaction's BEGIN, nothing of that transaction has reached the server: the run goes on over a new session.
TEST_F(Importer, ALostConnectionAtAnyStatementLeavesALogRowThatSaysWhatHappened)
{
    for (const UnitTransaction transaction :
         {UnitTransaction::WholeMessage, UnitTransaction::UnitByUnit, UnitTransaction::BatchBySet}) {
        const QString path = File(TrialFormat::Message(1, kFourUnits));
        const int statements = StatementsOfAWholeRun(transaction, path);
        for (int statement = 1; statement <= statements; ++statement) {
            db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log");
            TrialFormat format(transaction, 2);
            bool imported = false;
            QString cutAt;
            {
                const CutBeforeStatement cut([&, left = statement](const db::Statement& sent) mutable {
                    cutAt = sent.text.simplified().left(60);
                    return --left <= 0;
                });
                imported = Import(format, path);
                ASSERT_TRUE(cut.HasCut());
            }
            SCOPED_TRACE(testing::Message() << "statement " << statement << " of " << statements << " "
                                            << int(transaction) << ": " << cutAt.toStdString());
            const QString log = RowsText("SELECT status_importu FROM ps_importy_log");
            const QString entries = Entries();
            EXPECT_NE(log, "T");
            if (cutAt.startsWith("BEGIN")) {
                EXPECT_TRUE(imported) << report.join('\n').toStdString();
            }
            if (imported) {
                EXPECT_EQ(log, "O");
                EXPECT_EQ(entries, "a|0; b|1; c|0; d|0");
            } else {
                EXPECT_EQ(log, "B");
                if (transaction == UnitTransaction::WholeMessage)
                    EXPECT_EQ(entries, "");
                else
                    EXPECT_THAT((QStringList{"", "a|0; b|1"}), testing::Contains(entries));
                TrialFormat again(transaction, 2);
                EXPECT_TRUE(Import(again, path)) << report.join('\n').toStdString();
            }
            EXPECT_EQ(Entries(), "a|0; b|1; c|0; d|0");
        }
    }
}

/// The server does what a statement asks and its answer is lost on the way, with the connection, at each statement of
/// a run in turn: the run keeps one log row, which ends as the run did. Where the answer to the commit of the units
/// is lost they are stored, but the run cannot know it and ends "B", as it tells the user.
TEST_F(Importer, AnAnswerLostOnItsWayLeavesTheRunOneLogRow)
{
    const auto one = [this](const TrialFormat& format, bool imported) {
        EXPECT_EQ(RowsText("SELECT id_importu, status_importu FROM ps_importy_log"),
                  QString("%1|%2").arg(format.GetImportLogId()).arg(imported ? "O" : "B"));
        EXPECT_EQ(RowsText("SELECT count(*) FROM ps_importy_log_szcz s JOIN ps_importy_log USING (id_importu)"), "1");
    };
    for (const UnitTransaction transaction :
         {UnitTransaction::WholeMessage, UnitTransaction::UnitByUnit, UnitTransaction::BatchBySet}) {
        const QString path = File(TrialFormat::Message(1, kFourUnits));
        const int statements = StatementsOfAWholeRun(transaction, path);
        for (int statement = 1; statement <= statements; ++statement) {
            db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log");
            TrialFormat format(transaction, 2);
            bool imported = false;
            QString lostAt;
            {
                const LoseReply lost([&, left = statement](const db::Statement& sent) mutable {
                    lostAt = sent.text.simplified().left(60);
                    return --left <= 0;
                });
                imported = Import(format, path);
                ASSERT_TRUE(lost.HasLost());
            }
            SCOPED_TRACE(testing::Message() << "statement " << statement << " of " << statements << " "
                                            << int(transaction) << ": " << lostAt.toStdString());
            one(format, imported);
            if (imported)
                EXPECT_EQ(Entries(), "a|0; b|1; c|0; d|0");
            else
                EXPECT_THAT(report.join('\n'),
                            testing::AnyOf(HasText("nie została potwierdzona"), HasText("nie zostały zapisane")));
        }
    }

    // The row is stored and its answer lost; the header is then refused, in that row.
    db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log");
    TrialFormat foreign;
    {
        const LoseReply lost([inserted = false](const db::Statement& sent) mutable {
            if (inserted && sent.text == u"COMMIT")
                return true;
            inserted = inserted || sent.text.contains("INSERT INTO ps_importy_log (");
            return false;
        });
        EXPECT_FALSE(Import(foreign, File(TrialFormat::Message(2, kFourUnits, "08"))));
        ASSERT_TRUE(lost.HasLost());
    }
    one(foreign, false);
    EXPECT_EQ(Log(), "B|Niewłaściwy kod oddziału NFZ.");
}

/// Two desks import at once: one message from both is read by one of them, the other waiting for its run and then
/// refused as already read; different messages from both each get a row of their own.
TEST_F(Importer, TwoDesksNeverReadOneMessageTwiceNorShareALogRow)
{
    const QString one = File(TrialFormat::Message(1, kFourUnits), "jeden.xml");
    std::vector<QString> own;
    for (int station = 0; station < 2; ++station)
        for (int file = 0; file < 5; ++file)
            own.push_back(File(TrialFormat::Message(10 + station * 5 + file, kFourUnits),
                               QString("stanowisko%1_%2.xml").arg(station).arg(file)));
    TestDatabase::Current().AtManyStations(2, [&](int station) {
        TrialFormat format;
        // The first run is long enough for the second desk to arrive while it goes on.
        format.afterUnit = [](const ImportUnit&) { QThread::msleep(100); };
        const bool imported = Import(format, one);
        if (!imported && report != QStringList{"Dany import był już wczytywany."})
            throw Error(report.join('\n'));
        for (int file = 0; file < 5; ++file) {
            TrialFormat other;
            if (!Import(other, own[static_cast<size_t>(station * 5 + file)]))
                throw Error(report.join('\n'));
        }
    });
    EXPECT_EQ(RowsText("SELECT count(*), count(DISTINCT id_importu), string_agg(DISTINCT status_importu, ',') "
                       "FROM ps_importy_log"),
              "11|11|O");
    EXPECT_EQ(RowsText("SELECT nr_generacji FROM ps_importy_log WHERE nr_generacji = 1"), "1");
}

/// The server ends the desk's session between two of a run's transactions: before its log row, before its second
/// batch, before the whole message's transaction (the format's question being open), or before its outcome. The run
/// takes its message's lock again on the new session and goes on; where another desk is reading the message
/// meanwhile, has read it, or has begun to read it at all (whatever its run then came to), the run stops before
/// anything more of it is written, and its row says why. A run of the message before this one took its lock (the
/// failed one of yesterday) does not stop it.
TEST_F(Importer, AfterALostConnectionARunHoldsItsMessageAgainOrStops)
{
    enum class Meanwhile { Nothing, AnotherDeskReads, AnotherDeskHasRead, AnotherDeskFailed, AnotherDeskWentSilent };
    enum class At { LogRow, SecondBatch, Units, Outcome };
    struct Case {
        Meanwhile meanwhile;
        UnitTransaction transaction;
        At at;
        /// The units that this run applied, what the table holds, and the rows of the log, this run's first; of
        /// another desk's failed row only the start of its line.
        QString applied, kept, log;
        /// The message was read and failed yesterday.
        bool failedBefore = false;
    };
    const auto whole = UnitTransaction::WholeMessage, apart = UnitTransaction::UnitByUnit,
               bySet = UnitTransaction::BatchBySet;
    const QString reading = "Utracono połączenie z serwerem bazy danych, a ten komunikat wczytuje teraz inne "
                            "stanowisko. Import został przerwany.",
                  read = "Utracono połączenie z serwerem bazy danych, a w tym czasie ten komunikat został wczytany "
                         "na innym stanowisku. Import został przerwany.",
                  begun = "Utracono połączenie z serwerem bazy danych, a w tym czasie rozpoczęto inny import tego "
                          "komunikatu. Import został przerwany.",
                  lost = "Utracono połączenie z serwerem bazy danych";
    const QString all = "a|0; b|1; c|0; d|0";
    const Case cases[] = {
        {Meanwhile::Nothing, apart, At::SecondBatch, "a b c d", all, "O|"},
        {Meanwhile::Nothing, bySet, At::SecondBatch, "a b c d", all, "O|"},
        {Meanwhile::Nothing, whole, At::Units, "a b c d", all, "O|"},
        {Meanwhile::Nothing, apart, At::Outcome, "a b c d", all, "O|"},
        {Meanwhile::Nothing, apart, At::LogRow, "a b c d", all, "B|wczoraj; O|", true},
        {Meanwhile::Nothing, apart, At::SecondBatch, "a b c d", all, "B|wczoraj; O|", true},
        {Meanwhile::AnotherDeskReads, apart, At::SecondBatch, "a b", "a|0; b|1", "B|" + reading},
        {Meanwhile::AnotherDeskReads, bySet, At::SecondBatch, "a b", "a|0; b|1", "B|" + reading},
        {Meanwhile::AnotherDeskReads, whole, At::Units, "", "", "B|" + reading},
        // Its units are in, but the message is the other desk's to read and record.
        {Meanwhile::AnotherDeskReads, apart, At::Outcome, "a b c d", all, "B|" + reading},
        {Meanwhile::AnotherDeskHasRead, apart, At::SecondBatch, "a b", all, "B|" + read + "; O|"},
        // The other desk began while this one held nothing, and failed or fell silent: its units stand beside
        // those of this run, which must not go on as if it alone had read the message.
        {Meanwhile::AnotherDeskFailed, apart, At::SecondBatch, "a b", "a|0; b|1", "B|" + begun + "; B|" + lost},
        {Meanwhile::AnotherDeskFailed, bySet, At::SecondBatch, "a b", "a|0; b|1", "B|" + begun + "; B|" + lost},
        {Meanwhile::AnotherDeskFailed, whole, At::Units, "", "", "B|" + begun + "; B|" + lost},
        {Meanwhile::AnotherDeskWentSilent, apart, At::SecondBatch, "a b", "a|0; b|1", "B|" + begun + "; T|"},
        {Meanwhile::AnotherDeskWentSilent, bySet, At::SecondBatch, "a b", "a|0; b|1", "B|" + begun + "; T|"},
        {Meanwhile::AnotherDeskWentSilent, whole, At::Units, "", "", "B|" + begun + "; T|"},
        {Meanwhile::AnotherDeskWentSilent, apart, At::SecondBatch, "a b", "a|0; b|1", "B|wczoraj; B|" + begun + "; T|",
         true},
    };
    const QString path = File(TrialFormat::Message(1, kFourUnits));
    // The message (type, version, sender, recipient, generation) as a run of it holds it off from other desks.
    const QString message = "PROBA\n1\n07\n070001\n1";
    const db::Statement lock("SELECT pg_advisory_lock(hashtext('ps_importy_log'), hashtext(:0))", message);
    const auto free = [&] {
        db::Connection desk(TestDatabase::Current().Settings());
        return desk.Run(db::Statement("SELECT pg_try_advisory_lock(hashtext('ps_importy_log'), hashtext(:0))", message))
            .Value(0, 0)
            .AsBool();
    };
    /// A desk whose machine goes down in the middle of its run: it says nothing more, its session is gone and its
    /// row stays as it was.
    struct MachineDown {};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << int(test.meanwhile) << " " << int(test.transaction) << " " << int(test.at)
                                        << (test.failedBefore ? " failed before" : ""));
        db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log");
        if (test.failedBefore) {
            TrialFormat yesterday(test.transaction, 2);
            yesterday.afterUnit = [](const ImportUnit&) { throw Error("wczoraj"); };
            ASSERT_FALSE(Import(yesterday, path));
            db::Execute("DELETE FROM wpisy");
        }
        TrialFormat format(test.transaction, 2);
        QStringList applied;
        std::optional<bool> heldAfterTheLoss;
        format.afterUnit = [&](const ImportUnit& unit) {
            applied << unit.Head().Text("kod");
            if (unit.Head().Text("kod") == u"d" && test.at != At::Outcome)
                heldAfterTheLoss = !free();
        };
        db::Connection otherDesk(TestDatabase::Current().Settings());
        bool imported = false;
        bool cut = false;
        {
            // The log row's transaction is the first; then the units', one or two of them.
            const auto atTheMoment = [&, begins = 0](const db::Statement& sent) mutable {
                const int begin = test.at == At::LogRow ? 1 : test.at == At::Units ? 2 : 3;
                if (cut || !(test.at == At::Outcome ? sent.text.contains("WITH outcome AS")
                                                    : sent.text.startsWith("BEGIN") && ++begins == begin))
                    return;
                cut = true;
                TestDatabase::Current().CutConnection();
                if (test.meanwhile == Meanwhile::AnotherDeskReads)
                    otherDesk.Run(lock);
                if (test.meanwhile == Meanwhile::AnotherDeskHasRead)
                    TestDatabase::Current().AtAnotherStation([&] {
                        TrialFormat other(test.transaction, 2);
                        ASSERT_TRUE(other.Import(path, [](ProgressKind, const QString&, int) { return false; }));
                    });
                if (test.meanwhile == Meanwhile::AnotherDeskFailed ||
                    test.meanwhile == Meanwhile::AnotherDeskWentSilent)
                    TestDatabase::Current().AtAnotherStation([&] {
                        // It has written a and b when its session ends in the middle of c and d.
                        TrialFormat other(test.transaction, 2);
                        other.afterUnit = [&](const ImportUnit& unit) {
                            if (unit.Head().Text("kod") != u"c")
                                return;
                            TestDatabase::Current().CutConnection();
                            if (test.meanwhile == Meanwhile::AnotherDeskWentSilent)
                                throw MachineDown();
                        };
                        try {
                            EXPECT_FALSE(other.Import(path, [](ProgressKind, const QString&, int) { return false; }));
                        } catch (const MachineDown&) {
                        }
                    });
                // Silent for a second (the format's question open, a long unit), the desk finds its session gone
                // before it sends the next statement.
                QThread::msleep(1100);
            };
            const Subscription trace = db::StatementTrace().Subscribe(atTheMoment);
            imported = Import(format, path);
        }
        ASSERT_TRUE(cut);
        EXPECT_EQ(imported, test.meanwhile == Meanwhile::Nothing) << report.join('\n').toStdString();
        EXPECT_EQ(applied.join(' '), test.applied);
        EXPECT_EQ(RowsText("SELECT status_importu, CASE WHEN blad_opis LIKE :0 || '.%' THEN :0 ELSE blad_opis END "
                           "FROM ps_importy_log ORDER BY id_importu",
                           lost),
                  test.log);
        EXPECT_EQ(Entries(), test.kept);
        if (test.meanwhile != Meanwhile::Nothing) {
            // The line of this run's row, and no other.
            const QString line =
                test.log.section("; ", test.failedBefore ? 1 : 0, test.failedBefore ? 1 : 0).section('|', 1);
            EXPECT_THAT(report, testing::Contains(line));
            EXPECT_THAT(report, testing::Not(testing::Contains(HasText("Nie można zapisać logu importu"))));
        } else if (test.at != At::Outcome) {
            EXPECT_EQ(heldAfterTheLoss, true) << "the message was free to another desk after the connection came back";
        }
        otherDesk.Run(db::Statement("SELECT pg_advisory_unlock_all()"));
        EXPECT_TRUE(free()) << "the run left its message locked";
    }
}

/// The reply to the commit of the run's log row is lost, and another desk, which was waiting for the message, takes it
/// before this desk is back: the row is there and ends "B" with the line of a message taken over, which is all that the
/// desk is told; the other desk reads the message.
TEST_F(Importer, ALogRowWhoseCommitIsLostWhileAnotherDeskTakesTheMessageEndsWithTheTakenOverLine)
{
    const QString path = File(TrialFormat::Message(1, kFourUnits));
    const QString message = "PROBA\n1\n07\n070001\n1";
    const QString takenOver = "Utracono połączenie z serwerem bazy danych, a ten komunikat wczytuje teraz inne "
                              "stanowisko. Import został przerwany.";
    const auto waiting = [](db::Connection& desk) {
        return desk
            .Run(db::Statement("SELECT EXISTS (SELECT FROM pg_locks WHERE locktype = 'advisory' AND NOT granted)"))
            .Value(0, 0)
            .AsBool();
    };
    // Whether the desk can ask what became of the COMMIT or not, it learns the row's number by the row's key.
    for (const LoseReply::After after : {LoseReply::After::Reconnects, LoseReply::After::RefusesOnce}) {
        SCOPED_TRACE(int(after));
        db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log");
        // The other desk, a process of its own: once this desk holds the message, it waits for it, tells when it has
        // it, and keeps it until told to go.
        int told[2], go[2];
        ASSERT_EQ(pipe(told), 0);
        ASSERT_EQ(pipe(go), 0);
        std::fflush(nullptr);
        const pid_t otherDesk = fork();
        ASSERT_GE(otherDesk, 0);
        if (otherDesk == 0) {
            close(told[0]);
            close(go[1]);
            db::Connection desk(TestDatabase::Current().Settings());
            const db::Statement tryLock("SELECT pg_try_advisory_lock(hashtext('ps_importy_log'), hashtext(:0))",
                                        message);
            while (desk.Run(tryLock).Value(0, 0).AsBool()) {
                desk.Run(db::Statement("SELECT pg_advisory_unlock_all()"));
                QThread::msleep(5);
            }
            desk.Run(db::Statement("SELECT pg_advisory_lock(hashtext('ps_importy_log'), hashtext(:0))", message));
            char byte = 'x';
            const bool done = write(told[1], &byte, 1) == 1 && read(go[0], &byte, 1) >= 0;
            _exit(done ? 0 : 1);
        }
        close(told[1]);
        close(go[0]);

        db::Connection watcher(TestDatabase::Current().Settings());
        TrialFormat format(UnitTransaction::UnitByUnit, 2);
        bool imported = true;
        {
            const LoseReply lost(
                [&, inserted = false](const db::Statement& sent) mutable {
                    if (inserted && sent.text == u"COMMIT") {
                        for (int wait = 0; wait < 1000 && !waiting(watcher); ++wait)
                            QThread::msleep(5);
                        return true;
                    }
                    inserted = inserted || sent.text.contains("INSERT INTO ps_importy_log (");
                    return false;
                },
                after);
            imported = Import(format, path);
            EXPECT_TRUE(lost.HasLost());
        }
        char byte = 0;
        EXPECT_EQ(read(told[0], &byte, 1), 1) << "the other desk never got the message";
        close(go[1]);
        close(told[0]);
        int status = -1;
        waitpid(otherDesk, &status, 0);
        EXPECT_EQ(status, 0);

        EXPECT_FALSE(imported);
        EXPECT_EQ(report, QStringList{takenOver});
        EXPECT_EQ(Log(), "B|" + takenOver);
        EXPECT_EQ(Entries(), "");
        TrialFormat again(UnitTransaction::UnitByUnit, 2);
        EXPECT_TRUE(Import(again, path)) << report.join('\n').toStdString();
        EXPECT_EQ(Log(), "B|" + takenOver + "; O|");
    }
}

/// A desk notices a lost link before the server does: the server still has the desk's earlier session, with the
/// message's lock, when the desk opens a new one, here after the answer to the first batch's COMMIT or to the second
/// batch's BEGIN. That session is the desk's own, not another desk's: the run takes its message again on the new
/// session and reads it to its end.
TEST_F(Importer, ARunTakesItsMessageAgainFromItsOwnEarlierSessionThatTheServerStillHolds)
{
    const QString path = File(TrialFormat::Message(1, kFourUnits));
    db::Connection watcher(TestDatabase::Current().Settings());
    const auto holders = [&] {
        return watcher
            .Run(db::Statement("SELECT string_agg(CAST(pid AS text), ' ') FROM pg_locks "
                               "WHERE locktype = 'advisory' AND granted"))
            .Value(0, 0)
            .AsString();
    };
    for (const QString lost : {"COMMIT", "BEGIN"}) {
        SCOPED_TRACE(lost.toStdString());
        db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log");
        TrialFormat format(UnitTransaction::UnitByUnit, 2);
        QString heldAtTheEnd;
        int earlier = 0;
        bool imported = false;
        {
            // The log row's transaction is the first, then the batches'.
            const LoseReply link(
                [&, commits = 0, begins = 0](const db::Statement& sent) mutable {
                    const bool chosen = lost == u"COMMIT" ? sent.text == u"COMMIT" && ++commits == 2
                                                          : sent.text.startsWith("BEGIN") && ++begins == 3;
                    if (chosen)
                        earlier = db::DefaultConnection().SessionId();
                    return chosen;
                },
                LoseReply::After::LeavesServerSession);
            format.afterUnit = [&](const ImportUnit& unit) {
                if (unit.Head().Text("kod") == u"d")
                    heldAtTheEnd = holders() + " / " + QString::number(db::DefaultConnection().SessionId());
            };
            imported = Import(format, path);
            EXPECT_TRUE(link.HasLost());
        }
        EXPECT_TRUE(imported) << report.join('\n').toStdString();
        EXPECT_EQ(Log(), "O|");
        EXPECT_EQ(Entries(), "a|0; b|1; c|0; d|0");
        ASSERT_NE(earlier, 0);
        EXPECT_THAT(heldAtTheEnd.toStdString(), testing::Not(testing::HasSubstr(std::to_string(earlier))));
        EXPECT_EQ(heldAtTheEnd.section(" / ", 0, 0), heldAtTheEnd.section(" / ", 1, 1))
            << "the lock was not the new session's: " << heldAtTheEnd.toStdString();
        EXPECT_EQ(holders(), "") << "the run left its message locked";
    }
}

/// Each of the payer's weights gives its kind of line, and one that the engine does not know is still reported, with
/// the weight as the payer gave it.
TEST_F(Importer, AProblemOfEveryWeightIsReported)
{
    const std::tuple<QString, ProgressKind, QString> cases[] = {
        {"B", ProgressKind::Error, "K1\tBłędny"},
        {"O", ProgressKind::Warning, "K1\tBłędny"},
        {"I", ProgressKind::Information, "K1\tBłędny"},
        {"X", ProgressKind::Warning, "(waga X) K1\tBłędny"},
        {"", ProgressKind::Warning, "(bez wagi) K1\tBłędny"},
    };
    int generation = 0;
    for (const auto& [weight, kind, line] : cases) {
        SCOPED_TRACE(weight.toStdString());
        TrialFormat format;
        std::vector<std::pair<ProgressKind, QString>> lines;
        ASSERT_TRUE(format.Import(
            File(TrialFormat::Message(
                ++generation,
                QString(R"(<wpis kod="a"><uwaga waga="%1" kod="K1" opis="Błędny"/></wpis>)").arg(weight))),
            [&](ProgressKind reported, const QString& text, int) {
                lines.emplace_back(reported, text);
                return false;
            }));
        EXPECT_THAT(lines, testing::Contains(std::pair(kind, line)));
    }
}

TEST_F(Importer, TenThousandUnitsTakeAStatementFor100AtMost)
{
    const QString path = QDir(folder.path()).filePath("duzy.xml");
    TrialFormat::WriteUnits(path, 1, 10'000);
    for (const UnitTransaction transaction :
         {UnitTransaction::WholeMessage, UnitTransaction::UnitByUnit, UnitTransaction::BatchBySet}) {
        db::Execute("DELETE FROM wpisy; DELETE FROM ps_importy_log");
        TrialFormat format(transaction);
        const StatementCounter counter;
        ASSERT_TRUE(Import(format, path));
        EXPECT_LE(counter.Count(), 100) << counter.Listing().left(2000).toStdString();
        EXPECT_EQ(RowsText("SELECT count(*), sum(uwagi) FROM wpisy"), "10000|10000");
        EXPECT_THAT(report, testing::Contains(QString("Liczba bezbłędnie wczytanych wpisów: 0, błędnych: 10000")));
    }
}

TEST_F(Importer, TheHeaderIsCheckedBeforeAnyRowChanges)
{
    const std::tuple<QString, bool, QString> cases[] = {
        {R"(typ="X" wersja="1" id-odb="070001" id-nad="7" id-inst-odb="INST1")", true, "Rozpoczęcie importu #1."},
        {R"(typ="X" wersja="1" id-odb="0" id-nad="07")", false, "Niewłaściwy kod odbiorcy komunikatu."},
        {R"(typ="X" wersja="1" id-odb="070001" id-nad="07" id-inst-odb="INST9")", false,
         "Niewłaściwy kod systemu odbiorcy komunikatu."},
    };
    int generation = 0;
    for (const auto& [header, imported, line] : cases) {
        TrialFormat format;
        const QString path =
            File(QString(R"(<komunikat %1 nr-gen="%2"><swiadczeniodawca/><wpis kod="w%2"/></komunikat>)")
                     .arg(header)
                     .arg(++generation)
                     .toUtf8());
        EXPECT_EQ(Import(format, path), imported) << header;
        EXPECT_THAT(report, testing::Contains(line)) << header;
    }
    EXPECT_EQ(Entries(), "w1|0");
    EXPECT_EQ(Log(), "O|; B|Niewłaściwy kod odbiorcy komunikatu.; B|Niewłaściwy kod systemu odbiorcy komunikatu.");
}

TEST_F(Importer, TextNotValidInItsDeclaredEncodingIsRefusedInPolish)
{
    const QByteArray utf8 = "<wpis kod=\"ł\" tresc=\"zażółć\"/>";
    QByteArray cp1250 = "<wpis kod=\"\xb3\" tresc=\"za\xbf\xf3\xb3\xe6\"/>";
    const auto declared = [](const char* encoding, const QByteArray& body) {
        QByteArray message = TrialFormat::Message(1, "@");
        message.replace("encoding=\"UTF-8\"", QByteArray("encoding=\"") + encoding + "\"");
        return message.replace("@", body);
    };
    // Text that is not UTF-8 is met before the root is delivered: nothing of the header can be read then.
    const std::tuple<QByteArray, QString, QString> cases[] = {
        {declared("windows-1250", utf8), "Plik deklaruje kodowanie windows-1250, a zawiera tekst w kodowaniu UTF-8.",
         "PROBA|B"},
        {declared("UTF-8", cp1250), "Błąd w linii 4", "|B"},
    };
    for (const auto& [bytes, beneath, log] : cases) {
        TrialFormat format;
        db::Execute("DELETE FROM ps_importy_log");
        EXPECT_FALSE(Import(format, File(bytes)));
        EXPECT_THAT(report.join('\n'),
                    HasText("Niewłaściwy format pliku. Tekst pliku nie jest zgodny z kodowaniem zadeklarowanym w "
                            "pliku.\r\n" +
                            beneath));
        EXPECT_EQ(RowsText("SELECT komunikat_typ, status_importu FROM ps_importy_log"), log);
    }
    EXPECT_EQ(Entries(), "");

    TrialFormat format;
    EXPECT_TRUE(Import(format, File(declared("windows-1250", cp1250))));
    EXPECT_EQ(RowsText("SELECT kod, tresc FROM wpisy"), "ł|zażółć");
}

/// What a format that hands the whole message to its own reader is given: the text without its declaration.
TEST_F(Importer, AWholeMessageIsDecodedAsItsDeclarationSays)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1250\"?><a b=\"za\xbf\xf3\xb3\xe6\"/>", "<a b=\"zażółć\"/>"},
        {"<?xml version='1.0' encoding='ISO-8859-2'?>\n<a b=\"\xb3\"/>", "\n<a b=\"ł\"/>"},
        {"<?xml version=\"1.0\"?><a b=\"\xc5\x82\"/>", "<a b=\"ł\"/>"},
        {"<a b=\"\xc5\x82\"/>", "<a b=\"ł\"/>"},
        // A text that its encoding cannot hold, or an encoding that is not known, gives nothing to misread.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"\xb3\"/>", ""},
        {"<?xml version=\"1.0\" encoding=\"x-unknown\"?><a/>", ""},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(DecodedMessageText(File(bytes)), text) << bytes.constData();
    EXPECT_EQ(DecodedMessageText(QDir(folder.path()).filePath("none.xml")), "");
}

TEST_F(Importer, ARecordRefusesAMissingRequiredAttributeWithItsLine)
{
    TrialFormat format;
    EXPECT_FALSE(Import(
        format, File(TrialFormat::Message(1, "<wpis kod=\"a\"/>\n<wpis tresc=\"bez kodu\"/><wpis kod=\"z\"/>"))));
    EXPECT_THAT(report, testing::Contains(QString("Brak wymaganego atrybutu kod elementu wpis (linia 5).")));
    EXPECT_EQ(RowsText("SELECT status_importu, blad_nr_linii FROM ps_importy_log"), "B|5");
    EXPECT_EQ(Entries(), "");
}

} // namespace
