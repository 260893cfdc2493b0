/*
 * Sends files to the payer over one SMTP session and collects attachments from a POP3 mailbox.
 * Both directions load the settings on first use and keep them until logout marks them stale. When
 * receiving, each attachment name is reduced by AttachmentTarget, stored by SaveUnderFreshName
 * and, for a ".tve" package, its sender is recorded; the message is deleted only after that. While
 * the session runs `receiving_` points to it, which is how RecordPackageSender and GetSender reach
 * the current message.
 */
#include "settlement/logic/mail/payer_mail.h"

#include "core/session_events.h"
#include "data/db.h"
#include "data/settings/secret_setting.h"
#include "data/settings/setting.h"
#include "platform/files/files.h"
#include "platform/mail/mail.h"
#include "platform/values/error.h"
#include "platform/values/scoped.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The keys with a 2 at the end (Serwer2, Port2, SSL2) belong to POP3, and their namesakes without
// it to SMTP. Account and password serve both.
constexpr TextSetting kSmtpServer{"SYSTEM.NFZMail\\Serwer"};
constexpr TextSetting kPop3Server{"SYSTEM.NFZMail\\Serwer2"};
constexpr TextSetting kAccount{"SYSTEM.NFZMail\\NazwaKonta"};
constexpr SecretSetting kPassword{"SYSTEM.NFZMail\\Haslo"};
constexpr TextSetting kSender{"SYSTEM.NFZMail\\Email"};
constexpr Switch kSmtpSsl{"SYSTEM.NFZMail\\SSL"};
constexpr Switch kPop3Ssl{"SYSTEM.NFZMail\\SSL2"};
// Anything but a port number means the protocol's own port.
constexpr NumberSetting kPop3Port{"SYSTEM.NFZMail\\Port2", "X", 0, 1, 65535};
constexpr NumberSetting kSmtpPort{"SYSTEM.NFZMail\\Port", "X", 0, 1, 65535};
constexpr TextSetting kAttachmentFolder{"SYSTEM.NFZMail\\KatalogZal", "SX"};

constexpr auto kLibraryError = "Błąd w bibliotece.";

// The failure's own text comes first, because failures made in this file carry code 0 and say what
// happened only in their text.
QString Text(const mail::Failure& failure)
{
    return failure.text.isEmpty() ? TRN_SGEmail::GetErrorText(failure.code) : failure.text;
}

// `path` counts only while `failure` is empty: after a failed download it still names the file
// that was removed.
struct StoredAttachment {
    QString path;
    mail::Outcome failure;
};

/// Two messages may bring attachments of one name, and an earlier one may still wait for its import: each is stored
/// under a name of its own (see CreateFreshFile), so no answer of the payer overwrites another before it is read.
StoredAttachment SaveUnderFreshName(const mail::Pop3Session& pop3, int index, const QString& folder,
                                    const QString& name)
{
    StoredAttachment stored;
    try {
        stored.path = CreateFreshFile(folder, name);
    } catch (const Error& failure) {
        // Caught here so that one name that can't be created costs only this attachment. In
        // ReceiveFiles the exception would end the whole reception, with the remaining messages
        // unread.
        return {{}, mail::Failure{0, failure.Message()}};
    }
    stored.failure = pop3.SaveAttachment(index, stored.path);
    // A partly written file must not stay in the folder, where it would look like a complete
    // answer. The message stays in the mailbox, so the attachment can be fetched again.
    if (stored.failure)
        QFile::remove(stored.path);
    return stored;
}

} // namespace

// Logout only marks the settings as stale, so the next use reads them anew. The handler captures
// `this`, so the object must stay at its address while subscribed; `logout_` is the last member
// and so the first to be destroyed.
TRN_SGEmail::TRN_SGEmail() : logout_(LoggingOut().Subscribe([this] { ResetSettings(); })) {}

TRN_SGEmail& PayerMail()
{
    // Built at the first call, and so subscribed to logout only from then on. All callers share
    // its settings and its current session.
    static TRN_SGEmail client;
    return client;
}

int TRN_SGEmail::LoadSettings()
{
    // Filled as a local and moved into place at the end, so an exception from a read leaves the
    // earlier settings and `loaded_` as they were.
    Settings settings;
    settings.smtpServer = kSmtpServer();
    settings.pop3Server = kPop3Server();
    settings.account = kAccount();
    settings.password = kPassword();
    settings.sender = kSender();
    // An account name with an @ can serve as the sender's address; any other leaves the sender
    // empty, and SendFiles then reports it.
    if (settings.sender.isEmpty() && settings.account.contains(u'@'))
        settings.sender = settings.account;
    settings.smtpSsl = kSmtpSsl();
    settings.pop3Ssl = kPop3Ssl();
    // Needs the SSL switches read above. A port of 0 becomes 995 with SSL or 110 without it for
    // POP3, and 465 or 25 for SMTP.
    settings.pop3Port = kPop3Port() ? kPop3Port() : settings.pop3Ssl ? 995 : 110;
    settings.smtpPort = kSmtpPort() ? kSmtpPort() : settings.smtpSsl ? 465 : 25;
    settings.attachmentFolder = kAttachmentFolder();
    // An empty folder stays empty so that ReceiveFiles can report it; with a slash added it would
    // become "/", the root folder.
    if (!settings.attachmentFolder.isEmpty() && !settings.attachmentFolder.endsWith(u'/'))
        settings.attachmentFolder += u'/';
    settings_ = std::move(settings);
    loaded_ = true;
    return 0;
}

