/*
 * Brings received files to the importer that can read them, whether given by name, fetched from
 * mail or downloaded by FTP. ImportFile judges a file by its first bytes, unpacks or decrypts it
 * into a temporary folder and calls itself on the result one level deeper, until XML reaches
 * DispatchMessage, which chooses the importer by the message's type and version. A stop is shared
 * through CancelRequested: Cancel sets it and halts the running importer or download, and the
 * steps that find it set throw Abort or end early. A false result means that something was not
 * imported.
 */
#include "payer_import/logic/received_files.h"

#include "core/rights.h"
#include "data/db.h"
#include "data/settings/secret_setting.h"
#include "data/settings/setting.h"
#include "data/payer_encryption.h"
#include "payer_import/logic/ftp_download.h"
#include "payer_import/logic/import_formats.h"
#include "platform/files/files.h"
#include "platform/files/unpacking.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"
#include "settlement/logic/mail/payer_mail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

/// Archives inside archives are followed this deep, and no deeper.
constexpr int kDepthLimit = 4;

constexpr SecretSetting kDrugArchivePassword{"SYSTEM.NFZExpImp\\HasloUBM"};

QString Name(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

TRN_ReceivedFiles::TRN_ReceivedFiles() = default;
TRN_ReceivedFiles::~TRN_ReceivedFiles() = default;

void TRN_ReceivedFiles::Report(ProgressKind kind, const QString& text, int value)
{
    if (OnProgress)
        OnProgress(kind, text, value);
}

// Does nothing until a stop is asked for. The Abort it throws unwinds through all nested
// ImportFile calls, so the remaining entries of an archive are not tried.
void TRN_ReceivedFiles::StopIfCancelled(const QString& text)
{
    if (!CancelRequested)
        return;
    Report(ProgressKind::Status, text);
    Report(ProgressKind::Information, text);
    Report(ProgressKind::Percent, {}, 0);
    throw Abort();
}

void TRN_ReceivedFiles::Cancel()
{
    // Set before the work is halted, so that code regaining control after Rollback or Stop finds
    // the flag and reports a cancellation, not a failure.
    CancelRequested = true;
    // Only an import that runs has anything to undo; a finished importer's transaction is long closed.
    if (current_ && current_->IsRunning())
        current_->Rollback();
    if (downloader_ && downloader_->IsRunning())
        downloader_->Stop();
}

// Goes by content, not by file name. An empty result stands for a file that cannot be opened or
// has fewer than 10 bytes. "XML" is not tested for: it is the answer for whatever matches no
// signature, so ProbeMessage has to cope with arbitrary content.
QString TRN_ReceivedFiles::SniffFileKind(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(10);
    if (head.size() < 10)
        return {};
    if (head.startsWith("PK"))
        return "ZIP";
    if (head.startsWith("BZ"))
        return "BZ2";
    if (head.startsWith("\x1f\x8b"))
        return "GZ";
    // The armour line is compared whole, and "-----BEGIN" is exactly the 10 bytes read; a shorter
    // read could not match it. The other form has the letters PGP from the third byte on.
    if (head == "-----BEGIN" || head.mid(2, 3) == "PGP")
        return "PGP";
    return "XML";
}

bool TRN_ReceivedFiles::ImportFile(const QString& fileName)
{
    return ImportFile(fileName, 0);
}

// The target lies in the caller's QTemporaryDir, which lasts until this call returns, so the
// import has to be finished with the file by then.
bool TRN_ReceivedFiles::ImportUnpacked(const QString& target, int depth, const QString& line)
{
    Report(ProgressKind::Information, line);
    return ImportFile(target, depth + 1);
}

namespace {

/// The new name is on the disk before the log names it.
bool RenameStored(const QString& from, const QString& to)
{
    // QFile::rename does not overwrite, so an existing target makes this fail. After a failed
    // SyncFolder the answer is also false, although the file already has its new name.
    if (!QFile::rename(from, to))
        return false;
    try {
        SyncFolder(QFileInfo(to).absolutePath());
    } catch (const Error&) {
        return false;
    }
    return true;
}

} // namespace

bool TRN_ReceivedFiles::ImportFile(const QString& given, int depth)
{
    QString fileName = given;
    const QString kind = SniffFileKind(fileName);
    StopIfCancelled("Import przerwany przez użytkownika.");

    if (Name(fileName).startsWith("odpwczyt", Qt::CaseInsensitive)) {
        // The new name carries the next import number, or 1 when the log is empty, in place of the
        // first 8 characters: with next at 57, "odpwczyt12.xml" becomes "odpw_57_12.xml". The kind
        // found above still holds, as only the name changes.
        const int next = db::Scalar<int>(R"sql(SELECT COALESCE(max(id_importu), 0) + 1 FROM ps_importy_log)sql");
        const QString renamed =
            QFileInfo(fileName).dir().filePath(QString("odpw_%1_%2").arg(next).arg(Name(fileName).mid(8)));
        // A failed rename ends the whole run through Abort, not just this file with a false
        // result.
        if (!RenameStored(fileName, renamed)) {
            const QString text = "Import przerwany, błąd zmiany nazwy pliku " + Name(fileName);
            Report(ProgressKind::Status, text);
            Report(ProgressKind::Error, text);
            Report(ProgressKind::Percent, {}, 0);
            throw Abort();
        }
        fileName = renamed;
    }

    // A file that could not be unpacked or decrypted is an answer that did not arrive, and the log says so.
    const auto unpackFailed = [&](const QString& status, const QString& error) {
        // fileName is captured by reference, so the log gets the name after a renaming.
        Report(ProgressKind::Status, status);
        Report(ProgressKind::Error, error);
        LogUnreadFile(fileName, error);
        return false;
    };
    // The received file has depth 0, so packed or encrypted files are opened at depths 0 to 4. At
    // depth 5 only XML is still imported; a file without a known kind goes on to the refusal at
    // the end.
    if (depth > kDepthLimit && !kind.isEmpty() && kind != u"XML")
        return unpackFailed("Błąd podczas rozpakowania pliku.", "Błąd podczas rozpakowywania pliku.");

    const QString name = Name(fileName);
    if (kind == u"ZIP" && QFileInfo(fileName).suffix() == u"tve") {
        // Packages of another installation's database go to the database import, which this program does not have.
        Report(ProgressKind::Information, "Importowanie pacjentów/deklaracji...");
        Report(ProgressKind::Information,
               "Błąd podczas importu pacjentów/deklaracji, zaimportuj plik ręcznie, aby znaleźć przyczynę błędu...");
        return true;
    }
    if (kind == u"ZIP") {
        Report(ProgressKind::Status, "Rozpakowanie pliku...");
        Report(ProgressKind::Information, "Rozpakowywanie pliku: " + name);
        // The folder and whatever is left in it are deleted when this block is left, also when an
        // Abort passes through.
        QTemporaryDir folder(QDir::temp().filePath("tavrel-XXXXXX"));
        QStringList entries;
        try {
            // The stored password is read only for archives with the suffix "ubm"; the comparison
            // is case-sensitive.
            entries = ExtractZip(fileName, folder.path(), unpackLimit,
                                 QFileInfo(fileName).suffix() == u"ubm" ? kDrugArchivePassword() : QString());
        } catch (const Error& error) {
            return unpackFailed("Błąd podczas rozpakowania pliku.", "Błąd podczas rozpakowywania pliku. " + error.Message());
        }
        Report(ProgressKind::Status, "Rozpakowanie pliku...zakończone poprawnie.");
        Report(ProgressKind::Information, "Plik rozpakowany pomyślnie.");
        bool result = true;
        for (const QString& entry : entries)
            if (QFileInfo(entry).isFile()) {
                // The call stands before "&& result" on purpose: the other way round, the first
                // failed entry would short-circuit the import of those after it. Entries are
                // removed one by one, which frees the space before the next is unpacked in turn.
                result = ImportFile(entry, depth + 1) && result;
                QFile::remove(entry);
            }
        return result;
    }
    if (kind == u"BZ2" || kind == u"GZ") {
        Report(ProgressKind::Status, "Rozpakowanie pliku...");
        Report(ProgressKind::Information, "Rozpakowywanie pliku: " + name);
        QTemporaryDir folder(QDir::temp().filePath("tavrel-XXXXXX"));
        // The name matters, as ImportFile looks at its beginning and suffix again. A GZ file just
        // loses its last suffix, "a.xml.gz" giving "a.xml", while a BZ2 file also gains one,
        // "a.bz2" giving "a.xml".
        const QString target = folder.filePath(kind == u"BZ2" ? QFileInfo(fileName).completeBaseName() + ".xml"
                                                               : QFileInfo(fileName).completeBaseName());
        try {
            DecompressStreamFile(fileName, target, unpackLimit);
        } catch (const Error& error) {
            return unpackFailed("Błąd podczas rozpakowywania pliku.", "Błąd podczas rozpakowywania pliku. " + error.Message());
        }
        Report(ProgressKind::Status, "Rozpakowanie pliku...zakończone poprawnie.");
        return ImportUnpacked(target, depth, "Plik rozpakowany pomyślnie.");
    }
    if (kind == u"PGP") {
        Report(ProgressKind::Status, "Deszyfrowanie pliku...");
        Report(ProgressKind::Information, "Deszyfrowanie pliku: " + name);
        QTemporaryDir folder(QDir::temp().filePath("tavrel-XXXXXX"));
        const QString target = folder.filePath(name + "1");
        bool decoded = false;
        try {
            // A false answer and a thrown Error are treated alike; the text for the report then
            // comes from LastFailure, or is a general one when that is empty.
            decoded = DKLib32().DecodeFile(fileName, target);
        } catch (const Error&) {
            decoded = false;
        }
        if (!decoded) {
            const QString reason = DKLib32().LastFailure();
            return unpackFailed("Błąd podczas deszyfrowania pliku.",
                                reason.isEmpty() ? QString("Błąd podczas deszyfrowania pliku.") : reason);
        }
        Report(ProgressKind::Status, "Deszyfrowanie pliku...zakończone poprawnie.");
        return ImportUnpacked(target, depth, "Deszyfrowanie pliku zakończone pomyślnie");
    }
    if (kind == u"XML")
        return DispatchMessage(fileName);

    // Only an empty kind gets this far, since each named kind has returned above. A readable file
    // of 1 to 9 bytes is reported and logged but still counts as success; one of 0 bytes does not.
    Report(ProgressKind::Error, "Błąd podczas importu pliku: " + name);
    Report(ProgressKind::Error, "Nieznany format pliku, plik nie może być wczytany.");
    LogUnreadFile(fileName, "Nieznany format pliku, plik nie może być wczytany.");
    // A few bytes of something else may be left alone, but a file with nothing in it, or one that cannot be read, is
    // an answer that did not arrive.
    const QFileInfo file(fileName);
    return file.size() > 0 && file.isReadable();
}

bool TRN_ReceivedFiles::DispatchMessage(const QString& fileName)
{
    // Dropped first, so that a file refused below does not leave the previous file's importer as
    // the current one.
    current_.reset();
    const QString name = Name(fileName);
    const ProbedMessage probed = ProbeMessage(fileName);
    QString error = probed.error;
    if (error.isEmpty()) {
        const Right right = IsContractMessage(probed.type) ? Right::ImportContracts : Right::ImportMessages;
        // Without the right the message is passed over: the result is true and nothing is logged
        // as unread, so the rest of the run is not marked as failed.
        if (!Rights().HasRight(right, Refusal::Shown))
            return true;
        auto chosen = ChooseImporter(probed.type, probed.version, probed.subVersion);
        // ChooseImporter answers with either a refusal text or an importer, so once error is empty
        // below, current_ is set.
        if (auto* refusal = std::get_if<QString>(&chosen))
            error = *refusal;
        else
            current_ = std::move(std::get<ChosenImporter>(chosen).importer);
    } else {
        LogUnreadFile(fileName, error);
    }
    if (!error.isEmpty()) {
        // A probe error was logged above without type and version; a refusal is logged here with
        // both. Each failure thus gets one log entry.
        if (probed.error.isEmpty())
            LogUnreadFile(fileName, error, probed.type, probed.version);
        Report(ProgressKind::Error, "Błąd podczas importu pliku: " + name + "\r\n" + error);
        return false;
    }

    bool result = true;
    // A stop may have come while the file was being probed; the import is then not started and the
    // check below throws.
    if (!CancelRequested) {
        Report(ProgressKind::Status, "Wczytywanie pliku XML.");
        Report(ProgressKind::Information, "Wczytywanie pliku: " + name);
        result = current_->Import(
            fileName, [this](ProgressKind kind, const QString& text, int value) { Report(kind, text, value); }, &probed);
    }
    // Looked at whatever Import returned, because Cancel may have rolled its work back in the
    // meantime.
    if (CancelRequested) {
        Report(ProgressKind::Information, ReportStamp() + " Import przerwany przez użytkownika.");
        Report(ProgressKind::Percent, {}, 0);
        throw Abort();
    }
    return result;
}

bool TRN_ReceivedFiles::ImportFromMail()
{
    try {
        Report(ProgressKind::Status, "Pobieranie wiadomości...");
        Report(ProgressKind::Information, "Pobieranie wiadomości z serwera");
        QString error;
        QStringList files;
        const int count = PayerMail().ReceiveFiles(error, files);
        bool result = true;
        // Three outcomes follow from error and count. An error with nothing fetched is a failure,
        // an error with some messages fetched imports those but returns false, and no error is a
        // success even with a count of 0.
        if (!error.isEmpty() && count > 0) {
            Report(ProgressKind::Error, "Błąd podczas pobierania jednej z wiadomości.\r\n" + error);
            // What was fetched is still imported, but the run is not a success.
            result = false;
        }
        if (error.isEmpty() || count > 0) {
            Report(ProgressKind::Status,
                   QString("Pobieranie wiadomości zakończone poprawnie. Liczba pobranych: %1.").arg(count));
            Report(ProgressKind::Information,
                   count == 1 ? QString("Pobierano 1 wiadomość.") : QString("Pobierano %1 wiadomości.").arg(count));
            for (const QString& file : files) {
                // A failed file only lowers the result; the files after it are still imported.
                if (!ImportFile(file))
                    result = false;
                if (CancelRequested)
                    break;
            }
            return result;
        }
        Report(ProgressKind::Status, "Błąd podczas pobierania wiadomości.");
        Report(ProgressKind::Error, "Błąd podczas pobierania wiadomości.\r\n" + error);
        return false;
    } catch (const std::exception& exception) {
        // An Abort from ImportFile ends here too, as a false result without a text of its own,
        // whereas ImportFromFtp passes it on to its caller.
        const QString text = dynamic_cast<const Abort*>(&exception) ? QString() : ErrorText(exception);
        Report(ProgressKind::Status, "Błąd podczas pobierania wiadomości.");
        Report(ProgressKind::Error, "Błąd podczas pobierania wiadomości.\r\n" + text);
        return false;
    }
}

bool TRN_ReceivedFiles::ImportFromFtp(TfRN_ImportFTP& downloader)
{
    // Lets Cancel reach the download while this method runs; the scope restores the former value
    // on every way out, so no pointer to the caller's object stays behind.
    const ScopedValue current(downloader_, &downloader);
    const auto interrupted = [this] {
        Report(ProgressKind::Status, "Import przerwany.");
        Report(ProgressKind::Error, ReportStamp() + " Import przerwany.");
    };
    QString folder = TextSetting{"SYSTEM.FTP\\SciezkaImp", "SX"}();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        Report(ProgressKind::Error, "Brak ścieżki dla plików importu (parametr SYSTEM.FTP\\SciezkaImp) ");
        interrupted();
        Report(ProgressKind::Percent, {}, 0);
        return false;
    }
    if (!folder.endsWith(u'/'))
        folder += u'/';

    QStringList signatures;
    // Each entry pairs a code with the version last recorded for it, such as "ABC=3"; dane_dod1 is
    // the column updated below after a successful import.
    for (const db::Row& row : db::Rows(R"sql(SELECT kod, dane_dod1 FROM wart_kodowa WHERE slownik = :0 AND status = :1)sql",
                                       "POZ_FTP_SYGN", "A"))
        signatures << row["kod"].AsString() + "=" + row["dane_dod1"].AsString();

    Report(ProgressKind::Status, "Pobieranie plików z serwera ftp...");
    int code = 0;
    QStringList versions, kinds;
    if (!downloader.Download(folder, false, code, versions, kinds, signatures)) {
        if (CancelRequested)
            Report(ProgressKind::Error, "Pobieranie słowników przerwane przez użytkownika.");
        else
            Report(ProgressKind::Error, QString("Podczas pobierania plików z serwera FTP wystąpił błąd: \r\n%1 - %2")
                                            .arg(code)
                                            .arg(FtpErrorText(code)));
        interrupted();
        Report(ProgressKind::Percent, {}, 0);
        return false;
    }
    Report(ProgressKind::Information, ReportStamp() + " Pobieranie plików zakończone");
    Report(ProgressKind::Status, "Pobieranie plików z serwera ftp...zakończone");
    Report(ProgressKind::Percent, {}, 0);
    Report(ProgressKind::Status, "Analiza plików...");
    const auto bar = [this](int position, int maximum) {
        if (onFileBar)
            onFileBar(position, maximum);
    };
    const int total = static_cast<int>(kinds.size());
    bar(0, total);
    for (int done = 0; done < total; ++done) {
        if (CancelRequested) {
            Report(ProgressKind::Error, "Pobieranie słowników przerwane przez użytkownika.");
            return false;
        }
        // An entry is the file, "=" and the kind. Splitting at the last "=" keeps one that belongs
        // to the path: "/x/a=b.lkz=ABC" gives "/x/a=b.lkz" and "ABC". A missing version reads as
        // empty through value().
        const QString file = kinds[done].section(u'=', 0, -2), kind = kinds[done].section(u'=', -1);
        const QString version = versions.value(done).section(u'=', -1);
        int result = 0;
        QString error;
        try {
            if (QFileInfo(file).suffix().compare("LKZ", Qt::CaseInsensitive) == 0) {
                // A version is held only once its dictionary has been read, so that a failed one is fetched again.
                if (ImportFile(file))
                    db::Execute(R"sql(UPDATE wart_kodowa SET dane_dod1 = :0 WHERE slownik = :1 AND kod = :2)sql",
                                version, "POZ_FTP_SYGN", kind);
                else
                    result = -1;
            } else {
                QString package = file;
                result = ImportDictionaryPackageFile(
                    package, error,
                    [this, bar](ProgressKind line, const QString& text, int value) {
                        // While a package is read the bar shows its own percentage out of 100;
                        // bar(done + 1, total) afterwards returns it to counting files. The
                        // returned flag asks the import to stop, which SectionPackageImport
                        // answers with Abort.
                        if (line == ProgressKind::Percent)
                            bar(value, 100);
                        else
                            Report(line, text);
                        return CancelRequested;
                    },
                    kind);
            }
        } catch (const Abort&) {
            // Has to stand before the general handler, which would otherwise report a stop as a
            // file that cannot be analysed.
            throw;
        } catch (const std::exception& exception) {
            Report(ProgressKind::Error, "Nie można przeanalizować pliku: " + file);
            Report(ProgressKind::Error, ErrorText(exception));
            interrupted();
            bar(0, total);
            return false;
        }
        if (result == 0) {
            if (onLineOk)
                onLineOk();
            bar(done + 1, total);
            continue;
        }
        // -1 is what the LKZ branch sets when ImportFile has failed and reported its own reason,
        // so no number is added. The first file that fails ends the run, and those after it are
        // not read.
        if (result != -1)
            Report(ProgressKind::Error, QString("Nr: %1, %2").arg(result).arg(error));
        interrupted();
        bar(0, total);
        return false;
    }
    Report(ProgressKind::Information, ReportStamp() + " Import zakończony pomyślnie.");
    Report(ProgressKind::Status, "Import zakończony.");
    return true;
}
