// Servers that a test starts on loopback and stops at its end: the mail and FTP servers of tests/support/servers.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

class LocalServer {
public:
    /// Runs support/servers/SCRIPT with the arguments and waits for the port that it announces.
    LocalServer(const QString& script, const QStringList& arguments);
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;
    ~LocalServer();

    int Port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

/// A port on loopback at which nothing listens.
int ClosedPort();

/// A self-signed certificate for "localhost" and its key, written into `folder`: {certificate, key}.
std::pair<QString, QString> MakeSelfSignedCertificate(const QString& folder);

/// A message as a mail server hands it over, with one part for each attachment {name, content}.
QByteArray MimeMessage(const QString& from, const std::vector<std::pair<QString, QByteArray>>& attachments);
