/*
 * Takes the payer's answers along the whole import road, from a file or a mailbox through
 * unpacking and decryption to the export they confirm. The fixture sets up our installation, the
 * import right and export run 12, whose status is N until a receipt sets it to 0, or to 1 when it
 * carries a problem. Tests build a receipt, wrap it in an archive, cipher or mail, import it, and
 * then compare the export row, the log and the report. Outside tools and local servers make the
 * archives and serve the mail, so the input does not come from the code under test.
 */
#include "core/rights.h"
#include "data/db.h"
#include "data/settings/secret_setting.h"
#include "data/payer_encryption.h"
#include "data/settings/setting.h"
#include "payer_import/logic/declaration_answers.h"
#include "payer_import/logic/importer.h"
#include "payer_import/logic/received_files.h"
#include "settlement/logic/mail/payer_mail.h"
#include "platform/files/bzip2.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/payer_installation.h"
#include "support/expectations.h"
#include "support/local_server.h"
#include "support/payer_keys.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

/// A receipt of our export `exported` from the payer's branch `branch`.
QByteArray Receipt(const QString& branch, int exported, const QString& problem = {}, int number = 555,
                   const QString& sender = "070001")
{
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="P_ODB" wersja="1" id-odb="070001" id-nad="%1" nr-gen="%3" czas-gen="2011-05-01T10:00:00">
  <swiadczeniodawca id-swd="070001"/>
  <potw-komun typ="SWIAD" wersja="6" id-nad="%4" nr-gen="%2" czas-gen="2011-04-30T12:00:00">%5</potw-komun>
</komunikat>
)")
        .arg(branch)
        .arg(exported)
        .arg(number)
        .arg(sender, problem)
        .toUtf8();
}

/// Runs Debian's Python on a short script; `arguments` are its sys.argv[1:].
void Python(const QString& script, const QStringList& arguments)
{
    // The ASSERT macros need a function that returns void, and they leave this function alone, so
    // a caller that depends on the result has to check it for itself.
    QProcess python;
    // With -c the script is sys.argv[0], so the first argument passed here is sys.argv[1].
    python.start("/usr/bin/python3", QStringList{"-c", script} + arguments);
    ASSERT_TRUE(python.waitForFinished(120'000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

/// A zip file with these entries, written by an outside tool as the payer's would be.
void WriteZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries)
{
    // The list starts with the zip's path and grows by a name and a file for each entry, so its
    // size gives the unique file names 1, 3, 5. The entry names could not serve for that, because
    // one of them climbs out of its folder.
    QStringList arguments{path};
    QTemporaryDir contents;
    for (const auto& [name, bytes] : entries) {
        const QString file = contents.filePath(QString::number(arguments.size()));
        WriteFile(file, bytes);
        arguments << name << file;
    }
    // The slices that start at 2 and 3 with step 2 pair the names with the files again. The
    // temporary folder lives until this call has returned.
    Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name, file in zip(sys.argv[2::2], sys.argv[3::2]):
        z.write(file, name)
)",
           arguments);
}

class ImportRoad : public DatabaseTest {
protected:
    // The export must exist before a receipt can mark it, and importing a file needs the right.
    ImportRoad()
    {
        SetPayerInstallation();
        Rights().Load({{Right::ImportMessages, {"Import komunikatów", true}}});
        AddExportRun(12);
        road.OnProgress = [this](ProgressKind kind, const QString& text, int) {
            if (kind <= ProgressKind::Plain)
                report << ReportLine(kind, text);
        };
    }
    // The rights outlive the fixture object, so they are cleared for the tests that follow.
    ~ImportRoad() override { Rights().Clear(); }

    QString File(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QDir(folder.path()).filePath(name);
        WriteFile(path, bytes);
        return path;
    }

    // Status N with two empty fields, "N||", means an export that no receipt has touched.
    QString Receipts() const { return RowsText("SELECT potw_status, kod_bledu, opis_bledu FROM ps_eksporty"); }
    QString Log() const { return RowsText("SELECT id_importu, komunikat_typ, status_importu FROM ps_importy_log"); }

