/*
 * Downloads dictionary packages from a local FTP server and records what reaches the package
 * importer. The fixture writes an index and two files into the server's folder, points the
 * settings at the server's port and registers RecordedPackage under the name that the fake library
 * gives its package. The first three tests take the whole way through ImportFromFtp, from index to
 * importer; the last calls Download alone, where nothing is imported. Handed is shared by the
 * whole process, so the fixture clears it before each test.
 */
#include "core/rights.h"
#include "data/settings/setting.h"
#include "payer_import/logic/ftp_download.h"
#include "payer_import/logic/import_formats.h"
#include "payer_import/logic/received_files.h"
#include "payer_import/logic/xsp_package.h"
#include "platform/files/bzip2.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/fake_xsp_library.h"
#include "support/local_server.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

/// The dictionary packages handed over, in order, as "file=signature=content".
QStringList& Handed()
{
    // A static, because the importers are created by the registered factory and the tests have no
    // object to ask.
    static QStringList handed;
    return handed;
}

class RecordedPackage : public DictionaryPackageImport {
public:
    QString Import(TXSPPaczka& package, const QString& signature, const Progress&) override
    {
        // The content is read during the call, which shows that the file is already in place and
        // unpacked: s5.xsp lies on the server as bzip2 but must read "piaty" here.
        Handed() << QFileInfo(package.FileName).fileName() + "=" + signature + "=" +
                        QString::fromLatin1(ReadFile(package.FileName));
        return "5";
    }
};

// The name must equal library.package.name set in the fixture, or this importer is not the one
// chosen.
const PackageKindRegistration recorded{"PROBA_FTP", [] { return std::make_unique<RecordedPackage>(); }};

class FtpDownload : public DatabaseTest {
protected:
    FtpDownload()
    {
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "01");
        // Version 3 of SLOW1 is held, so of its three index lines only 4 and 5 are newer. INNY has
        // no row and must be passed over.
        db::Execute(R"(INSERT INTO wart_kodowa (slownik, kod, nazwa, dane_dod1) VALUES ('POZ_FTP_SYGN', 'SLOW1', 'Słownik próbny', '3'))");
        const QString remote = QDir(root.path()).filePath("serwer"), local = QDir(root.path()).filePath("pobrane");
        QDir().mkpath(remote);
        QDir().mkpath(local);
        // The entries are tab-separated and stand between TOC_MASTER and TOC_END. Neither s3.xsp
        // nor inny.xsp exists on the server, so fetching either could not succeed.
        WriteFile(QDir(remote).filePath("index"), "Spis plików\r\nTOC_MASTER\r\nSLOW1\t3\t-\tslow/s3.xsp\t\r\n"
                                                  "SLOW1\t4\t-\tslow/s4.xsp\t\r\nINNY\t9\t-\tinny.xsp\t\r\n"
                                                  "SLOW1\t5\t-\tslow/s5.xsp\t\r\nTOC_END\r\n");
        QDir(remote).mkpath("slow");
        WriteFile(QDir(remote).filePath("slow/s4.xsp"), "czwarty");
        WriteFile(QDir(remote).filePath("slow/s5.xsp.bz2"), CompressBzip2("piaty"));
        server = std::make_unique<LocalServer>("ftp_server.py",
                                               QStringList{"--folder", remote, "--user", "nfz", "--password", "tajne"});
        Configure(server->Port());
        WriteSetting("SYSTEM.FTP\\SciezkaImp", 'X', local);
        // The road and the downloader report through separate callbacks; both fill one list, so a
        // test can look for a line from either.
        road.OnProgress = [this](ProgressKind kind, const QString& text, int) {
            if (kind <= ProgressKind::Plain)
                report << ReportLine(kind, text);
        };
        downloader.report = [this](const QString& line) { report << line; };
        Handed().clear();
        library.package.name = "PROBA_FTP";
    }

    void Configure(int port)
    {
        WriteSetting("SYSTEM.FTP\\SERVER", 'X', QString("127.0.0.1:%1").arg(port));
        WriteSetting("SYSTEM.FTP\\USER", 'X', "nfz");
        kFtpPassword.Save("tajne");
    }

    // The library stands before the object that refers to it, and the folder before the server
    // that serves it, because members are destroyed in reverse order.
    FakeXspLibrary library;
    Outside<XspLibrary> installed{library};
    QTemporaryDir root;
    std::unique_ptr<LocalServer> server;
    TRN_ReceivedFiles road;
    TfRN_ImportFTP downloader;
    QStringList report;
};

