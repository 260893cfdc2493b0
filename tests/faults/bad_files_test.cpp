// Every importer of the payer's messages is fed the same hostile files, on each road by which a file arrives: from
// disk, inside an archive, from the mailbox and from the FTP server. Each file is refused with a clear line in the
// report, no table but the import log changes, and the log has a failed row for it. The sound message that the hostile
// ones are made of is read afterwards, so a refusal is never the fixture's own fault.
#include "core/app_context.h"
#include "core/rights.h"
#include "data/settings/secret_setting.h"
#include "data/settings/setting.h"
#include "payer_import/logic/ftp_download.h"
#include "payer_import/logic/received_files.h"
#include "platform/files/bzip2.h"
#include "platform/files/files.h"
#include "platform/postgres/db.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/local_server.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

/// One importer's sound message, and the attributes of its header that the hostile copies change.
struct SoundMessage {
    const char* name;
    QByteArray message;
    // The attribute exactly as it stands in the message, quotes included, since the hostile copies
    // are made by replacing it; text that did not match would leave the message sound. The closing
    // quote matters too: id-nad="07" does not match id-nad="070001".
    QByteArray version;
    QByteArray branch;
};

QByteArray Answer(const QString& type, const QString& version, const QString& subVersion, const QString& body)
{
    // All four values go in with one call of arg, so a percent sign in the body would not be taken
    // for a further placeholder. The text is encoded as UTF-8, as its first line declares.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat xmlns="http://www.nfz.gov.pl/xml/komunikat" xmlns:nfz="http://www.nfz.gov.pl/xml/wersja" typ="%1"
 wersja="%2" nfz:wersja="%3" id-odb="070001" id-inst-odb="INST1" id-nad="07" nr-gen="41" czas-gen="2011-04-10T12:30:00"
 info-aplik-nad="Oddział">
<swiadczeniodawca id-swd="070001" id-inst="INST1"/>
%4
</komunikat>
)")
        .arg(type, version, subVersion, body)
        .toUtf8();
}

QByteArray Contract(const QString& version)
{
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="UMX" wersja="%1" oddz-nfz="07" kod-swd="070001" nr-gen="7" czas-gen="2011-01-05T10:00:00" rok="2011">
<umowa rodzaj-info="U">
<komorki><komorka kod-kom="K1" nazwa="Poradnia ogólna" kod-swd="070001" kod-res-7="0001" kod-res-8="1010"
 kod-poczt="00950" kod-teryt="1465011" miejscowosc="Warszawa" ulica="Polna 1"/></komorki>
<slowniki>
<jedn-rozlicz kod="PKT" nazwa="punkt" status="A" kalk-koszt="N"/>
<prod-kontr kod-prod="02.1010.001.02" nazwa="Świadczenia ogólne" kod-jedn-rozlicz="PKT"/>
<prod-jedn kod-jedn="5.01.00.0000001" nazwa="Porada"/>
<pakiet id-pakietu="101" nazwa="Pakiet porad" kod-prod="02.1010.001.02">
<poz-pak kod-jedn="5.01.00.0000001" waga-baz="1" wsp="1" waga-efekt="1"/></pakiet>
</slowniki>
<dane-umowy kod-umowy="07/1/11" data-podpisania="2010-12-20" data-od="2011-01-01" data-do="2011-12-31"
 kwota-umowy="1200.00"/>
<plan><poz-planu kod-pozycji="1" kod-prod-kontr="02.1010.001.02" wyroznik="1"><komorka-poz-planu kod-kom="K1"/>
<plan-mies miesiac="1"><plan-mies-akt umowa-liczba="10" umowa-cena="10.00" id-pakietu="101"/>
<plan-mies-kom-akt kod-kom="K1" komorka-liczba="10"/></plan-mies></poz-planu></plan>
</umowa>
</komunikat>
)")
        .arg(version)
        .toUtf8();
}