    /// The payer's mailbox, served by a local server while the returned object lives.
    std::unique_ptr<LocalServer> Mailbox(const std::vector<QByteArray>& messages)
    {
        // Both folders lie below the test's folder, so a listing of its files does not show them.
        const QString mailbox = QDir(folder.path()).filePath("skrzynka"), attachments = QDir(folder.path()).filePath("zal");
        QDir().mkpath(mailbox);
        QDir().mkpath(attachments);
        for (size_t message = 0; message < messages.size(); ++message)
            WriteFile(QDir(mailbox).filePath(QString("%1.eml").arg(message)), messages[message]);
        // The server has to run before the settings are written, because its port is known only
        // then. The caller must keep the returned object until the fetch is over.
        auto server = std::make_unique<LocalServer>(
            "mail_server.py", QStringList{"pop3", "--folder", mailbox, "--user", "u", "--password", "p"});
        WriteSetting("SYSTEM.NFZMail\\Serwer2", 'X', "localhost");
        WriteSetting("SYSTEM.NFZMail\\Port2", 'X', server->Port());
        WriteSetting("SYSTEM.NFZMail\\NazwaKonta", 'X', "u");
        SecretSetting{"SYSTEM.NFZMail\\Haslo"}.Save("p");
        WriteSetting("SYSTEM.NFZMail\\KatalogZal", 'X', attachments);
        return server;
    }

    QTemporaryDir folder;
    TRN_ReceivedFiles road;
    QStringList report;
};

TEST_F(ImportRoad, AReceiptInABzip2InAZipMarksTheExportOnce)
{
    const QString zip = QDir(folder.path()).filePath("odp.zip");
    // Two layers: the zip holds a bzip2 file, and that holds the XML.
    WriteZip(zip, {{"odp.bz2", CompressBzip2(Receipt("07", 12))}});

    EXPECT_TRUE(road.ImportFile(zip)) << report.join('\n').toStdString();
    EXPECT_THAT(report, testing::Contains(QString("[Informacja] Rozpoczęcie importu #1.")));
    EXPECT_EQ(Receipts(), "0||");
    EXPECT_EQ(Log(), "1|P_ODB|O");
    // The unpacked files must be gone again, leaving just the archive.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"odp.zip"});
    EXPECT_THAT(RowsText("SELECT opis FROM ps_importy_log_szcz WHERE id_importu = 1"), HasText("Rozpoczęcie importu"));

    report.clear();
    // Puts the status back to N, so that a repeated receipt taking effect would show.
    db::Execute("UPDATE ps_eksporty SET potw_status = 'N'");
    // The repeat is refused without a new log row; row 2 below belongs to the receipt from branch
    // 08.
    EXPECT_FALSE(road.ImportFile(zip));
    EXPECT_FALSE(road.ImportFile(File("odp08.xml", Receipt("08", 12, {}, 556))));
    EXPECT_THAT(report, testing::Contains(QString("[Błąd] Dany import był już wczytywany.")));
    EXPECT_THAT(report, testing::Contains(QString("[Błąd] Niewłaściwy kod oddziału NFZ.")));
    EXPECT_EQ(Log(), "1|P_ODB|O; 2|P_ODB|B");
    EXPECT_EQ(Receipts(), "N||");
}

TEST_F(ImportRoad, AProblemIsStoredCutAndReportedWhole)
{
    // Of the 300 characters the table keeps the first 250, while the report line has them all.
    const QString text(300, u'x');
    // A receipt that brings a problem is still imported successfully; the problem sets the
    // export's status to 1.
    EXPECT_TRUE(road.ImportFile(
        File("odp.xml", Receipt("07", 12, QString(R"(<problem-kom waga="B" kod="E1" opis="%1"/>)").arg(text)))));
    EXPECT_EQ(Receipts(), "1|E1|" + text.left(250));
    EXPECT_THAT(report, testing::Contains("[Błąd] E1\t" + text));
}

TEST_F(ImportRoad, AReceiptOfAnotherProvidersMessageChangesNothing)
{
    // The message is addressed to us, but the export it confirms names provider 070002 as its
    // sender, and that is what gets it refused.
    EXPECT_FALSE(road.ImportFile(File("odp.xml", Receipt("07", 12, {}, 555, "070002"))));
    EXPECT_THAT(report, testing::Contains(QString("[Błąd] Niewłaściwy kod odbiorcy komunikatu.")));
    EXPECT_EQ(Receipts(), "N||");
    EXPECT_EQ(Log(), "1|P_ODB|B");
}

