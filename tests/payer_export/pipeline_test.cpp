/*
 * Tests an export from the checked file name to the mailed package, with a scripted exporter, a
 * local mail server, temporary folders and a test database. The Pipeline fixture puts a list of
 * entries through an ExportRun, and the tests judge it by the returned end, the entries' states,
 * the files left behind and the lines reported; other tests call the single steps directly.
 * Encrypting and packing take the file name by reference and leave it at the file they made, so
 * .xml becomes .pgp and then .bz2 or .swx, and the mail carries the last one. The installation's
 * settings are shared by the whole test, and the last write before a run counts, so keys, outboxes
 * and second folders are set up before it.
 */
#include "core/session_events.h"
#include "payer_export/disk_events.h"
#include "payer_export/logic/pipeline/export_run.h"
#include "payer_export/logic/pipeline/export_steps.h"
#include "payer_export/pipeline_support.h"
#include "platform/files/unpacking.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/payer_installation.h"
#include "support/payer_keys.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>

#include <gmock/gmock.h>

#include <map>

#include <sys/stat.h>

using testing::HasSubstr;
using State = ExportEntry::State;
using Does = ScriptedExporter::Does;

namespace {

// Gives a test an installation of branch 01 with its own folders. The backup is off here, so a
// test that wants one builds a second ExportFolders(true), whose constructor points the settings
// and the debug file at its own folders.
class Pipeline : public DatabaseTest {
protected:
    // The branch matters to the packing: under 01 the type SWIAD ends as .bz2, under 07 as .swx.
    Pipeline() { SetPayerInstallation("01"); }

    /// Runs the entries with these options; `stopAt` asks for a stop in the mailbox import (0) or in the run of
    /// that export (1, 2 ...).
    ExportRun::End Run(std::vector<ExportEntry>& entries, ExportRunOptions options, int stopAt = -1,
                       const std::vector<ScriptedExporter*>& exporters = {})
    {
        // The comparison relies on the numeric order of ProgressKind: kinds above Plain, with
        // their text, do not reach `report`.
        ExportRun run(options, [this](ProgressKind kind, const QString& text, int) {
            if (kind <= ProgressKind::Plain)
                report << text;
        });
        // Exporters are counted from 1 here, because 0 stands for the mailbox import: stopAt 1
        // hooks exporters[0]. The hook fires inside Execute, after the file is written. With an
        // empty `exporters` a stopAt of 1 or more stops nothing.
        for (size_t entry = 0; entry < exporters.size(); ++entry)
            if (stopAt == int(entry) + 1)
                exporters[entry]->duringRun = [&run] { run.Stop(); };
        // The stop comes before Run is called, so Run must still honour a stop asked for earlier.
        if (stopAt == 0)
            run.ImportMail([&run](std::function<void()>&) { run.Stop(); });
        // Execute takes a folder in `path` and replaces it with the file's name, so an entry must
        // start with a folder. A path the test has set is kept, which lets it use other folders
        // than the fixture's.
        for (ExportEntry& entry : entries)
            if (entry.path.isEmpty())
                entry.path = folders.Export();
        return run.Run(entries);
    }

