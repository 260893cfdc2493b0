/*
 * Turns two sources, an ini file of connections and a typed address, into the same DatabaseEntry,
 * and keeps the last logon's database and user in logon.ini. Both readers leave the user and
 * password of the settings unset.
 */
#include "shell/session/databases.h"

#include "core/file_utils.h"
#include "platform/values/format.h"
#include "platform/values/ini_file.h"

#include <QRegularExpression>

namespace {

constexpr const char* kLogonSection = "Logon";

IniFile DefaultsFile()
{
    return IniFile(GetConfigFolder() + "/logon.ini");
}

} // namespace

std::vector<DatabaseEntry> ReadConnectionsFile(const QString& path)
{
    const IniFile file(path);
    std::vector<DatabaseEntry> entries;
    for (const QString& name : file.Sections()) {
        // Key names are lowered here, so HostName and hostname in the file both answer to the
        // lookups below.
        QMap<QString, QString> keys;
        for (const QString& key : file.Keys(name))
            keys[key.toLower()] = file.Read(name, key);
        for (const char* typed : {"user", "user_name", "password"})
            keys.remove(typed);
        // The order matters: members in braces are initialised left to right, and take() removes
        // what it returns. By the time options is copied, only the keys without a field of their
        // own remain.
        entries.push_back({name,
                           {.host = keys.take("hostname"),
                            .port = keys.take("port"),
                            .database = keys.take("database"),
                            .options = keys}});
    }
    return entries;
}

DatabaseEntry ParseDatabaseAddress(const QString& address)
{
    // The first group is greedy, so the split falls at the last slash:
    // "/var/run/postgresql/clinic" gives the folder "/var/run/postgresql" and the name "clinic".
    static const QRegularExpression form(R"(^(.+)/([^/]*)$)");
    static const QRegularExpression server(R"(^(.+?)(?::(\d+))?$)");
    static const QRegularExpression validName(R"(^[^ "',;]+$)");
    const QString wrongForm = Format("Adres bazy danych \"%s\" powinien mieć postać SERWER:PORT/NAZWA albo, dla "
                                     "serwera i jego zapasowych, SERWER:PORT,SERWER:PORT/NAZWA.",
                                     address);
    const QRegularExpressionMatch parts = form.match(address);
    if (!parts.hasMatch())
        throw Error(wrongForm);
    // The two lists grow in step, one item for each server. "a:5433,b/x" ends as hosts "a,b" and
    // ports "5433,", while "a:5433,b:5433/x" ends with the single port "5433".
    QStringList hosts;
    QStringList ports;
    for (const QString& named : parts.captured(1).split(',')) {
        const QRegularExpressionMatch host = server.match(named);
        if (!host.hasMatch())
            throw Error(wrongForm);
        hosts << host.captured(1);
        ports << host.captured(2);
    }
    // libpq takes one port for all the servers, or one for each; an empty one is the usual port.
    if (ports.count(ports.first()) == ports.size())
        ports = {ports.first()};
    // May be empty here, since the address form accepts nothing after the slash; the check below
    // refuses that with a message of its own.
    const QString name = parts.captured(2);
    if (!validName.match(name).hasMatch())
        throw Error("Nazwa bazy jest pusta, bądź zawiera niedozowolne znaki");
    return {name, {.host = hosts.join(','), .port = ports.join(','), .database = name}};
}

LogonDefaults LoadLogonDefaults()
{
    const IniFile file = DefaultsFile();
    return {file.Read(kLogonSection, "DefaultDB", "TAVREL"), file.Read(kLogonSection, "DefaultUser")};
}

void SaveLogonDefaults(const LogonDefaults& defaults)
{
    IniFile file = DefaultsFile();
    file.Write(kLogonSection, "DefaultDB", defaults.database);
    file.Write(kLogonSection, "DefaultUser", defaults.user);
    file.Save();
}
