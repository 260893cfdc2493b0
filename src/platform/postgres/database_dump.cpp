/*
 * Runs pg_dump as a child process, waits for it, and turns its exit into a plain return or an
 * Error. The connection keywords travel on the command line as one quoted libpq connection string,
 * while the password is split off into a temporary file named by PGPASSFILE. That file has to live
 * until the child has ended, since pg_dump opens it by itself.
 */
#include "platform/postgres/database_dump.h"

#include "platform/values/error.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>

namespace db {

namespace {

/// A value of a libpq connection string, quoted so that nothing in it is read as another keyword.
QString Quoted(QString value)
{
    // Backslashes are doubled first, or those that escape the quotes would be doubled too: a'b\c
    // becomes 'a\'b\\c'.
    value.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + value + '\'';
}

/// A line of a password file: every field matches this server exactly.
QString PasswordLine(const ConnectionSettings& settings, const QString& password)
{
    const auto field = [](QString value) {
        // An empty field becomes *, which libpq matches with anything; a colon is escaped because
        // it parts the fields.
        return value.isEmpty() ? QString("*") : value.replace('\\', "\\\\").replace(':', "\\:");
    };
    return field(settings.host) + ':' + field(settings.port) + ':' + field(settings.database) + ':' +
           field(settings.user) + ':' + field(password) + '\n';
}

} // namespace

void DumpDatabase(const ConnectionSettings& settings, const QString& target, const std::function<void()>& waiting)
{
    QMap<QString, QString> keywords = ConnectionKeywords(settings);
    // Taken out of the map, so that the loop over the keywords cannot put it on the command line.
    const QString password = keywords.take("password");
    keywords.insert("application_name", "Tavrel: kopia zapasowa");
    QStringList conninfo;
    for (const auto& [keyword, value] : keywords.asKeyValueRange())
        if (!value.isEmpty())
            conninfo << keyword + '=' + Quoted(value);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // libpq prefers PGPASSWORD to a password file, so an inherited one would win.
    environment.remove("PGPASSWORD");
    QTemporaryFile passwords; // created readable by this user alone
    if (!password.isEmpty()) {
        if (!passwords.open() || passwords.write(PasswordLine(settings, password).toUtf8()) < 0 || !passwords.flush())
            throw Error("Nie można przygotować połączenia dla kopii zapasowej: " + passwords.errorString());
        environment.insert("PGPASSFILE", passwords.fileName());
    }

    QProcess dump;
    dump.setProcessEnvironment(environment);
    dump.setProcessChannelMode(QProcess::SeparateChannels);
    dump.start("pg_dump", {"--format=plain", "--no-password", "--enable-row-security", "--file", target, "--dbname",
                           conninfo.join(' ')});
    dump.closeWriteChannel();
    const bool started = dump.waitForStarted(-1);
    // waitForFinished gives false when 100 ms pass without an end, and that is when the caller
    // gets its turn.
    while (started && dump.state() != QProcess::NotRunning && !dump.waitForFinished(100))
        if (waiting)
            waiting();
    if (started && dump.exitStatus() == QProcess::NormalExit && dump.exitCode() == 0)
        return;
    QFile::remove(target);
    const QString words = QString::fromUtf8(dump.readAllStandardError()).trimmed();
    // Standard error is empty when pg_dump could not be started; QProcess then tells why.
    throw Error("Błąd programu pg_dump: " + (words.isEmpty() ? dump.errorString() : words));
}

} // namespace db