    ExportFolders folders;
    // Collects over all the runs of one test and is not cleared between them.
    QStringList report;
};

/// A run of one export and the rules for what follows it.
TEST_F(Pipeline, OneExportGoesOnOnlyWithAGoodFileAndAStopEndsNothingThatFailed)
{
    // `state` is what becomes of the entry and `end` what Run returns. The two can differ: when
    // encryption fails after a stop, the entry is Failed but the run is Stopped.
    struct Case {
        const char* name;
        Does does;
        bool encrypt;
        int stopAt;
        State state;
        ExportRun::End end;
        QStringList files;
    };
    // The file lists show how far each case got. A lone SWIAD_1.xml means that no .pgp or .bz2 was
    // made after it, and an empty list that the exporter wrote nothing or was not run.
    const Case cases[] = {
        // Without keys the encryption fails: nothing is packed or mailed, stop or no stop.
        {"encryption fails", Does::Write, true, -1, State::Failed, ExportRun::End::Failed, {"SWIAD_1.xml"}},
        {"encryption fails after a stop",
         Does::Write,
         true,
         1,
         State::Failed,
         ExportRun::End::Stopped,
         {"SWIAD_1.xml"}},
        {"the export fails", Does::Fail, true, -1, State::Failed, ExportRun::End::Failed, {}},
        {"a file left by a failed export",
         Does::WriteAndFail,
         true,
         -1,
         State::Failed,
         ExportRun::End::Failed,
         {"SWIAD_1.xml"}},
        {"nothing to send", Does::Nothing, true, -1, State::Empty, ExportRun::End::Done, {}},
        {"stopped in the mailbox import", Does::Write, true, 0, State::Stopped, ExportRun::End::Stopped, {}},
    };
    Outbox::Down(); // any attempt to mail would ask whether to try again, which no case expects
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new exporter counts its runs from 1 again, so each case that writes uses the name
        // SWIAD_1.xml. A file left from the case before would be taken for this one's.
        for (const QString& file : folders.Files())
            QFile::remove(folders.Export() + file);
        ScriptedExporter exporter(test.does);
        std::vector<ExportEntry> entries{{.exporter = &exporter, .obligatory = true}};
        const ExportRun::End end = Run(
            entries, {.encrypt = test.encrypt, .compress = true, .send = true, .backup = true, .finishAfterStop = true},
            test.stopAt, {&exporter});
        EXPECT_EQ(entries[0].state, test.state);
        EXPECT_FALSE(entries[0].kept);
        EXPECT_EQ(end, test.end);
        EXPECT_EQ(folders.Files(), test.files);
        // The options ask for a backup, but the fixture's debug file says Backup=N and wins over
        // them.
        EXPECT_EQ(folders.Backups(), QStringList());
        EXPECT_EQ(exporter.runs, test.stopAt == 0 ? 0 : 1);
    }
}

// Follows one file through all the steps and then undoes them in reverse with outside tools, so
// that the result does not depend on the program's own unpacking.
TEST_F(Pipeline, TheMailboxGetsOneBzip2ThatTheGpgCommandLineAndBunzip2TurnBackIntoTheXml)
{
    PayerKeys keys;
    keys.Install();
    Outbox outbox;
    // Overrides the "0" that ExportFolders wrote, so the reminder is due once before the sending.
    WriteSetting("SYSTEM.VPN\\MSG", 'X', "1");
    ExpectMessage("Za chwilę nastąpi wysłanie paczek eksportu. \r\nProszę włączenie klienta VPN jeśli oddział tego "
                  "wymaga.");
    ScriptedExporter exporter;
    std::vector<ExportEntry> entries{{.exporter = &exporter, .obligatory = true}};

    EXPECT_EQ(Run(entries, {.encrypt = true, .compress = true, .send = true, .validate = true}), ExportRun::End::Done);
    // The exporter notes the switch as Execute begins, so this holds only if the run passes the
    // option on before it starts the export.
    EXPECT_TRUE(exporter.validated);
    // The entry ends at the last file made. The .xml and the .pgp stay beside the .bz2.
    EXPECT_EQ(entries[0].path, folders.Export() + "SWIAD_1.bz2");
    EXPECT_EQ(folders.Files(), (QStringList{"SWIAD_1.bz2", "SWIAD_1.pgp", "SWIAD_1.xml"}));
    const auto received = outbox.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, "SWIAD_1.bz2");
    // The file was encrypted first and compressed second, so bunzip2 comes first and the
    // decryption after it.
    EXPECT_EQ(keys.Decrypt(Tool("bunzip2", {"-c"}, received[0].second)), ScriptedExporter::Xml());
    EXPECT_THAT(report.join('\n').toStdString(), HasSubstr("Wysyłanie pliku <SWIAD_1.bz2> zakończone poprawnie."));
}

TEST_F(Pipeline, AFailedSendingIsOfferedAgainWithTheReminderAndNoEndsTheRun)
{
    Outbox::Down();
    WriteSetting("SYSTEM.VPN\\MSG", 'X', "1");
    const QString reminder = "Za chwilę nastąpi wysłanie paczek eksportu.";
    const QString again = "Wysłanie pliku nie powiodło się. Czy chcesz wysłać jeszcze raz?";
    // The order is that of the dialogs: reminder, question, and after Yes both once more. The
    // reminder therefore belongs to each attempt and not to the run.
    ExpectMessage(reminder);
    ExpectMessage(again, Answer::Yes);
    ExpectMessage(reminder);
    ExpectMessage(again, Answer::No);
    ScriptedExporter exporter;
    std::vector<ExportEntry> entries{{.exporter = &exporter, .obligatory = true}};

    EXPECT_EQ(Run(entries, {.compress = true, .send = true}), ExportRun::End::Failed);
    // The export itself succeeded, so the entry stays Done, and only the end of the run tells of
    // the failed mail.
    EXPECT_EQ(entries[0].state, State::Done);
    EXPECT_FALSE(entries[0].kept);
    // Index 0 is the reminder, so index 1 is the first question.
    EXPECT_EQ(ShownMessages()[1].caption, "Błąd wysyłania pliku");
}

