/*
 * Exercises the payer mail client against local SMTP and POP3 servers that share one mailbox
 * folder, so a message sent through the first can be fetched back through the second. The fixture
 * writes the connection settings, has the client drop the ones it held, and leaves one file to
 * send. The tests then compare return values, error texts, the mailbox and the attachment folder.
 * SendFiles returns 0 for some reported failures too, so the error text has to be read along with
 * the number. ReceiveFiles returns how many attachments it stored.
 */
#include "data/settings/secret_setting.h"
#include "data/settings/setting.h"
#include "platform/files/files.h"
#include "settlement/logic/mail/payer_mail.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/local_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using namespace std::chrono_literals;

// Compares only the opening of a text, for errors whose remainder is not fixed here. The empty
// description lets the test framework build one from the matcher's name.
MATCHER_P(Begins, start, "")
{
    return QString(arg).startsWith(QString(start));
}

// Creates the folder under the root and returns its full path. The fixture calls it from member
// initialisers, so the folders exist before the servers that are given their paths.
QString Folder(const QTemporaryDir& root, const QString& name)
{
    QDir(root.path()).mkpath(name);
    return root.filePath(name);
}

// Bare names sorted by name, so that lists compare in a fixed order; subfolders are left out.
QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Member order matters here. The root precedes the folders made in it, the mailbox precedes the
// account arguments that quote it, and those precede the two servers. Destruction runs in reverse,
// so the temporary folder goes last.
class PayerMailTest : public DatabaseTest {
protected:
    PayerMailTest()
    {
        Configure(smtp.Port(), pop3.Port());
        WriteFile(QDir(outbox).filePath("a.xml"), "<a/>");
    }

    // Rewrites the full set of settings, the password included, so a test can also call it to
    // return to a working account. The plain names serve sending and those ending in 2 serve
    // receiving; account and password are common to both. ResetSettings comes last, because the
    // client has to take up the values just written.
    void Configure(int smtpPort, int pop3Port, bool ssl = false)
    {
        WriteSetting("SYSTEM.NFZMail\\Serwer", 'X', "localhost");
        WriteSetting("SYSTEM.NFZMail\\Serwer2", 'X', "localhost");
        WriteSetting("SYSTEM.NFZMail\\NazwaKonta", 'X', "przychodnia@example.com");
        SecretSetting{"SYSTEM.NFZMail\\Haslo"}.Save("tajne");
        WriteSetting("SYSTEM.NFZMail\\Port", 'X', smtpPort);
        WriteSetting("SYSTEM.NFZMail\\Port2", 'X', pop3Port);
        WriteSetting("SYSTEM.NFZMail\\SSL", 'X', ssl ? "1" : "0");
        WriteSetting("SYSTEM.NFZMail\\SSL2", 'X', ssl ? "1" : "0");
        WriteSetting("SYSTEM.NFZMail\\KatalogZal", 'X', attachments);
        client.ResetSettings();
    }

    // Puts a message straight into the mailbox, without the SMTP server. The counter is padded to
    // four digits, giving 0001.eml and then 0002.eml, so name order is delivery order.
    void Deliver(const QByteArray& message)
    {
        WriteFile(QDir(mailbox).filePath(QString("%1.eml").arg(++delivered_, 4, 10, QChar('0'))), message);
    }

    QTemporaryDir root;
    QString outbox = Folder(root, "wysylka"), mailbox = Folder(root, "skrzynka"), attachments = Folder(root, "zal");
    // Both servers get the same folder and login, which is what makes a sent message available for
    // receiving.
    QStringList account{"--folder", mailbox, "--user", "przychodnia@example.com", "--password", "tajne"};
    LocalServer smtp{"mail_server.py", QStringList{"smtp"} + account};
    LocalServer pop3{"mail_server.py", QStringList{"pop3"} + account};
    TRN_SGEmail client;
    QString error;
    QStringList files;

private:
    int delivered_ = 0;
};