TEST_F(FtpDownload, NewerVersionsOfTheKindsHeldAreFetchedAndHandedOverInOrder)
{
    EXPECT_TRUE(road.ImportFromFtp(downloader)) << report.join('\n').toStdString();
    EXPECT_EQ(Handed(), (QStringList{"s4.xsp=SLOW1=czwarty", "s5.xsp=SLOW1=piaty"}));
    EXPECT_THAT(report, testing::Contains(QString("[Informacja] Pobieranie słowników zakończone.")));
}

TEST_F(FtpDownload, ACancelStopsARunningDownloadEvenAfterAnEarlierImport)
{
    // A finished importer is left from the import before; the cancel must still reach the download.
    const QString earlier = QDir(root.path()).filePath("odp.xml");
    WriteFile(earlier, R"(<komunikat typ="P_ODB" wersja="1" id-odb="070001" id-nad="07"><swiadczeniodawca/></komunikat>)");
    // The right is loaded for this one file import and dropped before the download starts.
    Rights().Load({{Right::ImportMessages, {"Import komunikatów", true}}});
    EXPECT_FALSE(road.ImportFile(earlier));
    Rights().Clear();
    // The cancel comes from inside the progress callback, while a file is being fetched.
    downloader.fileBar = [this](int) { road.Cancel(); };
    EXPECT_FALSE(road.ImportFromFtp(downloader));
    EXPECT_THAT(report, testing::Contains(QString("[Błąd] Pobieranie słowników przerwane przez użytkownika.")));
    EXPECT_EQ(Handed(), QStringList());
}

TEST_F(FtpDownload, AServerThatIsDownIsReportedByItsCode)
{
    // Replaces the port from the constructor with one where nothing listens.
    Configure(ClosedPort());
    EXPECT_FALSE(road.ImportFromFtp(downloader));
    EXPECT_THAT(report.join('\n'), HasText("1004 - brak połączenia z serwerem FTP"));
    EXPECT_EQ(Handed(), QStringList());
}

TEST_F(FtpDownload, AMissingVersionIsReportedAndTheLineThatSkipsItIsNotFetched)
{
    int code = -1;
    QStringList versions, kinds;
    const QString local = QDir(root.path()).filePath("pobrane");
    // "3x" is not a version number, so the call fails with 1002 before any report line. Starting
    // code at -1 shows that the call sets it.
    EXPECT_FALSE(downloader.Download(local, false, code, versions, kinds, {"SLOW1=3x"}));
    EXPECT_EQ(code, 1002);
    EXPECT_EQ(report, QStringList());
    // The list passed in says that version 1 is held. The index goes on with 3, so 2 is reported
    // missing and 3 is left out; 4 and 5 follow without a gap and make the two results.
    EXPECT_TRUE(downloader.Download(local, false, code, versions, kinds, {"SLOW1=1"}));
    EXPECT_THAT(report, testing::Contains(QString("[Ostrzeżenie]  W spisie brakuje pliku Słownik próbny, wersja 2")));
    EXPECT_EQ(versions.size(), 2);
    EXPECT_THAT(versions.join(' '), HasText("s4.xsp=4"));
    EXPECT_THAT(versions.join(' '), HasText("s5.xsp=5"));
}

} // namespace