TEST_F(Pipeline, AStoppedSingleExportStillPacksBacksUpAndMailsWhatItWrote)
{
    // Must come after the fixture's own folders, whose settings it replaces. The entry below names
    // its export folder, because Run would otherwise fill in the fixture's.
    ExportFolders withBackup(true);
    Outbox outbox;
    ScriptedExporter exporter;
    std::vector<ExportEntry> entries{{.exporter = &exporter, .path = withBackup.Export(), .obligatory = true}};

    // With finishAfterStop the steps after the export still run, though the end is Stopped. The
    // options leave `backup` at its default, and one archive is expected all the same.
    EXPECT_EQ(Run(entries, {.compress = true, .send = true, .finishAfterStop = true}, 1, {&exporter}),
              ExportRun::End::Stopped);
    // Stop is called while the exporter runs and has to reach it as Cancel.
    EXPECT_TRUE(exporter.cancelled);
    EXPECT_EQ(entries[0].state, State::Stopped);
    EXPECT_EQ(outbox.Received().size(), 1u);
    ASSERT_EQ(withBackup.Backups().size(), 1);
    EXPECT_THAT(withBackup.Backups()[0].toStdString(), testing::EndsWith(".zip"));
}

// Two exports of one second, from two desks or a scheme and a single export: each backup is kept under a name of
// its own, the first under the second's name alone, and both exports go on to mail their files.
TEST_F(Pipeline, TwoBackupsOfOneSecondAreBothKeptAndBothExportsMailed)
{
    ExportFolders withBackup(true);
    Outbox outbox;
    // Holds the time still for both runs, so that both backups ask for the same name.
    const FixedClock clock(QDateTime(QDate(2026, 12, 31), QTime(11, 50, 7)));
    // The archive's name is the database's name with date and time: 31 December 2026, 11:50:07
    // gives _20261231_115007.
    const QString second = db::Scalar<QString>("SELECT current_database()") + "_20261231_115007";
    db::Execute("INSERT INTO ps_umowy (umowa_rok, umowa_nr) VALUES (2011, 'KOPIA-1')");
    // One exporter serves both runs, so its counter makes SWIAD_1 and then SWIAD_2. With a new one
    // the second packing would meet the first run's .bz2 and be refused.
    ScriptedExporter exporter;
    for (int run = 0; run < 2; ++run) {
        std::vector<ExportEntry> entries{{.exporter = &exporter, .path = withBackup.Export(), .obligatory = true}};
        EXPECT_EQ(Run(entries, {.compress = true, .send = true, .backup = true}), ExportRun::End::Done)
            << report.join('\n').toStdString();
    }
    EXPECT_EQ(outbox.Received().size(), 2u);
    // The list is sorted by name, and "(" comes before ".", so the later archive, with (1), stands
    // first.
    ASSERT_EQ(withBackup.Backups(), (QStringList{second + "(1).zip", second + ".zip"}));
    for (const QString& name : withBackup.Backups()) {
        const QStringList dump = ExtractZip(QDir(withBackup.Backup()).filePath(name), ScratchFolder(), 1LL << 32);
        ASSERT_EQ(dump.size(), 1) << name.toStdString();
        EXPECT_THAT(QString::fromUtf8(ReadFile(dump[0])).toStdString(), HasSubstr("KOPIA-1")) << name.toStdString();
        QFile::remove(dump[0]);
    }
}