TEST_F(PayerMailTest, EachFileTravelsInAMessageOfItsOwnAndArrivesWhole)
{
    // 5 * 1024 * 1024 is 5,242,880 bytes, filled as 1,310,720 numbers of four bytes. The fixed
    // seed gives the same content on every run, and the array needs no initial value because the
    // fill covers it whole.
    QByteArray large(5 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(large.data()), large.size() / 4);
    WriteFile(QDir(outbox).filePath("b.xml"), large);
    WriteFile(QDir(outbox).filePath("c.txt"), "not matched");

    EXPECT_EQ(client.SendFiles(outbox, "*.xml", "oddzial@example.com", error), 0);
    EXPECT_EQ(error, "");
    // Two of the three files match the mask, a.xml from the fixture and b.xml, and each became a
    // message.
    EXPECT_EQ(Files(mailbox).size(), 2);

    EXPECT_EQ(client.ReceiveFiles(error, files), 2);
    EXPECT_EQ(error, "");
    EXPECT_THAT(files, testing::UnorderedElementsAre(QDir(attachments).filePath("a.xml"),
                                                     QDir(attachments).filePath("b.xml")));
    EXPECT_EQ(ReadFile(QDir(attachments).filePath("a.xml")), "<a/>");
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two arrays of five megabytes.
    EXPECT_TRUE(ReadFile(QDir(attachments).filePath("b.xml")) == large);
    // Messages whose attachments were all stored are deleted from the server.
    EXPECT_EQ(Files(mailbox), QStringList());
}

TEST_F(PayerMailTest, OneNamedFileIsSentOrItsAbsenceReported)
{
    EXPECT_EQ(client.SendFiles(QDir(outbox).filePath("a.xml"), "", "oddzial@example.com", error), 0);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Files(mailbox).size(), 1);

    const QString missing = QDir(outbox).filePath("brak.xml");
    // The result is 0 here as well, although nothing was sent; the missing file shows only in the
    // error text.
    EXPECT_EQ(client.SendFiles(missing, "", "oddzial@example.com", error), 0);
    EXPECT_EQ(error, " Nie można wysłać pliku: " + missing);
    EXPECT_EQ(Files(mailbox).size(), 1);
}

TEST_F(PayerMailTest, AttachmentsAreStoredUnderTheirBareNameInTheFolder)
{
    // The first name would climb out of the folder and the second is an absolute path. Only the
    // last part of each may be used: a.xml and passwd.
    Deliver(MimeMessage("oddzial@example.com", {{"../a.xml", "<odp/>"}, {"/etc/passwd", "x"}}));

    EXPECT_EQ(client.ReceiveFiles(error, files), 2);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Files(attachments), (QStringList{"a.xml", "passwd"}));
    EXPECT_EQ(ReadFile(QDir(attachments).filePath("a.xml")), "<odp/>");
    // This is where "../a.xml" would have landed, one level above the attachment folder.
    EXPECT_FALSE(QFile::exists(root.filePath("a.xml")));
    EXPECT_EQ(Files(mailbox), QStringList());
}

TEST_F(PayerMailTest, AttachmentsOfOneNameEachKeepAFileOfTheirOwn)
{
    // One still waits for its import from an earlier fetch.
    WriteFile(QDir(attachments).filePath("odp.xml.gz"), "czeka");
    Deliver(MimeMessage("oddzial@example.com", {{"odp.xml.gz", "pierwsza"}}));
    Deliver(MimeMessage("oddzial@example.com", {{"odp.xml.gz", "druga"}, {"INST0001.tve", "pakiet"}}));
    Deliver(MimeMessage("oddzial@example.com", {{"INST0001.tve", "drugi pakiet"}}));

    EXPECT_EQ(client.ReceiveFiles(error, files), 4);
    EXPECT_EQ(error, "");
    // The number goes before the first dot, so both extensions survive: odp(1).xml.gz and not
    // odp.xml(1).gz. It counts up past names already taken, whether by an older file or by one
    // from the same fetch.
    const QString first = QDir(attachments).filePath("odp(1).xml.gz"),
                  second = QDir(attachments).filePath("odp(2).xml.gz");
    // The paths come in the order of the messages and, within a message, of its attachments. They
    // are the names actually used, which the caller needs to find the files.
    EXPECT_EQ(files, (QStringList{first, second, QDir(attachments).filePath("INST0001.tve"),
                                  QDir(attachments).filePath("INST0001(1).tve")}));
    EXPECT_EQ(ReadFile(QDir(attachments).filePath("odp.xml.gz")), "czeka");
    EXPECT_EQ(ReadFile(first) + ReadFile(second), "pierwszadruga");
    EXPECT_EQ(ReadFile(QDir(attachments).filePath("INST0001(1).tve")), "drugi pakiet");
    // The package's key is read from the name that its sender gave it.
    EXPECT_EQ(RowsText("SELECT kod, nazwa FROM wart_kodowa WHERE slownik = 'DEKLARACJE_MAILE'"),
              "INST0001|oddzial@example.com");
    EXPECT_EQ(Files(mailbox), QStringList());
}