/// Every importer that the program holds, with a message that it reads.
std::vector<SoundMessage> Formats()
{
    // The receipt has to stay first: the mailbox and FTP tests take it with front(). The templates
    // message gets two more attributes by a replacement on "<komunikat ", which matches the
    // opening tag of the root alone.
    return {
        {"receipt",
         R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="P_ODB" wersja="1" id-odb="070001" id-nad="07" nr-gen="555" czas-gen="2011-05-01T10:00:00">
  <swiadczeniodawca id-swd="070001"/>
  <potw-komun typ="SWIAD" wersja="6" id-nad="070001" nr-gen="12" czas-gen="2011-04-30T12:00:00"/>
</komunikat>
)",
         R"(wersja="1")", R"(id-nad="07")"},
        {"services", Answer("P_SWI", "6", "4.0", "<potw-danych></potw-danych>"), R"(wersja="6")", R"(id-nad="07")"},
        {"settlement", Answer("P_RSW", "1", "1.5", R"(<potw-spraw-rozlicz-szp-amb rok="2011" miesiac="3"/>)"),
         R"(wersja="1")", R"(id-nad="07")"},
        {"templates",
         QByteArray(Answer("R_UMX", "2", "", R"(<umowa nr-umowy="07/1/11"></umowa>)"))
             .replace("<komunikat ", R"(<komunikat rodz-nalicz="R" id-nalicz="1" )"),
         R"(wersja="2")", R"(id-nad="07")"},
        {"contract", Contract("3.3"), R"(wersja="3.3")", R"(oddz-nfz="07")"},
        {"older contract", Contract("00.02.02"), R"(wersja="00.02.02")", R"(oddz-nfz="07")"},
    };
}