TEST_F(ImportRoad, HostileFilesAreRefusedWithALineAndChangeNothing)
{
    const QString outside = QDir(folder.path()).filePath("x.xml");
    // Spaces after the root element are valid XML, so cutting the compressed data in half is what
    // breaks this file.
    QByteArray half = CompressBzip2(Receipt("07", 12) + QByteArray(20'000, ' '));
    half.truncate(half.size() / 2);
    const QString entity = R"(<?xml version="1.0"?>
<!DOCTYPE komunikat [<!ENTITY kod SYSTEM "file:///etc/hostname">]>
<komunikat typ="P_ODB" wersja="1" id-odb="&kod;" id-nad="07" nr-gen="1"><swiadczeniodawca/></komunikat>)";

    // Three folders down, so that the climbing entry would land on `outside` if it were extracted beside its archive.
    ASSERT_TRUE(QDir(folder.path()).mkpath("a/b/c"));
    const QString climbing = QDir(folder.path()).filePath("a/b/c/climbing.zip");
    WriteZip(climbing, {{"../../../x.xml", Receipt("07", 12)}});
    // A failed assertion inside Python ends just that helper, so the archive's existence is
    // checked here.
    ASSERT_TRUE(QFile::exists(climbing));
    const QString huge = QDir(folder.path()).filePath("huge.zip");
    // Writes 32 blocks of 64 MiB, which makes 2 GiB of zeros, so a tiny archive unpacks to a huge
    // file. Python needs force_zip64 because the size is not known in advance and passes the limit
    // of the plain format.
    Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    with z.open("big.xml", "w", force_zip64=True) as entry:
        block = bytes(64 * 1024 * 1024)
        for _ in range(32):
            entry.write(block)
)",
           {huge});

    const QString nested = QDir(folder.path()).filePath("nested.zip");
    // Wraps one small document in eight zip archives, one inside the other, with odp.xml in the
    // innermost and poziom7.zip in the outermost. Each layer is valid, so the depth is the reason
    // for the refusal.
    Python(R"(
import io, sys, zipfile
inner = b"<komunikat/>"
for level in range(8):
    packed = io.BytesIO()
    with zipfile.ZipFile(packed, "w") as z:
        z.writestr("poziom%d.zip" % level if level else "odp.xml", inner)
    inner = packed.getvalue()
open(sys.argv[1], "wb").write(inner)
)",
           {nested});

    // Pairs a file with a text that the joined report must contain. A \n separates two report
    // lines, whereas \r\n lies inside a single line.
    const std::tuple<QString, QString> cases[] = {
        {nested, "[Błąd] Błąd podczas rozpakowywania pliku."},
        {climbing,
         "[Błąd] Błąd podczas rozpakowywania pliku. Archiwum zawiera niedozwoloną nazwę pliku: ../../../x.xml"},
        {File("empty.xml", {}), "[Błąd] Błąd podczas importu pliku: empty.xml\n[Błąd] Nieznany format pliku"},
        {huge, "[Błąd] Błąd podczas rozpakowywania pliku. Rozpakowany plik przekracza dopuszczalny rozmiar."},
        {File("half.bz2", half), "[Błąd] Błąd podczas rozpakowywania pliku. Plik jest uszkodzony"},
        {File("entity.xml", entity.toUtf8()), "[Błąd] Błąd podczas importu pliku: entity.xml\r\nBłąd podczas odczytu "
                                              "typu komunikatu. Linia 3: Attribute references external entity"},
        {File("unknown.xml", R"(<komunikat typ="XYZ" wersja="1"/>)"),
         "[Błąd] Błąd podczas importu pliku: unknown.xml\r\nNieobsługiwany typ komunikatu: XYZ"},
    };
    for (const auto& [file, line] : cases) {
        // Cleared for each file, so that a line from an earlier case cannot satisfy a later one.
        report.clear();
        EXPECT_FALSE(road.ImportFile(file)) << file;
        EXPECT_THAT(report.join('\n'), HasText(line)) << report.join('\n');
    }
    // The path where the entry ../../../x.xml would land, counted from a/b/c.
    EXPECT_FALSE(QFile::exists(outside));
    // A climb of one or two folders would have left its file here.
    for (const char* below : {"a", "a/b"})
        EXPECT_EQ(QDir(QDir(folder.path()).filePath(below)).entryList(QDir::Files), QStringList()) << below;
    EXPECT_EQ(Receipts(), "N||");
    // Every refused file is on record, with the type that its header named where it could be read.
    EXPECT_EQ(Log(), "1||B; 2||B; 3||B; 4||B; 5||B; 6||B; 7|XYZ|B");
}