TEST_F(Pipeline, ASchemeEndsAtAnObligatoryFailureAndAfterAStopRunsAndSendsNothingMore)
{
    // Nothing here may be mailed: an attempt would fail and bring up a question that the test does
    // not expect.
    Outbox::Down();
    {
        ScriptedExporter failing(Does::Fail), next;
        // Only the first entry is obligatory. Its failure ends the run before the second is
        // touched, which therefore stays Waiting and does not become Stopped.
        std::vector<ExportEntry> entries{{.exporter = &failing, .obligatory = true}, {.exporter = &next}};
        EXPECT_EQ(Run(entries, {.send = true}), ExportRun::End::Failed);
        EXPECT_EQ(next.runs, 0);
        EXPECT_EQ(entries[1].state, State::Waiting);
    }
    {
        ScriptedExporter stopped, next;
        std::vector<ExportEntry> entries{{.exporter = &stopped}, {.exporter = &next}};
        // Without finishAfterStop a stop also marks the entries not yet begun as Stopped. Compare
        // the single export above, which still mails its file.
        EXPECT_EQ(Run(entries, {.compress = true, .send = true}, 1, {&stopped, &next}), ExportRun::End::Stopped);
        EXPECT_EQ(next.runs, 0);
        EXPECT_EQ(entries[0].state, State::Stopped);
        EXPECT_EQ(entries[1].state, State::Stopped);
        EXPECT_FALSE(entries[0].kept);
        // The partial file is still packed, but goes nowhere.
        EXPECT_EQ(folders.Files(), (QStringList{"SWIAD_1.bz2", "SWIAD_1.xml"}));
    }
}

TEST_F(Pipeline, AFailureThatLeftAFileIsNotMailedAndTheOtherEntriesAre)
{
    PayerKeys keys;
    keys.Install();
    Outbox outbox;
    ScriptedExporter leftAFile(Does::WriteAndFail, "DEKL"), good;
    // None of the entries is obligatory, so two failures do not end the run. The second has no
    // exporter, only the text to report in its place.
    std::vector<ExportEntry> entries{
        {.exporter = &leftAFile},
        {.missing = "Eksport komunikatu ZBPOZ w wersji 2;1.2 nie jest dostępny."},
        {.exporter = &good},
    };

    EXPECT_EQ(Run(entries, {.encrypt = true, .send = true}), ExportRun::End::Done);
    EXPECT_EQ(entries[0].state, State::Failed);
    EXPECT_EQ(entries[1].state, State::Failed);
    EXPECT_EQ(entries[2].state, State::Done);
    // There is no DEKL_1.pgp: a file left by a failed export is not even encrypted. Nothing is
    // compressed here, so the mail carries the .pgp.
    EXPECT_EQ(folders.Files(), (QStringList{"DEKL_1.xml", "SWIAD_1.pgp", "SWIAD_1.xml"}));
    const auto received = outbox.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, "SWIAD_1.pgp");
    EXPECT_THAT(report.join('\n').toStdString(), HasSubstr("ZBPOZ w wersji 2;1.2 nie jest dostępny."));
}

TEST_F(Pipeline, BranchesOfTheKsFamilyAndKolZipTheFileUnderItsPackageExtension)
{
    struct Case {
        const char* branch;
        const char* type;
        const char* packed;
    };
    // Either the branch or the type is enough for the zip: 07 with SWIAD and 01 with KOL give
    // .swx, while 01 with SWIAD gives .bz2.
    for (const Case& test :
         {Case{"07", "SWIAD", "SWIAD_1.swx"}, Case{"01", "KOL", "KOL_1.swx"}, Case{"01", "SWIAD", "SWIAD_1.bz2"}}) {
        SCOPED_TRACE(test.packed);
        SetPayerInstallation(test.branch);
        ScriptedExporter exporter(Does::Write, test.type);
        // Execute turns this folder into the name of the file written, and CompressExportFile then
        // turns that into the package's.
        QString file = folders.Export();
        ASSERT_TRUE(exporter.Execute(file, [](ProgressKind, const QString&, int) {}));
        ASSERT_TRUE(CompressExportFile(file, &exporter, {}));
        EXPECT_EQ(QFileInfo(file).fileName(), test.packed);
        if (file.endsWith(".swx")) {
            const QStringList unpacked = ExtractZip(file, ScratchFolder(), 1 << 20);
            ASSERT_EQ(unpacked.size(), 1);
            EXPECT_EQ(ReadFile(unpacked[0]), ScriptedExporter::Xml());
        }
        // A name that is taken is not overwritten.
        QString again = folders.Export() + QString("%1_1.xml").arg(test.type);
        // Packing to .bz2 leaves the .xml in place, so the same source can be offered again.
        // SWIAD_1.bz2 now exists, and the second call must return false.
        if (file.endsWith(".bz2")) {
            EXPECT_FALSE(CompressExportFile(again, &exporter, {}));
        }
    }
}

