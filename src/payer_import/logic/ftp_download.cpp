/*
 * Brings a local folder of dictionary files up to date from an FTP server. Download checks its
 * arguments, opens one connection, has FetchFile get the index, picks the index lines newer than
 * the versions it was given, and fetches them one after another in index order. FetchFile works
 * through connection_, which Download must set beforehand. The two also share errorCode_: when
 * FetchFile has already set a code there, Download adds neither its own message nor its own code.
 * Progress goes out through optional callbacks, and Stop is noticed between steps and during a
 * transfer.
 */
#include "payer_import/logic/ftp_download.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/files/files.h"
#include "platform/files/unpacking.h"
#include "platform/mail/ftp.h"
#include "platform/values/scoped.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace {

// Holds a host with an optional port after a colon; Download splits the two.
constexpr TextSetting kServer{"SYSTEM.FTP\\SERVER"};
constexpr TextSetting kUser{"SYSTEM.FTP\\USER"};
constexpr TextSetting kFolder{"SYSTEM.FTP\\DICT_FOLDER"};
constexpr Switch kPassive{"SYSTEM.FTP\\PASSIVEMODE"};
constexpr Switch kDialUp{"SYSTEM.FTP\\NETCONNECT"};
// Zero means no proxy; the other proxy settings are read only when this is not zero.
constexpr NumberSetting kProxyKind{"SYSTEM.FTP\\PROXY", "X", 0, 1, 6};
constexpr TextSetting kProxyServer{"SYSTEM.FTP\\PROXYSERVER"};
constexpr NumberSetting kProxyPort{"SYSTEM.FTP\\PROXYPORT"};
constexpr TextSetting kProxyUser{"SYSTEM.FTP\\PROXYUSER"};

/// A dictionary file unpacks to no more than this.
constexpr qint64 kUnpackLimit = 2LL * 1024 * 1024 * 1024;

// Blanks around the number are accepted. Empty text, text with other characters and values outside
// the range of int give nullopt, so the caller chooses between a default and an error.
std::optional<int> Integer(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? std::optional(value) : std::nullopt;
}

// The kind is in upper case. The version is 0 when its field is not a number, and the path is
// empty when the line has fewer than five fields; FetchFile refuses an empty path.
struct IndexLine {
    QString kind;
    int version;
    QString path;
};

/// The lines between "TOC_MASTER" and "TOC_END"; each field but the last is followed by a tab.
std::vector<IndexLine> ReadIndex(const QString& path)
{
    QFile file(path);
    std::vector<IndexLine> lines;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    bool inside = false;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).remove(u'\r').remove(u'\n');
        if (line.trimmed().compare("TOC_MASTER", Qt::CaseInsensitive) == 0) {
            inside = true;
        } else if (line.trimmed().compare("TOC_END", Qt::CaseInsensitive) == 0) {
            inside = false;
        } else if (inside) {
            const QStringList fields = line.split(u'\t');
            // A line needs at least a kind and a version to be compared with what is held.
            if (fields.size() < 2)
                continue;
            lines.push_back({fields[0].toUpper(), Integer(fields[1]).value_or(0),
                             fields.size() > 4 ? fields[3] : QString()});
        }
    }
    return lines;
}

} // namespace

// The header only declares this nested class, so users of the header do not need the FTP session's
// own header.
class TfRN_ImportFTP::Connection : public ftp::Session {
public:
    using ftp::Session::Session;
};

QString FtpErrorText(int code)
{
    static const std::map<int, QString> texts{
        {1000, "błąd systemowy (przy uruchamianiu)"},
        {1001, "błąd podczas pobierania pliku (nie dotyczy pliku index)"},
        {1002, "błędne parametry wywołania"},
        {1003, "przerwanie pobierania słowników (tylko w trybie DEBUG)"},
        {1004, "brak połączenia z serwerem FTP"},
        {1005, "błąd podczas zmiany folderu źródłowego"},
        {1006, "błąd podczas pobierania pliku index"},
        {1008, "brak pliku indeksowego w folderze docelowym (parametru SYSTEM.FTP\\DICT_FOLDER)"},
        {1009, "błąd przy nawiązywaniu połączenia lub rozłączaniu z siecią OW NFZ (dla ustawionego NetConnect)"},
        {1010, "błąd ładowania biblioteki sconnect.dll (parametr SYSTEM.FTP\\NETCONNECT)"},
    };
    const auto found = texts.find(code);
    // Codes without an entry, 0 among them, give an empty string.
    return found == texts.end() ? QString() : found->second;
}

void TfRN_ImportFTP::Line(const QString& text) const
{
    if (report)
        report(text);
}

void TfRN_ImportFTP::ErrorLine(const QString& text) const
{
    // The empty line ends the progress line that was still waiting for its "Ok.", so the error
    // stands on a line of its own.
    Line({});
    Line(text);
}

QString TfRN_ImportFTP::KindName(const QString& kind) const
{
    // An aggregate returns one row even when nothing matches, and COALESCE turns its NULL into an
    // empty string. An unknown kind therefore gives an empty name, not a missing row.
    return db::Scalar<QString>(R"sql(SELECT COALESCE(max(nazwa), '') FROM wart_kodowa WHERE slownik = :0 AND kod = :1)sql",
                               "POZ_FTP_SYGN", kind);
}