TEST_F(ImportRoad, ABrokenFileIsReportedAndOnRecordAndTheFilesAfterItAreRead)
{
    QByteArray cut = Receipt("07", 12);
    // Cuts the text 20 bytes into the potw-komun tag. The header before it is complete, so the log
    // can still name the type P_ODB.
    cut.truncate(cut.indexOf("<potw-komun") + 20);
    const QString truncated = File("cut.xml", cut), unknown = File("krotki.xml", "<a/>");
    EXPECT_FALSE(road.ImportFile(truncated));
    // A file with an unknown root element does not fail the call, although its log row gets status
    // B.
    EXPECT_TRUE(road.ImportFile(unknown));
    EXPECT_TRUE(road.ImportFile(File("odp.xml", Receipt("07", 12))));
    // The three bytes are not valid UTF-8, which the file declares, so reading stops before the
    // type is known and the log's type stays empty.
    EXPECT_FALSE(road.ImportFile(File("cp1250.xml", QByteArray(Receipt("07", 12)).replace("SWIAD", "\xa3\xf3\xbf"))));
    EXPECT_THAT(report.join('\n'), HasText("[Błąd] Niewłaściwy format pliku. Plik jest niekompletny lub uszkodzony.\r\n"
                                           "Błąd w linii 4"));
    EXPECT_THAT(report.join('\n'), HasText("Błąd podczas odczytu typu komunikatu. Niewłaściwy format pliku. Tekst pliku "
                                           "nie jest zgodny z kodowaniem zadeklarowanym w pliku.\r\nBłąd w linii"));
    EXPECT_THAT(report, testing::Contains(QString("[Błąd] Nieznany format pliku, plik nie może być wczytany.")));
    // The two comparisons come out as 1 or 0, and as empty text for the successful row, which has
    // no error to compare. The last column is the full path.
    EXPECT_EQ(RowsText("SELECT komunikat_typ, status_importu, blad_opis LIKE 'Niewłaściwy format pliku.%', "
                       "blad_opis = 'Nieznany format pliku, plik nie może być wczytany.', nazwa_pliku "
                       "FROM ps_importy_log ORDER BY id_importu"),
              QString("P_ODB|B|1|0|%1; |B|0|1|%2; P_ODB|O|||%3; |B|0|0|%4")
                  .arg(truncated, unknown, QDir(folder.path()).filePath("odp.xml"),
                       QDir(folder.path()).filePath("cp1250.xml")));
    EXPECT_EQ(Receipts(), "0||");
    EXPECT_TRUE(QFile::exists(truncated));
}

TEST_F(ImportRoad, AReceiptCutAtAnyStatementIsOnRecordAsWhatHappened)
{
    const QString file = File("odp.xml", Receipt("07", 12));
    // Returns the log and the export to their state before the import, or the next round would be
    // refused as a repeat.
    const auto forget = [] { db::Execute("DELETE FROM ps_importy_log; UPDATE ps_eksporty SET potw_status = 'N'"); };
    const int statements = WarmStatementCount(forget, [&] { ASSERT_TRUE(road.ImportFile(file)); });
    // Guards against a count so low that the loop would test next to nothing.
    ASSERT_GT(statements, 5);
    for (int statement = 1; statement <= statements; ++statement) {
        SCOPED_TRACE(statement);
        forget();
        // The inner block ends the cut before the tables are read, so the checks below run on an
        // undisturbed connection.
        bool imported = false;
        {
            const CutBeforeStatement cut(statement);
            imported = road.ImportFile(file);
        }
        const QString log = RowsText("SELECT status_importu FROM ps_importy_log");
        // Export and result must agree: a call that returns true has marked the export, and one
        // that returns false has left it at N.
        EXPECT_EQ(Receipts(), imported ? "0||" : "N||");
        // A failed import may have no log row, when the cut came before it was written. Any row
        // that does exist must say B.
        EXPECT_EQ(log, imported ? "O" : log == "" ? "" : "B");
        if (!imported) {
            // Neither an absent row nor a failed one may block the next attempt with the same
            // receipt.
            EXPECT_TRUE(road.ImportFile(file)) << report.join('\n').toStdString();
        }
        EXPECT_EQ(Receipts(), "0||");
    }
}

