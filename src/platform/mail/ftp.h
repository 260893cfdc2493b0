// Fetching files from an FTP server. A transfer that receives nothing for the account's time-out is given up.
#pragma once

#include "platform/mail/mail.h"

#include <QString>

#include <functional>

namespace ftp {

struct Server {
    mail::Account account;
    /// Below the server's root; empty for the login folder.
    QString folder;
    bool passive = true;
    /// An HTTP proxy that tunnels the connection, "host:port"; empty for none.
    QString proxy;
    QString proxyUser, proxyPassword;
};

/// Gets the bytes received and the size expected (0 when unknown); false stops the transfer.
using Progress = std::function<bool(qint64 received, qint64 expected)>;

class Session {
public:
    explicit Session(Server server);
    ~Session();

    /// Logs in and enters the folder.
    mail::Outcome Connect();
    /// The file's size on the server, or nothing when it does not say.
    std::optional<qint64> Size(const QString& path);
    /// Writes the file to `target`; a failure leaves no target.
    mail::Outcome Fetch(const QString& path, const QString& target, const Progress& progress);
    /// Whether the last failure was a stalled transfer or a stop asked by the progress.
    bool Stalled() const { return stalled_; }
    bool Stopped() const { return stopped_; }
    /// Whether `Connect` failed because the server refused the folder.
    bool FolderRefused() const { return folderRefused_; }

private:
    struct Handle;
    Server server_;
    std::unique_ptr<Handle> handle_;
    bool stalled_ = false, stopped_ = false, folderRefused_ = false;
};

} // namespace ftp