TEST_F(PayerMailTest, AMessageWithAnAttachmentThatCannotBeStoredStaysOnTheServer)
{
    // The name ".." leaves no file name to store under, while the attachment before it is good.
    Deliver(MimeMessage("oddzial@example.com", {{"pierwszy.xml", "1"}, {"..", "2"}}));

    // The good attachment is still stored, counted and listed, but the message as a whole is kept
    // on the server.
    EXPECT_EQ(client.ReceiveFiles(error, files), 1);
    EXPECT_THAT(error, Begins("\r\nNie można pobrać załącznika.\r\n"));
    EXPECT_EQ(files, QStringList{QDir(attachments).filePath("pierwszy.xml")});
    EXPECT_EQ(Files(attachments), QStringList{"pierwszy.xml"});
    EXPECT_EQ(Files(mailbox).size(), 1);
}

TEST_F(PayerMailTest, APackageOfAnotherInstallationRecordsItsSenderOnce)
{
    // The recorded key is the part of the name before the underscore, so both packages in this
    // test belong to INST0001.
    Deliver(MimeMessage("inna@example.com", {{"INST0001_dane.tve", "pakiet"}}));
    EXPECT_EQ(client.ReceiveFiles(error, files), 1);
    EXPECT_EQ(error, "");
    EXPECT_EQ(RowsText("SELECT kod, nazwa FROM wart_kodowa WHERE slownik = 'DEKLARACJE_MAILE'"),
              "INST0001|inna@example.com");

    // Anyone may send a file under that name: the recorded address stays, and the user is told.
    Deliver(MimeMessage("obcy@example.net", {{"INST0001_inne.tve", "pakiet"}}));
    // The second package is stored and counted like the first; only the change of address is
    // withheld.
    EXPECT_EQ(client.ReceiveFiles(error, files), 1);
    EXPECT_THAT(error, HasText("obcy@example.net"));
    EXPECT_EQ(RowsText("SELECT kod, nazwa FROM wart_kodowa WHERE slownik = 'DEKLARACJE_MAILE'"),
              "INST0001|inna@example.com");
}

TEST_F(PayerMailTest, ThePasswordIsStoredEnciphered)
{
    const QString stored = db::Scalar<QString>(
        R"(SELECT wartosc FROM kfg_wart_param WHERE upper(sekcja_kfg || kod_par_kfg) LIKE '%NFZMAIL%HASLO')");
    // An empty value would pass the next check for nothing, so it is ruled out first. Reading
    // through SecretSetting must still give the plain text.
    EXPECT_NE(stored, "");
    EXPECT_THAT(stored, testing::Not(HasText("tajne")));
    EXPECT_EQ((SecretSetting{"SYSTEM.NFZMail\\Haslo"}()), "tajne");
}

TEST_F(PayerMailTest, MissingSettingsAreListedBeforeAnyConnection)
{
    for (const char* key : {"Serwer", "Serwer2", "NazwaKonta", "Haslo", "KatalogZal"})
        WriteSetting(QString("SYSTEM.NFZMail\\") + key, 'X', "");
    client.ResetSettings();
    EXPECT_EQ(client.SendFiles(outbox, "*.xml", "oddzial@example.com", error), 0);
    // Sending names SERWER while receiving names SERWER2, and each reports only the settings it
    // uses itself. The sender address is missing as well, since it is taken from the account name.
    EXPECT_EQ(error, "Nieokreślona nazwa serwera pocztowego (parametr SYSTEM.NFZMAIL\\SERWER)."
                     "\r\nNieokreślona nazwa konta na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\NAZWAKONTA)."
                     "\r\nNieokreślone hasło dla konta na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\HASLO)."
                     "\r\nNieokreślona nazwa email na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\EMAIL).");

    error.clear();
    // A marker that must survive: when settings are missing, the caller's list is left as it was.
    files = {"bez zmian"};
    EXPECT_EQ(client.ReceiveFiles(error, files), 0);
    EXPECT_EQ(error, "Nieokreślona nazwa serwera pocztowego (parametr SYSTEM.NFZMAIL\\SERWER2)."
                     "\r\nNieokreślona nazwa konta na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\NAZWAKONTA)."
                     "\r\nNieokreślone hasło dla konta na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\HASLO)."
                     "\r\nNieokreślony katalog na odebrane załączniki(parametr SYSTEM.NFZMAIL\\KATALOGZAL).");
    EXPECT_EQ(files, QStringList{"bez zmian"});

    // An account name without "@" is no sender address; a folder that does not exist stops receiving too.
    Configure(smtp.Port(), pop3.Port());
    WriteSetting("SYSTEM.NFZMail\\NazwaKonta", 'X', "przychodnia");
    WriteSetting("SYSTEM.NFZMail\\KatalogZal", 'X', root.filePath("nie ma"));
    client.ResetSettings();
    client.SendFiles(outbox, "*.xml", "oddzial@example.com", error);
    // The error still held the text of the previous call, so SendFiles starts it afresh. The line
    // about the address keeps its leading line break even when it stands alone.
    EXPECT_EQ(error, "\r\nNieokreślona nazwa email na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\EMAIL).");
    error.clear();
    client.ReceiveFiles(error, files);
    EXPECT_EQ(error, "Niepoprawny katalog na odebrane załączniki(parametr SYSTEM.NFZMAIL\\KATALOGZAL).");
    EXPECT_EQ(Files(mailbox), QStringList());
}