TEST_F(ImportRoad, TwoAnswersMailedUnderOneNameAreBothRead)
{
    AddExportRun(13);
    // The same name that both mails give their attachment, so the fetch has to store each under a
    // different one. This file must be written after Mailbox, which creates the folder.
    const QString waiting = QDir(folder.path()).filePath("zal/odp.xml");
    const auto server = Mailbox({MimeMessage("oddzial@example.com", {{"odp.xml", Receipt("07", 12)}}),
                                 MimeMessage("oddzial@example.com", {{"odp.xml", Receipt("07", 13, {}, 556)}})});
    // An answer of an earlier fetch that is still to be imported.
    WriteFile(waiting, "<czeka/>");

    EXPECT_TRUE(road.ImportFromMail()) << report.join('\n').toStdString();
    EXPECT_EQ(RowsText("SELECT nr_eksportu, potw_status FROM ps_eksporty ORDER BY 1"), "12|0; 13|0");
    // The waiting file is neither overwritten nor taken for one of the fetched answers.
    EXPECT_EQ(ReadFile(waiting), "<czeka/>");
    // The fetched messages are removed from the mailbox.
    EXPECT_EQ(QDir(QDir(folder.path()).filePath("skrzynka")).entryList(QDir::Files), QStringList());
}

TEST_F(ImportRoad, ACancelDuringTheLastElementLeavesTheExportAlone)
{
    // Replaces the fixture's callback. At 100 percent the content has been read, so this is a late
    // moment at which a cancel must still undo the work.
    road.OnProgress = [this](ProgressKind kind, const QString&, int value) {
        if (kind == ProgressKind::Percent && value == 100)
            road.Cancel();
    };
    // A cancel leaves as an Abort exception, not as a false result.
    EXPECT_THROW(road.ImportFile(File("odp.xml", Receipt("07", 12))), Abort);
    // The export's mark is undone, while the log row stays with status B.
    EXPECT_EQ(Receipts(), "N||");
    EXPECT_EQ(Log(), "1|P_ODB|B");
}

TEST_F(ImportRoad, AnEncryptedReceiptArrivesByMail)
{
    // Our branch becomes 01, so the receipt has to come from 01 as well.
    WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "01");
    const PayerKeys keys;
    // The keys are installed before the fetch, which decrypts the attachment with them.
    keys.Install();
    const auto server = Mailbox({MimeMessage(
        "oddzial@example.com",
        {{"odp.pgp", keys.Encrypt(Receipt("01", 12, R"(<problem-kom waga="O" kod="E7" opis="Brak danych"/>)"))}})});

    EXPECT_TRUE(road.ImportFromMail()) << report.join('\n').toStdString();
    EXPECT_THAT(report, testing::Contains(QString("[Informacja] Pobierano 1 wiadomość.")));
    EXPECT_THAT(report, testing::Contains(QString("[Informacja] Deszyfrowanie pliku zakończone pomyślnie")));
    // Weight O gives a warning where B gives an error, but the export's status is 1 for both.
    EXPECT_THAT(report, testing::Contains(QString("[Ostrzeżenie] E7\tBrak danych")));
    EXPECT_EQ(Receipts(), "1|E7|Brak danych");
}

TEST_F(ImportRoad, AMessageThatCouldNotBeFetchedWholeFailsTheRunAfterTheRestIsRead)
{
    // The name ".." is no usable file name, so the second attachment cannot be stored. The receipt
    // in the same message is imported even so, and the run as a whole returns false.
    const auto server = Mailbox({MimeMessage("oddzial@example.com", {{"odp.xml", Receipt("07", 12)}, {"..", "x"}})});
    EXPECT_FALSE(road.ImportFromMail());
    EXPECT_THAT(report.join('\n'), HasText("[Błąd] Błąd podczas pobierania jednej z wiadomości.\r\n"));
    EXPECT_EQ(Receipts(), "0||");
}