bool TfRN_ImportFTP::Download(const QString& localFolder, bool dialUp, int& errorCode, QStringList& versions,
                              QStringList& kinds, const QStringList& signatures)
{
    // The object can be used for several downloads, so the state of the previous one is cleared
    // here. A Stop called before this point has no effect on the new run.
    stopRequested_ = aborted_ = indexFetched_ = false;
    errorCode_ = 0;
    versions.clear();
    kinds.clear();
    dialUp = dialUp || kDialUp();
    const ScopedValue running(running_, true);

    std::map<QString, int> working;
    for (const QString& signature : signatures) {
        // A signature has the form kind=version: "abc=3" is stored as ABC with version 3. Without
        // "=" the version text is empty, and the whole call ends with 1002 before any connection
        // is made. The kind is put in upper case because ReadIndex does the same and the two are
        // compared exactly. If a kind is given twice, the last one counts.
        const std::optional<int> version = Integer(signature.section(u'=', 1));
        if (!version)
            errorCode_ = 1002;
        working[signature.section(u'=', 0, 0).toUpper()] = version.value_or(0);
    }
    // File names are appended directly to this, here and in FetchFile, so it must end with a
    // slash.
    const QString folder = localFolder.endsWith(u'/') ? localFolder : localFolder + u'/';
    if (signatures.isEmpty() || localFolder.isEmpty() || !QFileInfo(localFolder).isDir())
        errorCode_ = 1002;
    if (errorCode_ != 0) {
        errorCode = errorCode_;
        return false;
    }

    if (dialUp) {
        // The payer's dial-up connector is a library of its own, which this program does not carry.
        Line("[Informacja] Nawiązywanie połączenia z siecią OW NFZ...");
        ErrorLine("[Błąd] Błąd ładowania biblioteki sconnect.dll.");
        errorCode = 1010;
        return false;
    }

    // "host:2121" gives port 2121; with no port, or one that is not a number, 21 is used.
    mail::Account account{kServer().section(u':', 0, 0), Integer(kServer().section(u':', 1)).value_or(21), kUser(),
                          kFtpPassword(), false, std::chrono::seconds(stallSeconds)};
    ftp::Server server{account, kFolder(), kPassive()};
    if (kProxyKind() != 0) {
        server.proxy = QString("%1:%2").arg(kProxyServer()).arg(kProxyPort());
        server.proxyUser = kProxyUser();
        server.proxyPassword = kFtpProxyPassword();
    }
    Connection connection(server);
    const ScopedValue current(connection_, &connection);

    // An early return from this lambda still reaches the common ending below, which hands out the
    // code and clears the lists on failure. A stop noticed between steps leaves the code at 0, so
    // files already fetched stay in the lists.
    const auto run = [&] {
        Line("[Informacja] Nawiązywanie połączenia z serwerem...");
        // Connect gives a true value on failure, as Fetch does further down.
        if (connection.Connect()) {
            if (connection.FolderRefused()) {
                ErrorLine("[Błąd]  Błąd podczas zmiany folderu na serwerze!");
                errorCode_ = 1005;
            } else {
                ErrorLine("[Błąd]  Brak połączenia z serwerem!");
                errorCode_ = 1004;
            }
            return;
        }
        if (reportOk)
            reportOk();
        Line({});
        if (stopRequested_)
            return;
        if (FetchFile("index", folder, 0, {}) != 0) {
            // A stalled transfer has already written its message and set its code.
            if (errorCode_ == 0) {
                ErrorLine("[Błąd]  Błąd podczas pobierania pliku indeksowego!");
                errorCode_ = 1006;
            }
            return;
        }
        if (stopRequested_)
            return;
        indexFetched_ = true;
        if (!QFileInfo::exists(folder + "index")) {
            ErrorLine("[Błąd]  Brak pliku indeksowego w folderze docelowym!");
            errorCode_ = 1008;
            return;
        }

        std::vector<IndexLine> kept;
        // Versions are compared here with those held at the start; the map is not changed until
        // the loop below. With 3 held, lines of versions 2 and 3 are dropped and 4 and 5 are kept.
        for (const IndexLine& line : ReadIndex(folder + "index"))
            if (working.contains(line.kind) && line.version > working[line.kind])
                kept.push_back(line);
        Line("[Informacja] Pobieranie słowników z serwera ftp.");
        int done = 0;
        if (listBar)
            listBar(0, static_cast<int>(kept.size()));
        for (const IndexLine& line : kept) {
            const int held = working[line.kind];
            const QString name = KindName(line.kind);
            // With 3 held, version 4 gives 4 < 4, which is false, so the file is fetched. Version
            // 5 gives 4 < 5, and the warning names version 4 as the missing one.
            if (held + 1 < line.version) {
                ErrorLine(QString("[Ostrzeżenie]  W spisie brakuje pliku %1, wersja %2").arg(name).arg(held + 1));
                working[line.kind] = line.version;
            } else {
                const int result = FetchFile(line.path, folder, line.version, line.kind);
                if (result != 0) {
                    if (errorCode_ == 0) {
                        ErrorLine(name.isEmpty()
                                      ? QString("[Błąd]  Błąd podczas pobierania pliku %1=%2").arg(line.kind).arg(line.version)
                                      : QString("[Błąd]  Błąd podczas pobierania pliku %1, wersja %2")
                                            .arg(name)
                                            .arg(line.version));
                        errorCode_ = 1001;
                    }
                    return;
                }
                // The path is cut the same way as in FetchFile, so this names the file stored
                // there: "A/B\C" becomes C in the local folder.
                const QString local = folder + line.path.section(QRegularExpression("[/\\\\]"), -1);
                kinds << local + "=" + line.kind;
                versions << local + "=" + QString::number(line.version);
                // Moves the held version on, so that the next version of the same kind follows
                // without a gap.
                working[line.kind] = line.version;
            }
            if (listBar)
                listBar(++done, static_cast<int>(kept.size()));
            if (stopRequested_)
                return;
        }
        Line({});
        Line("[Informacja] Pobieranie słowników zakończone.");
    };
    run();
    errorCode = errorCode_;
    // One failed file empties both lists, though files fetched before it stay in the folder.
    if (errorCode_ != 0) {
        versions.clear();
        kinds.clear();
    }
    return errorCode_ == 0;
}