int TRN_SGEmail::SendFiles(const QString& path, const QString& mask, const QString& recipient, QString& error)
{
    error.clear();
    try {
        if (!loaded_)
            LoadSettings();
        // Gathers all the missing settings into one text before any connection is made, so the
        // user can fill them in at one go. The result is still 0, so only `error` shows that
        // nothing was sent.
        if (settings_.smtpServer.isEmpty())
            error += "Nieokreślona nazwa serwera pocztowego (parametr SYSTEM.NFZMAIL\\SERWER).";
        if (settings_.account.isEmpty())
            error += "\r\nNieokreślona nazwa konta na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\NAZWAKONTA).";
        if (settings_.password.isEmpty())
            error += "\r\nNieokreślone hasło dla konta na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\HASLO).";
        if (settings_.sender.isEmpty())
            error += "\r\nNieokreślona nazwa email na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\EMAIL).";
        if (!error.isEmpty())
            return 0;

        mail::SmtpSession smtp({settings_.smtpServer, settings_.smtpPort, settings_.account, settings_.password,
                                settings_.smtpSsl, timeout});
        if (const mail::Outcome failure = smtp.Open()) {
            error = " Nie można zalogować się do serwera.\r\n" + Text(*failure);
            return failure->code;
        }

        QStringList files;
        // A mask that matches nothing leaves the list empty: no message goes out and `error` stays
        // empty.
        if (!mask.isEmpty()) {
            const QDir folder(path);
            for (const QString& name : folder.entryList({mask}, QDir::Files | QDir::Hidden, QDir::Unsorted))
                files << folder.filePath(name);
        } else if (QFileInfo(path).isFile()) {
            files << path;
        } else {
            error = " Nie można wysłać pliku: " + path;
        }
        // A file that fails does not stop those after it. The text is assigned, not appended, so
        // it names the last file that failed.
        for (const QString& file : files)
            if (const mail::Outcome failure = smtp.SendFile(settings_.sender, recipient, file))
                error = " Nie można wysłać pliku: " + file + "\r\n" + Text(*failure);
        return 0;
    } catch (const std::exception& exception) {
        const QString text = ErrorText(exception);
        // Callers judge by a non-empty `error`, so an exception without a text still needs one.
        error = text.isEmpty() ? "Błąd wysyłania wiadomości" : text;
        return 0;
    }
}

std::optional<QString> AttachmentTarget(const QString& folder, const QString& name)
{
    // Senders on either system may give a name with folders in it.
    const QString bare = name.section(QRegularExpression("[/\\\\]"), -1);
    // The cut at both kinds of slash turns "a/b\odp.xml" into "odp.xml"; a name that ends in a
    // slash comes out empty.
    if (bare.isEmpty() || bare == u"." || bare == u"..")
        return std::nullopt;
    const QString target = QDir(folder).absoluteFilePath(bare);
    // Checks the finished path and not just the name: its parent must be the folder itself. Both
    // sides go through Qt's absolute paths, so the slash that LoadSettings appends to the folder
    // makes no difference.
    if (QFileInfo(target).absolutePath() != QFileInfo(QDir(folder).absolutePath()).absoluteFilePath())
        return std::nullopt;
    return target;
}