TEST_F(ImportRoad, GzipFilesAndAnswersNamedForRenamingAreRead)
{
    // Creates an empty file to obtain the path; Python then overwrites it with the packed receipt.
    const QString packed = File("odp.xml.gz", {});
    Python("import gzip, sys; open(sys.argv[1], 'wb').write(gzip.compress(sys.argv[2].encode()))",
           {packed, QString::fromUtf8(Receipt("07", 12))});
    EXPECT_TRUE(road.ImportFile(packed)) << report.join('\n').toStdString();
    // Number 556 keeps this receipt from being refused as a repeat of the first.
    EXPECT_TRUE(road.ImportFile(File("ODPWCZYT_x.xml", Receipt("07", 12, {}, 556))));
    // The plain answer has been renamed from ODPWCZYT_x.xml, while the packed one keeps its name.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"odp.xml.gz", "odpw_2__x.xml"}));
    EXPECT_EQ(Log(), "1|P_ODB|O; 2|P_ODB|O");
}

TEST_F(ImportRoad, AnAttachmentNamedLikeASystemFileStaysInItsFolder)
{
    // Read beforehand, so that the system's own file can be compared after the fetch.
    const QByteArray system = ReadFile("/etc/passwd");
    const auto server = Mailbox({MimeMessage("obcy@example.net", {{"/etc/passwd", "root::0:0:root:/root:/bin/sh"}})});

    EXPECT_FALSE(road.ImportFromMail());
    EXPECT_THAT(report.join('\n'), HasText("[Błąd] Błąd podczas importu pliku: passwd\r\n"));
    EXPECT_EQ(ReadFile("/etc/passwd"), system);
    // The folders are dropped from the attachment's name and the rest is stored among the
    // attachments, where it stays although its import failed.
    EXPECT_EQ(ReadFile(QDir(folder.path()).filePath("zal/passwd")), "root::0:0:root:/root:/bin/sh");
    EXPECT_EQ(Log(), "1||B");
}

TEST_F(ImportRoad, KeysAreLoadedOnlyFromThreeRowsAndThenEncryptForThePayer)
{
    const PayerKeys keys;
    const QString plain = File("plik.xml", "<dane/>"), cipher = QDir(folder.path()).filePath("plik.pgp"),
                  back = QDir(folder.path()).filePath("plik2.xml");
    TDKLib32 library;
    // Without any keys, encryption returns false.
    EXPECT_FALSE(library.EncodeFile(plain, cipher));
    keys.Install();
    // A row beyond the three installed ones makes the set unusable, and removing it is enough for
    // the same library object to work again.
    db::Execute("INSERT INTO lib_crypt_config (system, obiekt, wersja_szyfr, typ_b1, b1) VALUES ('QOLT', 'QOLT', 1, 'X', '')");
    EXPECT_FALSE(library.EncodeFile(plain, cipher));
    db::Execute("DELETE FROM lib_crypt_config WHERE typ_b1 = 'X'");
    ASSERT_TRUE(library.EncodeFile(plain, cipher));
    EXPECT_TRUE(ReadFile(cipher).startsWith("-----BEGIN PGP MESSAGE-----"));
    ASSERT_TRUE(library.DecodeFile(cipher, back));
    EXPECT_EQ(ReadFile(back), "<dane/>");
    // Decryption reports a failure by throwing, unlike encryption above. The error code is read
    // after the failed call, which sets it.
    const QString refusal = ErrorOf([&] { library.DecodeFile(plain, back); });
    EXPECT_NE(library.GetLastError(), 0);
    EXPECT_THAT(refusal, HasText("Błąd podczas deszyfrowania pliku.\nNie można odszyfrować pliku ("));
}

TEST_F(ImportRoad, ADecryptedMessageThatFailedCanBeImportedAgainAndCountsOnce)
{
    const PayerKeys keys;
    keys.Install();
    const QString file = File("odp.pgp", keys.Encrypt(Receipt("07", 12)));
    // Our branch is 08 at first, so the receipt from 07 is decrypted and then refused at the
    // branch check.
    WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "08");
    EXPECT_FALSE(road.ImportFile(file));
    WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
    EXPECT_TRUE(road.ImportFile(file));
    // The third attempt meets the success of the second and adds no log row; a failed attempt does
    // not count as a repeat.
    EXPECT_FALSE(road.ImportFile(file));
    EXPECT_EQ(Log(), "1|P_ODB|B; 2|P_ODB|O");
    EXPECT_EQ(Receipts(), "0||");
    // The decrypted text must not remain beside the cipher.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"odp.pgp"});
}

