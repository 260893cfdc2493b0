/*
 * Runs a Python server as a child process for as long as the object lives, taking its port from
 * the first line that it prints. The other functions give tests what they need around such
 * servers: a port that refuses connections, a certificate with its key, and a mail with
 * attachments.
 */
#include "support/local_server.h"

#include "platform/values/error.h"
#include "support/sources.h"

#include <QDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

LocalServer::LocalServer(const QString& script, const QStringList& arguments)
{
    // Errors of the script show up in the test's own output, while standard output stays apart for
    // the port.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter, which has the servers' packages.
    process_.start("/usr/bin/python3", QStringList{ProjectRoot() + "/tests/support/servers/" + script} + arguments);
    // A read may bring only part of the line, so the wait repeats until the line is whole. It
    // gives up when 20 seconds pass without output or the process ends; the line then holds no
    // number and the constructor throws.
    while (!process_.canReadLine() && process_.waitForReadyRead(20'000)) {
    }
    bool number = false;
    port_ = process_.readLine().trimmed().toInt(&number);
    if (!number)
        throw Error("The test server " + script + " did not start.");
}

LocalServer::~LocalServer()
{
    process_.kill();
    process_.waitForFinished(5'000);
}

int ClosedPort()
{
    // Bound and closed again: nothing else on loopback takes it in the moment that a test needs.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the zeroed address is 0, which has the system choose a free one; getsockname
    // then tells which.
    bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

std::pair<QString, QString> MakeSelfSignedCertificate(const QString& folder)
{
    const QString certificate = QDir(folder).filePath("server.crt"), key = QDir(folder).filePath("server.key");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                              "-keyout", key, "-out", certificate});
    // The wait also fails when openssl cannot be started at all.
    if (!openssl.waitForFinished(30'000) || openssl.exitCode() != 0)
        throw Error("openssl could not make a certificate.");
    return {certificate, key};
}

QByteArray MimeMessage(const QString& from, const std::vector<std::pair<QString, QByteArray>>& attachments)
{
    QByteArray text = "From: " + from.toUtf8() + "\r\nTo: przychodnia@example.com\r\nSubject: odpowiedz\r\n"
                      "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"GRANICA\"\r\n\r\n"
                      "--GRANICA\r\nContent-Type: text/plain\r\n\r\nW zalaczeniu.\r\n";
    for (const auto& [name, content] : attachments)
        text += "--GRANICA\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
                "Content-Disposition: attachment; filename=\"" +
                name.toUtf8() + "\"\r\n\r\n" + content.toBase64() + "\r\n";
    // The two dashes after the boundary end the whole message, so even one without attachments is
    // complete.
    return text + "--GRANICA--\r\n";
}