// Each file that a step makes is on the disk, with its folder's entry, before the step goes on or removes what it
// was made from.
TEST_F(Pipeline, TheFilesOfTheStepsAreOnTheDiskBeforeWhatTheyWereMadeFromGoes)
{
    PayerKeys keys;
    keys.Install();
    ExportFolders withBackup(true);
    ScriptedExporter exporter(Does::Write, "REF");
    QString file = withBackup.Export();
    ASSERT_TRUE(exporter.Execute(file, [](ProgressKind, const QString&, int) {}));
    // The recorded events are compared by full path, so symbolic links in the temporary folder's
    // path are resolved first.
    const QString folder = QDir(withBackup.Export()).canonicalPath();
    const auto taken = [](const QString& within) {
        return disk_events::Taken().filter(QRegularExpression("^(sync|remove) " + QRegularExpression::escape(within)));
    };

    // Recording starts after the exporter has written its .xml, so only the two steps below are
    // seen.
    disk_events::Start();
    ASSERT_TRUE(EncryptExportFile(file, {}));
    ASSERT_TRUE(CompressExportFile(file, &exporter, {}));
    EXPECT_EQ(QFileInfo(file).fileName(), "REF_1.swx");
    // Keeps the syncs and the removal of the .pgp, and drops other removals. Each new file takes
    // two syncs, its own and its folder's, since a synced file whose folder entry is lost cannot
    // be found after a crash. The .pgp may go only after both for the .swx.
    const QStringList steps = taken(folder).filter(QRegularExpression("^sync |REF_1.pgp$"));
    EXPECT_EQ(steps, (QStringList{"sync " + folder + "/REF_1.pgp", "sync " + folder, "sync " + folder + "/REF_1.swx",
                                  "sync " + folder, "remove " + folder + "/REF_1.pgp"}));

    disk_events::Start();
    ASSERT_TRUE(BackupDatabaseForExport({}));
    const QString backups = QDir(withBackup.Backup()).canonicalPath();
    ASSERT_EQ(withBackup.Backups().size(), 1);
    const QString archive = backups + "/" + withBackup.Backups()[0];
    // The archive is made in a private working folder inside the backup folder and put on the disk there, then
    // renamed into the backup folder, whose entry goes on the disk before the working folder and its dump go.
    const QStringList backup = taken(backups).filter(QRegularExpression("^sync |\\.sql$"));
    // The part after .kopia- varies, so it is matched by a pattern. It excludes "/", so the second
    // sync can only be the working folder itself and not a file in it.
    const QString working = QRegularExpression::escape(backups) + "/\\.kopia-[^/]+";
    const QString name = QRegularExpression::escape(withBackup.Backups()[0]);
    ASSERT_EQ(backup.size(), 4) << backup.join('\n').toStdString();
    EXPECT_THAT(backup[0].toStdString(), testing::MatchesRegex(("sync " + working + "/" + name).toStdString()));
    EXPECT_THAT(backup[1].toStdString(), testing::MatchesRegex(("sync " + working).toStdString()));
    EXPECT_EQ(backup[2], "sync " + backups);
    EXPECT_THAT(backup[3].toStdString(),
                testing::MatchesRegex(("remove " + working + "/" + QString(name).replace(".zip", ".sql")).toStdString()));
    EXPECT_TRUE(QFileInfo::exists(archive));
}