// Returns 0 on success, 7 after a stop, 6 when the file could not be stored, and -1 for other
// failures. An empty kind marks the index and only changes the message.
int TfRN_ImportFTP::FetchFile(const QString& path, const QString& folder, int version, const QString& kind)
{
    if (kind.isEmpty()) {
        Line("[Informacja] Pobieranie listy plików ...");
    } else {
        const QString name = KindName(kind);
        Line(QString("[Informacja] Pobieranie pliku %1, wersja %2...").arg(name.isEmpty() ? kind + " nr" : name).arg(version));
    }
    // The payer's names are reduced to their last component: nothing is written outside the local folder.
    const QString bare = path.section(QRegularExpression("[/\\\\]"), -1);
    if (bare.isEmpty() || bare == u"." || bare == u"..")
        return -1;
    // Transfers write to the temporary name, so a broken one does not leave a partial file under
    // the final name.
    const QString target = folder + bare, temporary = folder + "FtpPatch.FtpPatch";
    QFile::remove(temporary);
    if (fileBar)
        fileBar(0);
    if (aborted_)
        return -1;

    Connection& connection = *connection_;
    const auto fetch = [&](const QString& remote, qint64 expected) {
        int last = -1;
        return connection.Fetch(remote, temporary, [&](qint64 received, qint64 known) {
            // The size reported with the transfer comes first, then the one asked for beforehand.
            // 512 of 2048 bytes give 25, and the bar is called only when the whole percentage
            // changes.
            const qint64 size = known > 0 ? known : expected;
            // With no size known the bar stays where it is.
            if (size > 0 && fileBar) {
                const int percent = static_cast<int>(received * 100 / size);
                if (percent != last)
                    fileBar(last = percent);
            }
            return !stopRequested_;
        });
    };
    const auto stalled = [&] {
        ErrorLine("[Błąd] Zbyt wolny transfer plików!");
        aborted_ = true;
        // Setting the code here keeps Download from reporting the same failure again.
        errorCode_ = indexFetched_ ? 1001 : 1003;
        return -1;
    };

    const qint64 plainSize = connection.Size(path).value_or(0);
    int result = -1;
    // The packed file is tried first. If it cannot be fetched for a reason other than a stop or a
    // stall, or does not unpack, the plain file is fetched below.
    if (!fetch(path + ".bz2", connection.Size(path + ".bz2").value_or(plainSize))) {
        try {
            DecompressStreamFile(temporary, target, kUnpackLimit);
            result = 0;
        } catch (const Error&) {
            // Unpacking writes straight to the target, so a failure may leave part of a file
            // there.
            QFile::remove(target);
            result = 6;
        }
        QFile::remove(temporary);
    } else if (connection.Stopped()) {
        return 7;
    } else if (connection.Stalled()) {
        return stalled();
    }
    if (result != 0) {
        if (fileBar)
            fileBar(0);
        if (fetch(path, plainSize)) {
            QFile::remove(temporary);
            if (connection.Stopped())
                return 7;
            return connection.Stalled() ? stalled() : -1;
        }
        // QFile::rename does not overwrite, so an older file of this name has to go first.
        QFile::remove(target);
        if (!QFile::rename(temporary, target)) {
            QFile::remove(temporary);
            return 6;
        }
        result = 0;
    }
    // The version of the file is held once it is read: the file is on the disk before that.
    try {
        SyncStoredFile(target);
    } catch (const Error& error) {
        ErrorLine("[Błąd] " + error.Message());
        QFile::remove(target);
        return 6;
    }
    // With no size known, or only that of the plain file, the bar may not have reached its end.
    if (fileBar)
        fileBar(100);
    if (reportOk)
        reportOk();
    return result;
}