// Pass an empty `error`: unlike SendFiles this does not clear it first, and text left in it counts
// as a failed check and ends the call with 0.
int TRN_SGEmail::ReceiveFiles(QString& error, QStringList& files)
{
    int saved = 0;
    QStringList received;
    try {
        if (!loaded_)
            LoadSettings();
        if (settings_.pop3Server.isEmpty())
            error = "Nieokreślona nazwa serwera pocztowego (parametr SYSTEM.NFZMAIL\\SERWER2).";
        if (settings_.account.isEmpty())
            error += "\r\nNieokreślona nazwa konta na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\NAZWAKONTA).";
        if (settings_.password.isEmpty())
            error += "\r\nNieokreślone hasło dla konta na serwerze pocztowym (parametr SYSTEM.NFZMAIL\\HASLO).";
        if (settings_.attachmentFolder.isEmpty())
            error += "\r\nNieokreślony katalog na odebrane załączniki(parametr SYSTEM.NFZMAIL\\KATALOGZAL).";
        else if (!QFileInfo(settings_.attachmentFolder).isDir())
            error += "\r\nNiepoprawny katalog na odebrane załączniki(parametr SYSTEM.NFZMAIL\\KATALOGZAL).";
        // Drops the line break in front when the first message was an appended one.
        error = error.trimmed();
        if (!error.isEmpty())
            return 0;

        mail::Pop3Session pop3({settings_.pop3Server, settings_.pop3Port, settings_.account, settings_.password,
                                settings_.pop3Ssl, timeout});
        // Declared after the session, so it is undone before the session is destroyed and
        // `receiving_` does not outlive what it points to, even on an exception.
        const ScopedValue receiving(receiving_, &pop3);
        int waiting = 0;
        if (const mail::Outcome failure = pop3.Open()) {
            error = "\r\nNie można zalogować się do serwera.\r\n" + Text(*failure);
        } else if (const mail::Outcome failure = pop3.Count(waiting)) {
            error = "\r\nNie można pobrać ilości wiadomości.\r\n" + Text(*failure);
        } else {
            // POP3 numbers messages from 1, and a deletion only marks a message until the session
            // ends. The numbers therefore don't shift while the loop deletes.
            for (int message = 1; message <= waiting; ++message) {
                if (const mail::Outcome failure = pop3.Fetch(message)) {
                    error = "\r\nNie można pobrać wiadomości.\r\n" + Text(*failure);
                    continue;
                }
                // Turns false at the first attachment that is not stored, which keeps the message
                // for another try. A message without attachments has nothing to fail and is
                // deleted too.
                bool remove = true;
                const QStringList names = pop3.AttachmentNames();
                for (int index = 0; index < names.size(); ++index) {
                    const std::optional<QString> bare = AttachmentTarget(settings_.attachmentFolder, names[index]);
                    const QString given = bare ? QFileInfo(*bare).fileName() : QString();
                    // A refused name becomes a failure like any other, so it takes the same path
                    // as a failed download: it is reported, and the message is kept.
                    const StoredAttachment stored =
                        bare ? SaveUnderFreshName(pop3, index, settings_.attachmentFolder, given)
                             : StoredAttachment{
                                   {}, mail::Failure{0, "Niedozwolona nazwa załącznika: \"" + names[index] + "\"."}};
                    if (stored.failure) {
                        error = "\r\nNie można pobrać załącznika.\r\n" + Text(*stored.failure);
                        remove = false;
                        continue;
                    }
                    received << stored.path;
                    // The sender's own name tells a package of another installation and its key, whatever name the
                    // file had to take here.
                    if (given.endsWith(".tve"))
                        RecordPackageSender(given, error);
                    // Only a file that is still there is counted. Its path is already in the list
                    // by then, so `files` may hold more entries than the result says.
                    if (QFileInfo::exists(stored.path))
                        ++saved;
                    else
                        remove = false;
                }
                if (remove)
                    if (const mail::Outcome failure = pop3.Delete(message))
                        error = "\r\nNie można usunąć wiadomości.\r\n" + Text(*failure);
            }
        }
    } catch (const std::exception& exception) {
        const QString text = ErrorText(exception);
        error = text.isEmpty() ? "Błąd odczytu wiadomości" : text;
    }
    // Stands after the handler so that files stored before an exception still reach the caller.
    files = received;
    return saved;
}

// The first eight characters of the name identify the installation: "ABCD1234_7.tve" gives
// "ABCD1234". The first package with a new key stores its sender; later ones from the same address
// change nothing, and one from a different address is only reported. None of this undoes the
// saving of the file.
void TRN_SGEmail::RecordPackageSender(const QString& fileName, QString& error)
{
    const QString key = fileName.left(8);
    // There is a sender only while ReceiveFiles holds a session open.
    const std::optional<QString> sender = receiving_ ? receiving_->Sender() : std::nullopt;
    if (!sender || sender->isEmpty()) {
        error += "\r\nNie można ustalić nadawcy pakietu " + fileName + ".";
        return;
    }
    const std::optional<db::Row> known =
        db::FirstRow(R"sql(SELECT nazwa FROM wart_kodowa WHERE slownik = :0 AND kod = :1)sql", "DEKLARACJE_MAILE", key);
    if (!known) {
        db::Execute(R"sql(INSERT INTO wart_kodowa (slownik, kod, nazwa) VALUES (:0, :1, :2))sql", "DEKLARACJE_MAILE",
                    key, *sender);
    } else if ((*known)["nazwa"].AsString() != *sender) {
        // Another sender must not take over the address to which that installation's declarations are answered.
        error += QString("\r\nPakiet %1 przysłał %2, a instalacja %3 ma zapisany adres %4; adresu nie zmieniono.")
                     .arg(fileName, *sender, key, (*known)["nazwa"].AsString());
    }
}

QString TRN_SGEmail::GetErrorText(int code)
{
    return mail::FailureText(code).value_or(kLibraryError);
}

QString TRN_SGEmail::GetSender() const
{
    const std::optional<QString> sender = receiving_ ? receiving_->Sender() : std::nullopt;
    // Outside a reception, or when the session knows no sender, this gives the library error text,
    // so the result is not always an address.
    return sender.value_or(kLibraryError);
}