TEST_F(Pipeline, TheChecksBeforeAnExportNameWhatIsMissing)
{
    ScriptedExporter exporter;
    // Another extension is changed to .xml in the caller's variable, and the check passes.
    QString file = folders.Export() + "a.txt";
    EXPECT_TRUE(PrepareExportFile(file, false, &exporter, {}));
    EXPECT_EQ(file, folders.Export() + "a.xml");

    WriteSetting("SYSTEM.NFZMail\\AdresRozl", 'X', "");
    QStringList lines;
    const auto collect = [&lines](ProgressKind, const QString& text, int) { lines << text; };
    file = folders.Export();
    // The address matters only when the file is to be mailed, which the second argument says. Its
    // key comes from the exporter's GetMailAddressKey.
    EXPECT_FALSE(PrepareExportFile(file, true, &exporter, collect));
    EXPECT_EQ(lines, (QStringList{"Nieokreślony adres (e-mail) docelowy dla komunikatu (parametr "
                                  "SYSTEM.NFZMail\\AdresRozl)",
                                  "Eksport przerwany."}));
    lines.clear();
    WriteSetting("SYSTEM.KOPIA\\FOLDER", 'X', "");
    // Without an exporter and without mailing the backup folder is still checked, even with the
    // backup switched off by the debug file. The first line reported is not compared.
    EXPECT_FALSE(PrepareExportFile(file, false, nullptr, collect));
    EXPECT_EQ(lines.mid(1), (QStringList{"Proszę zweryfikować w konfiguratorze parametry składowania kopii zapasowych.",
                                         "Eksport przerwany."}));

    // The plain name and _1 are taken, so the next free name for today ends in _2.
    WriteFile(folders.Export() + "Raport_eksportu_DEKL_" + Today().toString("yyyy-MM-dd") + ".CSV", "");
    WriteFile(folders.Export() + "Raport_eksportu_DEKL_" + Today().toString("yyyy-MM-dd") + "_1.CSV", "");
    EXPECT_THAT(BuildExportReportFileName(folders.Export(), "DEKL").toStdString(), testing::EndsWith("_2.CSV"));
}

TEST_F(Pipeline, TheBackupIsADumpOfEveryTableZippedIntoTheBackupFolder)
{
    ExportFolders withBackup(true);
    // A row that can be looked for in the dump, to show that the archive holds data and not just
    // the tables' definitions.
    db::Execute("INSERT INTO ps_umowy (umowa_rok, umowa_nr) VALUES (2011, 'KOPIA-1')");
    QStringList lines;
    EXPECT_TRUE(BackupDatabaseForExport([&lines](ProgressKind kind, const QString& text, int) {
        if (kind != ProgressKind::Percent)
            lines << text;
    }));
    EXPECT_EQ(lines, (QStringList{"Składowanie bazy danych.", "Składowanie bazy danych zakończone pomyślnie."}));
    ASSERT_EQ(withBackup.Backups().size(), 1);
    const QStringList dump =
        ExtractZip(QDir(withBackup.Backup()).filePath(withBackup.Backups()[0]), ScratchFolder(), 1LL << 32);
    ASSERT_EQ(dump.size(), 1);
    EXPECT_THAT(QString::fromUtf8(ReadFile(dump[0])).toStdString(), HasSubstr("KOPIA-1"));

    // A backup folder that does not exist is an error and is not created. The opening line is
    // reported before the check, so it appears in both outcomes.
    WriteSetting("SYSTEM.KOPIA\\FOLDER", 'X', withBackup.Backup() + "/brak");
    lines.clear();
    EXPECT_FALSE(BackupDatabaseForExport([&lines](ProgressKind kind, const QString& text, int) {
        if (kind != ProgressKind::Percent)
            lines << text;
    }));
    EXPECT_EQ(lines, (QStringList{"Składowanie bazy danych.", "Podany folder nie istnieje"}));
}

TEST_F(Pipeline, AFileThatCannotBeEncryptedSaysWhyAndStaysAsItWas)
{
    LoggingOut()(); // Keys that an earlier logon loaded are not this one's.
    QString file = folders.Export() + "a.xml";
    WriteFile(file, "<dane/>");
    QStringList lines;
    EXPECT_FALSE(EncryptExportFile(file, [&lines](ProgressKind kind, const QString& text, int) {
        // Puts the number of the kind before the text, so the lines below also fix the values of
        // ProgressKind: renumbering it breaks this test.
        lines << QString::number(int(kind)) + " " + text;
    }));
    EXPECT_EQ(lines, (QStringList{"4 Szyfrowanie pliku...", "0 Błąd szyfrowania pliku.",
                                  "0 Nie załadowano kluczy szyfrujących! Znaleziono 0 z 3 części kluczy.",
                                  "4 Szyfrowanie pliku...zakończone błędnie."}));
    // On failure the name must not move on to .pgp, as no such file was made.
    EXPECT_EQ(file, folders.Export() + "a.xml");
}

