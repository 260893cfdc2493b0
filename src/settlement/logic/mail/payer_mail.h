// The mail of the payer's messages: export packages go out as attachments, one message a file, and the payer's answers
// are fetched from the mailbox into the attachment folder. Every failure ends in the error text, never in an exception.
#pragma once

#include "platform/values/event.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace mail {
class Pop3Session;
}

class TRN_SGEmail {
public:
    TRN_SGEmail();

    /// Always 0.
    int LoadSettings();
    /// The settings are read again at the next use.
    void ResetSettings() { loaded_ = false; }

    /// With a mask `path` is a folder and every file in it that matches is sent; without one `path` is the file. The
    /// result is the code of a failed login, else 0; callers take a non-empty `error` as a failure of the sending.
    int SendFiles(const QString& path, const QString& mask, const QString& recipient, QString& error);
    /// Saves the attachments of every waiting message into the attachment folder, each under a name that no file
    /// there has yet, and deletes each message once all its attachments are stored whole. `files` gets their full
    /// paths; the result is how many were saved.
    int ReceiveFiles(QString& error, QStringList& files);

    /// "Błąd w bibliotece." for a code that the library does not know.
    static QString GetErrorText(int code);
    /// The sender of the message being received.
    QString GetSender() const;

    /// The longest wait for a server that does not answer.
    std::chrono::milliseconds timeout{30'000};

private:
    void RecordPackageSender(const QString& fileName, QString& error);

    struct Settings {
        QString smtpServer, pop3Server, account, password, sender, attachmentFolder;
        bool smtpSsl = false, pop3Ssl = false;
        int smtpPort = 0, pop3Port = 0;
    } settings_;
    bool loaded_ = false;
    const mail::Pop3Session* receiving_ = nullptr;
    Subscription logout_;
};

/// The program's one mail client.
TRN_SGEmail& PayerMail();

/// Where an attachment of that name may be stored in `folder`: under its last name component only, and never for an
/// empty name, "." or "..".
std::optional<QString> AttachmentTarget(const QString& folder, const QString& name);