TEST_F(PayerMailTest, AFailedLoginEndsInTheErrorWithinTheTimeOutAndDeletesNothing)
{
    Deliver(MimeMessage("oddzial@example.com", {{"a.xml", "<odp/>"}}));
    LocalServer silent{"mail_server.py", {"silent"}};
    // Each case makes one attempt to send and one to receive. Two waits of 3 seconds stay below
    // the limit of 10,000 milliseconds checked at the end.
    client.timeout = 3s;
    const std::tuple<const char*, std::function<void()>> cases[] = {
        {"wrong password", [] { SecretSetting{"SYSTEM.NFZMail\\Haslo"}.Save("zle"); }},
        {"refused", [&] { Configure(ClosedPort(), ClosedPort()); }},
        {"silent", [&] { Configure(silent.Port(), silent.Port()); }},
    };
    for (const auto& [what, arrange] : cases) {
        // Restores the ports and the password before each case, since the first case saves a wrong
        // password that would otherwise carry over to the next.
        Configure(smtp.Port(), pop3.Port());
        arrange();
        client.ResetSettings();
        QElapsedTimer clock;
        clock.start();
        EXPECT_NE(client.SendFiles(outbox, "*.xml", "oddzial@example.com", error), 0) << what;
        EXPECT_THAT(error, Begins(" Nie można zalogować się do serwera.\r\n")) << what;
        error.clear();
        EXPECT_EQ(client.ReceiveFiles(error, files), 0) << what;
        EXPECT_THAT(error, Begins("\r\nNie można zalogować się do serwera.\r\n")) << what;
        EXPECT_LT(clock.elapsed(), 10'000) << what;
        // The one delivered message is still there, and nothing from the outbox has joined it.
        EXPECT_EQ(Files(mailbox), QStringList{"0001.eml"}) << what;
        EXPECT_EQ(Files(attachments), QStringList()) << what;
    }
}

TEST_F(PayerMailTest, WithSslAServerWhoseCertificateIsNotTrustedGetsNothing)
{
    const auto [certificate, key] = MakeSelfSignedCertificate(root.path());
    const QStringList tls{"--cert", certificate, "--key", key};
    // Account and password are the right ones here, so the certificate alone is what stops the
    // login.
    LocalServer secureSmtp{"mail_server.py", QStringList{"smtp"} + account + tls};
    LocalServer securePop3{"mail_server.py", QStringList{"pop3"} + account + tls};
    Deliver(MimeMessage("oddzial@example.com", {{"a.xml", "<odp/>"}}));
    Configure(secureSmtp.Port(), securePop3.Port(), true);

    EXPECT_NE(client.SendFiles(outbox, "*.xml", "oddzial@example.com", error), 0);
    EXPECT_THAT(error, Begins(" Nie można zalogować się do serwera.\r\n"));
    error.clear();
    EXPECT_EQ(client.ReceiveFiles(error, files), 0);
    EXPECT_THAT(error, Begins("\r\nNie można zalogować się do serwera.\r\n"));
    EXPECT_EQ(Files(mailbox), QStringList{"0001.eml"});
}

} // namespace