/// Runs Debian's Python on a short script; `arguments` are its sys.argv[1:].
void Python(const QString& script, const QStringList& arguments)
{
    QProcess python;
    python.start("/usr/bin/python3", QStringList{"-c", script} + arguments);
    ASSERT_TRUE(python.waitForFinished(120'000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

/// A zip of one entry, written by an outside tool as the payer's would be.
QByteArray Zip(const QString& entry, const QByteArray& bytes)
{
    // The folder goes when the function returns, so the archive is read into memory first. The
    // content has a plain name on disk, and the entry's name is passed apart from it, which is how
    // a name such as ../../odp.xml gets in.
    QTemporaryDir folder;
    const QString content = folder.filePath("content"), zip = folder.filePath("out.zip");
    WriteFile(content, bytes);
    Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.write(sys.argv[2], sys.argv[3])
)",
           {zip, content, entry});
    return ReadFile(zip);
}

/// Larger than the road may unpack, yet a few kilobytes packed.
constexpr qint64 kUnpackLimit = 256 * 1024;

QByteArray Padded(const QByteArray& message)
{
    // Adds 4 * 262,144 = 1,048,576 spaces, four times the limit. White space after the root
    // element is legal XML, so the size alone makes the file unacceptable.
    return message + QByteArray(4 * kUnpackLimit, ' ');
}

struct Hostile {
    const char* name;
    /// The file's name and its bytes, made of a sound message.
    QString file;
    std::function<QByteArray(const SoundMessage&)> make;
    /// A part of the report's error line.
    QString line;
};

const std::vector<Hostile>& Cases()
{
    // Built once and kept, so the returned reference stays valid. The cut case drops 15 bytes: the
    // 13 of the closing root tag with its line end, and the two before them, so the last inner
    // element is cut as well.
    static const std::vector<Hostile> cases = {
        {"empty", "odp.xml", [](const SoundMessage&) { return QByteArray(); }, "Nieznany format pliku"},
        {"cut", "odp.xml", [](const SoundMessage& format) { return format.message.left(format.message.size() - 15); },
         "Plik jest niekompletny lub uszkodzony"},
        {"wrong root", "odp.xml",
         [](const SoundMessage& format) {
             // Both tags are renamed, so the file is still well-formed and only the name of the
             // root is wrong. The message is copied first because replace works in place.
             return QByteArray(format.message)
                 .replace("<komunikat ", "<wiadomosc ")
                 .replace("</komunikat>", "</wiadomosc>");
         },
         "Błąd podczas odczytu typu komunikatu."},
        {"unknown version", "odp.xml",
         [](const SoundMessage& format) {
             return QByteArray(format.message).replace(format.version, R"(wersja="97")");
         },
         "Nieobsługiwana wersja"},
        {"another branch", "odp.xml",
         [](const SoundMessage& format) {
             // Changes 07 within the branch attribute alone; a replacement over the whole message
             // would also turn 070001 into 080001 and spoil other codes.
             return QByteArray(format.message).replace(format.branch, QByteArray(format.branch).replace("07", "08"));
         },
         "Niewłaściwy kod oddziału NFZ"},
        {"entity", "odp.xml",
         [](const SoundMessage& format) {
             // The entity stands for 07, the right branch, so nothing but the use of an entity is
             // wrong. The DOCTYPE goes after the XML declaration, the one place where "?>" occurs.
             return QByteArray(format.message)
                 .replace("?>", "?>\n<!DOCTYPE komunikat [<!ENTITY oddzial \"07\">]>")
                 .replace(format.branch, QByteArray(format.branch).replace("07", "&oddzial;"));
         },
         "encje"},
        {"climbing zip", "odp.zip", [](const SoundMessage& format) { return Zip("../../odp.xml", format.message); },
         "niedozwoloną nazwę pliku"},
        {"zip bomb", "odp.zip", [](const SoundMessage& format) { return Zip("odp.xml", Padded(format.message)); },
         "przekracza dopuszczalny rozmiar"},
        {"bzip2 bomb", "odp.bz2", [](const SoundMessage& format) { return CompressBzip2(Padded(format.message)); },
         "przekracza dopuszczalny rozmiar"},
        {"lying encoding", "odp.xml",
         [](const SoundMessage& format) {
             // The header declares UTF-8, where a character cannot begin with the byte A3. The
             // bytes sit in a comment inside the root, so no element or attribute is affected.
             return QByteArray(format.message).replace("</komunikat>", "<!-- \xa3\xf3\xbf -->\n</komunikat>");
         },
         "nie jest zgodny z kodowaniem"},
    };
    return cases;
}

/// Every table's rows but the import log's, as one digest a table.
QString Tables()
{
    // For each table the inner format writes a query, query_to_xml runs it and xpath takes the
    // digest out of the result, which lets one statement cover tables that it does not name. Rows
    // are sorted as text, so their physical order does not matter, and an empty table gives the
    // digest of an empty string. Names are quoted by %I.
    return db::Scalar<QString>(R"(
        SELECT string_agg(c.relname || '=' || (xpath('/row/d/text()', query_to_xml(format(
                   'SELECT md5(coalesce(string_agg(t::text, '','' ORDER BY t::text), '''')) AS d FROM %I.%I t',
                   n.nspname, c.relname), false, true, '')))[1]::text, '; ' ORDER BY c.relname)
          FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
         WHERE c.relkind IN ('r', 'p') AND n.nspname = current_schema()
           AND c.relname NOT IN ('ps_importy_log', 'ps_importy_log_szcz'))");
}

/// The statuses of the log rows written after row `after`.
QString LogAfter(int after)
{
    // Statuses come back in the order of the row numbers, joined by "; ", so two failed rows read
    // "B; B" and no row gives an empty string.
    return RowsText("SELECT status_importu FROM ps_importy_log WHERE id_importu > :0 ORDER BY id_importu", after);
}

int LastLog()
{
    return db::Scalar<int>("SELECT COALESCE(max(id_importu), 0) FROM ps_importy_log");
}

class BadFiles : public DatabaseTest {
protected:
    BadFiles()
    {
        SetPayerInstallation();
        AppCtxGeneral().SetWorkYear(2011);
        WriteSetting("SYSTEM.NFZIMP\\AKT_STRUKT_ORG", 'X', "1");
        Rights().Load(
            {{Right::ImportMessages, {"Import komunikatów", true}}, {Right::ImportContracts, {"Import umów", true}}});
        // The run that the receipt confirms: its potw-komun names nr-gen 12.
        AddExportRun(12);
        db::Execute(R"(INSERT INTO ps_umowy (umowa_rok, umowa_nr, rodzaj_swiadcz, data_podpisania, data_od, data_do)
                       VALUES (2011, '07/1/11', '02', '2010-12-20', '2011-01-01', '2011-12-31'))");
        road.unpackLimit = kUnpackLimit;
        // Keeps the kinds up to Plain and drops the rest, so report holds lines and no mere
        // progress; Errors then picks by the mark in the text.
        road.OnProgress = [this](ProgressKind kind, const QString& text, int) {
            if (kind <= ProgressKind::Plain)
                report << ReportLine(kind, text);
        };
    }
    // The rights are held outside the fixture, so they would otherwise stay granted for the next
    // test.
    ~BadFiles() override { Rights().Clear(); }

    QString Place(const QString& name, const QByteArray& bytes) const
    {
        QDir(folder.path()).mkpath("in");
        const QString path = QDir(folder.path()).filePath("in/" + name);
        WriteFile(path, bytes);
        return path;
    }

    /// The report's error lines.
    QString Errors() const { return report.filter("[Błąd]").join('\n'); }

    QTemporaryDir folder;
    TRN_ReceivedFiles road;
    QStringList report;
};

TEST_F(BadFiles, EveryImporterRefusesEveryHostileFileFromDiskAndChangesNothing)
{
    for (const SoundMessage& format : Formats()) {
        SCOPED_TRACE(format.name);
        // Taken again for each importer, since the sound message at the end of the previous round
        // may have changed the tables.
        const QString before = Tables();
        for (const Hostile& hostile : Cases()) {
            SCOPED_TRACE(hostile.name);
            report.clear();
            // The log grows over the whole test; remembering its last row keeps the checks to the
            // rows of this file.
            const int last = LastLog();
            const QString file = Place(hostile.file, hostile.make(format));
            EXPECT_FALSE(road.ImportFile(file));
            EXPECT_THAT(Errors(), HasText(hostile.line)) << report.join('\n');
            EXPECT_THAT(LogAfter(last).split("; "), testing::Each(QString("B")));
            EXPECT_NE(LogAfter(last), "");
            // Where the climbing entry would land if it were unpacked in the road's private folder.
            EXPECT_FALSE(QFile::exists(QDir::cleanPath(QDir::temp().filePath("tavrel-x/../../odp.xml"))));
            QFile::remove(file);
        }
        EXPECT_EQ(Tables(), before);

        report.clear();
        const int last = LastLog();
        EXPECT_TRUE(road.ImportFile(Place("odp.xml", format.message))) << report.join('\n');
        EXPECT_EQ(LogAfter(last), "O");
    }
}

TEST_F(BadFiles, HostileAttachmentsFromTheMailboxAreRefusedAndTheRestIsRead)
{
    const SoundMessage receipt = Formats().front();
    std::vector<QByteArray> mails;
    for (const Hostile& hostile : Cases())
        mails.push_back(MimeMessage("oddzial@example.com", {{hostile.file, hostile.make(receipt)}}));
    // The sound receipt comes last, so its reading shows that ten refusals do not stop the run.
    mails.push_back(MimeMessage("oddzial@example.com", {{"odp.xml", receipt.message}}));

    const QString mailbox = QDir(folder.path()).filePath("skrzynka"), attachments = QDir(folder.path()).filePath("zal");
    QDir().mkpath(mailbox);
    QDir().mkpath(attachments);
    for (size_t mail = 0; mail < mails.size(); ++mail)
        WriteFile(QDir(mailbox).filePath(QString("%1.eml").arg(mail)), mails[mail]);
    const LocalServer server("mail_server.py", {"pop3", "--folder", mailbox, "--user", "u", "--password", "p"});
    WriteSetting("SYSTEM.NFZMail\\Serwer2", 'X', "localhost");
    WriteSetting("SYSTEM.NFZMail\\Port2", 'X', server.Port());
    WriteSetting("SYSTEM.NFZMail\\NazwaKonta", 'X', "u");
    SecretSetting{"SYSTEM.NFZMail\\Haslo"}.Save("p");
    WriteSetting("SYSTEM.NFZMail\\KatalogZal", 'X', attachments);

    const QString before = Tables();
    EXPECT_FALSE(road.ImportFromMail());
    // The report covers the whole mailbox, and both bombs expect the same words, so it is the
    // count of failed rows below that shows each file refused.
    for (const Hostile& hostile : Cases())
        EXPECT_THAT(Errors(), HasText(hostile.line)) << hostile.name;
    // One failed row for each hostile file, and the receipt read after them.
    EXPECT_EQ(RowsText("SELECT status_importu, count(*) FROM ps_importy_log GROUP BY 1 ORDER BY 1"),
              QString("B|%1; O|1").arg(Cases().size()));
    EXPECT_EQ(RowsText("SELECT potw_status FROM ps_eksporty"), "0");
    EXPECT_NE(Tables(), before);
    // Mails and attachments have folders of their own, so a file found straight in the test's
    // folder would have climbed out of them.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST_F(BadFiles, HostileListsFromTheFtpServerAreRefusedAndTheirVersionIsNotHeld)
{
    // The list is held at 1 while the index below offers 2, so it counts as new. The comparison of
    // the tables at the end shows that a refused file leaves this number as it is, and so each
    // round downloads again.
    db::Execute(R"(INSERT INTO wart_kodowa (slownik, kod, nazwa, dane_dod1)
                   VALUES ('POZ_FTP_SYGN', 'LISTA', 'Lista negatywna', '1'))");
    const QString remote = QDir(folder.path()).filePath("serwer"), local = QDir(folder.path()).filePath("pobrane");
    QDir().mkpath(remote + "/listy");
    QDir().mkpath(local);
    // The index names its file by a path that climbs; the download keeps its bare name in the import folder.
    WriteFile(QDir(remote).filePath("index"),
              "Spis plików\r\nTOC_MASTER\r\nLISTA\t2\t-\tlisty/../listy/lista.lkz\t\r\nTOC_END\r\n");
    const LocalServer server("ftp_server.py", {"--folder", remote, "--user", "nfz", "--password", "tajne"});
    WriteSetting("SYSTEM.FTP\\SERVER", 'X', QString("127.0.0.1:%1").arg(server.Port()));
    WriteSetting("SYSTEM.FTP\\USER", 'X', "nfz");
    kFtpPassword.Save("tajne");
    WriteSetting("SYSTEM.FTP\\SciezkaImp", 'X', local);

    const SoundMessage receipt = Formats().front();
    const QString before = Tables();
    for (const Hostile& hostile : Cases()) {
        // Four cases are left: the empty file and the three packed ones. The name is compared as a
        // QByteArray because == on the bare pointers would compare addresses.
        if (QString(hostile.file) == u"odp.xml" && QByteArray(hostile.name) != "empty")
            continue;
        SCOPED_TRACE(hostile.name);
        report.clear();
        const int last = LastLog();
        WriteFile(QDir(remote).filePath("listy/lista.lkz"), hostile.make(receipt));
        TfRN_ImportFTP downloader;
        downloader.report = [this](const QString& line) { report << line; };
        EXPECT_FALSE(road.ImportFromFtp(downloader));
        EXPECT_THAT(Errors(), HasText(hostile.line)) << report.join('\n');
        EXPECT_EQ(LogAfter(last), "B");
        // The index and the list under its bare name are all there is; nothing from the climbing
        // path or the archive landed beside them.
        EXPECT_EQ(QDir(local).entryList(QDir::Files), (QStringList{"index", "lista.lkz"}));
        // Removed so that the next round's check can only be met by a fresh download.
        QFile::remove(QDir(local).filePath("lista.lkz"));
    }
    EXPECT_EQ(Tables(), before);
}

} // namespace
