// Sending files by SMTP and fetching messages and their attachments by POP3. With SSL the server's certificate and
// host name are checked before anything is sent. No call waits longer than the account's time-out for the server.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace mail {

struct Account {
    QString server;
    int port = 0;
    QString user;
    QString password;
    bool ssl = false;
    /// For connecting, and for a server that stops answering.
    std::chrono::milliseconds timeout{30'000};
};

/// A failure of the library or of the server, with its text.
struct Failure {
    int code = 0;
    QString text;
};

/// Empty on success.
using Outcome = std::optional<Failure>;

/// One SMTP session: logged in by `Open`, then one message for each file.
class SmtpSession {
public:
    explicit SmtpSession(Account account);
    ~SmtpSession();

    Outcome Open();
    /// A message from `from` to `to` with an empty subject, a body of one space and the file attached under its name.
    Outcome SendFile(const QString& from, const QString& to, const QString& path);

private:
    struct Handle;
    Account account_;
    std::unique_ptr<Handle> handle_;
};

/// One POP3 session. Messages are numbered from 1; those deleted go when the session ends.
class Pop3Session {
public:
    explicit Pop3Session(Account account);
    ~Pop3Session();

    Outcome Open();
    Outcome Count(int& messages);
    /// Makes that message the current one.
    Outcome Fetch(int message);
    /// The current message's attachments, by the names that the sender gave them (possibly empty or with folders).
    QStringList AttachmentNames() const;
    /// Writes the decoded content of the current message's attachment to `path`.
    Outcome SaveAttachment(int index, const QString& path) const;
    /// The address of the current message's sender.
    std::optional<QString> Sender() const;
    Outcome Delete(int message);

private:
    struct Handle;
    struct Message;
    Account account_;
    std::unique_ptr<Handle> handle_;
    std::unique_ptr<Message> current_;
};

/// The library's text for one of its codes, or nothing.
std::optional<QString> FailureText(int code);

} // namespace mail