TEST_F(ImportRoad, DeclarationAnswersGoOnToTheInstallationThatHandedThemOverAndNoFurther)
{
    // Declaration 501 has both an original number, 77, and an installation with a mail address.
    // 502 has no original number, and 503 belongs to INST3, for which no address is stored, so one
    // of the three can be forwarded.
    db::Execute(R"(
        INSERT INTO pacjent (id_pac, nazwisko, imiona) VALUES (1, 'Nowak', 'Anna');
        INSERT INTO poz_deklaracja (lid_dekl, nr_inst_rum, typ_dekl, id_pac_podop, lid_dekl_org)
        VALUES (501, 'INST2', 'L', 1, 77), (502, 'INST2', 'L', 1, NULL), (503, 'INST3', 'L', 1, 88);
        INSERT INTO wart_kodowa (slownik, kod, nazwa) VALUES ('DEKLARACJE_MAILE', 'INST2', 'inst2@example.com'))");
    const QString mailbox = QDir(folder.path()).filePath("wyslane");
    QDir().mkpath(mailbox);
    LocalServer smtp("mail_server.py", {"smtp", "--folder", mailbox, "--user", "u@example.com", "--password", "p"});
    WriteSetting("SYSTEM.NFZMail\\Serwer", 'X', "localhost");
    WriteSetting("SYSTEM.NFZMail\\Port", 'X', smtp.Port());
    WriteSetting("SYSTEM.NFZMail\\NazwaKonta", 'X', "u@example.com");
    SecretSetting{"SYSTEM.NFZMail\\Haslo"}.Save("p");
    // Makes the mail object take up the settings just written.
    PayerMail().ResetSettings();
    // All on one line, as the payer may write it.
    const QString answer = File("pdek.xml",
        R"(<komunikat xmlns:nfz="urn:nfz" typ="P_DEK" wersja="5" nfz:wersja="1.5" id-nad="07"><swiadczeniodawca id-swd="070001"/>)"
        R"(<potw-poz-spraw><potw-dekl-poz id-dekl="501"><problem kod="1" opis="jej"/></potw-dekl-poz>)"
        R"(<potw-dekl-poz id-dekl="502"><problem kod="2" opis="nasz"/></potw-dekl-poz>)"
        R"(<potw-dekl-poz id-dekl="503"><problem kod="3" opis="cudzy"/></potw-dekl-poz></potw-poz-spraw></komunikat>)");

    // Called directly, without the import road, and without filtering by kind, so the empty report
    // below means that no progress of any kind was sent.
    ForwardDeclarationAnswers({.type = "P_DEK"}, answer, [this](ProgressKind kind, const QString& text, int) {
        report << ReportLine(kind, text);
    });
    EXPECT_EQ(report, QStringList());
    const QStringList sent = QDir(mailbox).entryList(QDir::Files);
    ASSERT_EQ(sent.size(), 1);
    const QString message = QString::fromLatin1(ReadFile(QDir(mailbox).filePath(sent[0])));
    EXPECT_THAT(message.toStdString(), testing::HasSubstr("To: inst2@example.com"));
    // Takes the attachment out of the mail: from its file name on to the blank line that ends the
    // part's headers, then up to the next boundary. The decoder skips the line breaks within the
    // base64 text.
    const QString copy = QString::fromUtf8(QByteArray::fromBase64(
        message.section("filename=tvOdp0.xml", 1).section("\r\n\r\n", 1).section("\r\n--", 0, 0).toLatin1()));
    EXPECT_THAT(copy.toStdString(), testing::HasSubstr(R"(typ="P_DEK_TV")"));
    // Our number 501 has been replaced by 77, the number under which the other installation knows
    // the declaration.
    EXPECT_THAT(copy.toStdString(), testing::HasSubstr(R"(<potw-dekl-poz id-dekl="77">)"));
    EXPECT_THAT(copy.toStdString(), testing::HasSubstr(R"(opis="jej")"));
    // The answers to 502 and 503 are left out of the copy.
    EXPECT_THAT(copy.toStdString(), testing::Not(testing::HasSubstr("nasz")));
    EXPECT_THAT(copy.toStdString(), testing::Not(testing::HasSubstr("cudzy")));
    EXPECT_THAT(copy.toStdString(), testing::HasSubstr(R"(xmlns:nfz="urn:nfz")"));
    // The changed copy that was mailed leaves no file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"pdek.xml"});
}

} // namespace