/// The mode of a file or folder, as `ls -l` would show it in octal.
int ModeOf(const QString& path)
{
    struct stat status {};
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    // A failed stat gives -1, which equals no mode expected below.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

TEST_F(Pipeline, TheBackupFolderTheDumpAndTheArchiveAreTheOwnersAloneWhateverTheUmask)
{
    ExportFolders withBackup(true);
    // Qt writes permissions in hexadecimal digits for owner, user, group and others: 0x7755 is
    // 0755 on the disk, open for others to read, so the backup has something to tighten.
    QFile::setPermissions(withBackup.Backup(), QFileDevice::Permissions(0x7755));
    // Under 022 new files would normally be 0644 and folders 0755, so the stricter modes must be
    // set by the backup itself. The umask belongs to the whole process and is put back before the
    // first assertion can leave the test.
    const mode_t umaskBefore = ::umask(022);
    // While the archive is made the dump lies in a working folder inside the backup folder.
    std::map<QString, int> midway;
    const bool done = BackupDatabaseForExport([&](ProgressKind kind, const QString&, int value) {
        // At 50 percent the dump is written and the archive not yet begun, so exactly two things
        // are found: the working folder and the .sql in it. The folder's name starts with a dot,
        // hence the Hidden filter.
        if (kind == ProgressKind::Percent && value == 50)
            for (QDirIterator each(withBackup.Backup(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                   QDirIterator::Subdirectories);
                 each.hasNext();) {
                const QString path = each.next();
                midway[path.mid(withBackup.Backup().size())] = ModeOf(path);
            }
    });
    ::umask(umaskBefore);
    ASSERT_TRUE(done);
    ASSERT_EQ(midway.size(), 2);
    for (const auto& [path, mode] : midway)
        EXPECT_EQ(mode, path.endsWith(".sql") ? 0600 : 0700) << path.toStdString();

    EXPECT_EQ(ModeOf(withBackup.Backup()), 0700);
    // Hidden entries are listed too, so a working folder left behind would make the count 2.
    const QStringList backups =
        QDir(withBackup.Backup()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(backups.size(), 1) << backups.join(' ').toStdString();
    const QString archive = QDir(withBackup.Backup()).filePath(backups[0]);
    EXPECT_EQ(ModeOf(archive), 0600);
    // Unpacked, the dump is its owner's alone too.
    QProcess python;
    // A zip entry made on Unix keeps the file's mode in the upper 16 bits of external_attr.
    // 0o100600 is a regular file (0o100000) with mode 0600.
    python.start("python3",
                 {"-c",
                  "import sys, zipfile; print(oct(zipfile.ZipFile(sys.argv[1]).infolist()[0].external_attr >> 16))",
                  archive});
    ASSERT_TRUE(python.waitForFinished());
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "0o100600");
}

} // namespace

namespace {

/// The backup runs as the user's own role, so the server's row-level security decides what it holds: the rows of a
/// protected table that the role may see are dumped, and the table does not make the dump fail.
TEST_F(DemoTest, TheBackupOfAUserHoldsTheProtectedRowsThatTheUserMaySee)
{
    ExportFolders folders(true);
    // The policy shows a row only where its own `widoczny` is true, so one of the two is visible.
    // The grant is needed besides, since a policy alone gives no right to read the table.
    TestDatabase::Current().AtAnotherStation([] {
        db::Execute(R"(
            CREATE TABLE proba_tajne (kod text, widoczny boolean);
            INSERT INTO proba_tajne VALUES ('WIDOCZNY-1', true), ('UKRYTY-1', false);
            ALTER TABLE proba_tajne ENABLE ROW LEVEL SECURITY;
            CREATE POLICY widoczne ON proba_tajne USING (widoczny);
            GRANT SELECT ON proba_tajne TO tavrel_users)");
    });
    // PostgreSQL does not apply row-level security to a table's owner by default. Run as the
    // owner, the dump would hold both rows and the test would prove nothing.
    ASSERT_NE(db::Scalar<QString>("SELECT session_user"), TestDatabase::kOwner);
    QStringList said;
    ASSERT_TRUE(BackupDatabaseForExport([&said](ProgressKind, const QString& text, int) { said << text; }))
        << said.join('\n').toStdString();
    ASSERT_EQ(folders.Backups().size(), 1);
    const QStringList dump =
        ExtractZip(QDir(folders.Backup()).filePath(folders.Backups()[0]), ScratchFolder(), 1LL << 32);
    ASSERT_EQ(dump.size(), 1);
    const std::string text = QString::fromUtf8(ReadFile(dump[0])).toStdString();
    EXPECT_THAT(text, HasSubstr("WIDOCZNY-1"));
    EXPECT_THAT(text, testing::Not(HasSubstr("UKRYTY-1")));
}

} // namespace
