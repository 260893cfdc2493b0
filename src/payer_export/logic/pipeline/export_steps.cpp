/*
 * Carries out the steps around one export as free functions that hold no state of their own: the
 * caller hands each the file name, the exporter and the progress. The file name is the thread
 * between them, since encrypting and packing move it to the file they made and the next step
 * starts from there. Failures, raised or returned, end as a progress message and a false result,
 * so the caller has only the bool to check. The helpers at the top build the sibling file names
 * and the messages that the steps share.
 */
#include "payer_export/logic/pipeline/export_steps.h"

#include "core/app_context.h"
#include "core/file_utils.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/payer_encryption.h"
#include "data/settings/setting.h"
#include "payer_export/logic/pipeline/backup_engine.h"
#include "payer_export/logic/pipeline/export_settings.h"
#include "platform/files/bzip2.h"
#include "platform/files/files.h"
#include "platform/files/zip_writer.h"
#include "platform/values/clock.h"
#include "settlement/logic/mail/payer_mail.h"
#include "settlement/logic/payer_codes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr auto kStopped = "Eksport przerwany.";

void Say(const TProgressCallback& progress, ProgressKind kind, const QString& text)
{
    if (progress)
        progress(kind, text, 0);
}

/// Reports the message of a folder check with its advice; true when there was none.
bool FolderOk(const TProgressCallback& progress, const QString& problem, const char* advice = nullptr)
{
    // An empty problem is the sign of a usable folder. Otherwise up to three errors are told in
    // order: the problem, the advice if there is any, and that the export is broken off.
    if (problem.isEmpty())
        return true;
    Say(progress, ProgressKind::Error, problem);
    if (advice)
        Say(progress, ProgressKind::Error, advice);
    Say(progress, ProgressKind::Error, kStopped);
    return false;
}

// Only the last extension is replaced, and the folder stays: "out/bill.05.xml" with ".pgp" gives
// "out/bill.05.pgp".
QString WithExtension(const QString& fileName, const QString& extension)
{
    const QFileInfo info(fileName);
    return QDir(info.path()).filePath(info.completeBaseName() + extension);
}

/// The bzip2 of the file beside it: the packed name, or the failure's text.
QString PackBzip2(const QString& file, const QString& target, QString& failure)
{
    // An existing target is not overwritten. The text in `failure` is replaced here, and the empty
    // name returned is what tells the caller that nothing was packed.
    if (QFile::exists(target)) {
        failure = "Błąd kompresowania pliku. Plik o podanej nazwie już istnieje: " + QFileInfo(target).fileName();
        return {};
    }
    // The whole file and its packed form are held in memory at once, so the size of an export
    // counts here.
    WriteFile(target, CompressBzip2(ReadFile(file)));
    return target;
}

} // namespace

QString DescribeLastExport(const IRN_Eksporty* exporter)
{
    if (!exporter)
        return {};
    QString version = exporter->GetVersion();
    if (!exporter->GetSubVersion().isEmpty())
        version += ";" + exporter->GetSubVersion();
    // MAX over no rows is NULL, so a message type that was never exported still gives one row,
    // with 'Brak' in place of the date.
    const QString last = db::Scalar<QString>(R"sql(
        SELECT COALESCE(CAST(MAX(date_trunc('seconds', komunikat_data)) AS TEXT), 'Brak')
          FROM ps_eksporty WHERE komunikat_typ = :0)sql",
                                             exporter->GetMessageType());
    return QString(" Wersja eksportu [%1]: %2").arg(exporter->GetMessageType(), version) + kCrLf +
           "Ostatni eksport wykonano w dniu:" + kCrLf + last;
}

bool PrepareExportFile(QString& fileName, bool sendByMail, IRN_Eksporty* exporter, const TProgressCallback& progress)
{
    try {
        QString folder = fileName;
        const QFileInfo given(fileName);
        // True only for a path that names a file. An empty name or one ending in "/" is left
        // alone, and the whole of it is then checked as the folder.
        if (exporter && !fileName.isEmpty() && !fileName.endsWith('/') && !given.fileName().isEmpty()) {
            folder = given.path();
            const bool text = exporter->GetMessageType() == u"REF" && exporter->GetVersion() == u"txt";
            const QString named = WithExtension(fileName, text ? ".tmp" : ".xml");
            // The final name is tested, not the one given: "out/bill.txt" becomes "out/bill.xml"
            // and is refused when that file exists. The exception is the "txt" version of REF,
            // which becomes "out/bill.tmp".
            if (QFile::exists(named)) {
                Say(progress, ProgressKind::Error, "Plik o podanej nazwie istnieje.");
                Say(progress, ProgressKind::Error, kStopped);
                return false;
            }
            fileName = named;
        }
        // The checks stop at the first problem, so one reason is reported at a time. The export
        // folder comes first, then the backup folder, then the folder of extra files, which is
        // checked as optional.
        if (!FolderOk(progress, CheckFolder(folder, "exportu")) ||
            !FolderOk(progress, CheckFolder(kBackupFolder(), "kopii zapasowej"),
                      "Proszę zweryfikować w konfiguratorze parametry składowania kopii zapasowych.") ||
            !FolderOk(progress, CheckFolder(kExtraFilesFolder(), "plików dodatkowych", FolderNeed::Optional),
                      "Proszę zweryfikować w konfiguratorze parametry składowania plików dodatkowych."))
            return false;
        if (!exporter)
            return true;
        if (sendByMail) {
            const QString key = exporter->GetMailAddressKey();
            // Looked up before the export runs, so that a missing address is told now and not
            // after the file has been written and the database backed up.
            if (ReadSetting(key).isEmpty()) {
                Say(progress, ProgressKind::Error,
                    "Nieokreślony adres (e-mail) docelowy dla komunikatu (parametr " + key + ")");
                Say(progress, ProgressKind::Error, kStopped);
                return false;
            }
        }
        // The exporter's own check comes last, when the folders and the address have already
        // passed; it gets the progress to report its reasons itself.
        return exporter->CanExport(progress);
    } catch (const std::exception& failure) {
        Say(progress, ProgressKind::Error, ErrorText(failure));
        return false;
    }
}

bool EncryptExportFile(QString& fileName, const TProgressCallback& progress)
{
    Say(progress, ProgressKind::Status, "Szyfrowanie pliku...");
    const QString target = WithExtension(fileName, ".pgp");
    try {
        if (DKLib32().EncodeFile(fileName, target)) {
            // The encrypted file is what is packed or mailed next: it is on the disk first.
            SyncStoredFile(target);
            // The name moves only once the encrypted file is complete, so after a failure the
            // caller still holds the source.
            fileName = target;
            Say(progress, ProgressKind::Information, "Szyfrowanie pliku zakończone poprawnie.");
            Say(progress, ProgressKind::Status, "Szyfrowanie pliku...zakończone poprawnie.");
            return true;
        }
        Say(progress, ProgressKind::Error, "Błąd szyfrowania pliku.");
        // The library's own reason is a second message, told only when there is one; control then
        // falls to the closing status below, as it does after an exception.
        if (const QString reason = DKLib32().LastFailure(); !reason.isEmpty())
            Say(progress, ProgressKind::Error, reason);
    } catch (const std::exception& failure) {
        Say(progress, ProgressKind::Error, ErrorText(failure));
    }
    Say(progress, ProgressKind::Status, "Szyfrowanie pliku...zakończone błędnie.");
    return false;
}

bool CompressExportFile(QString& fileName, const IRN_Eksporty* exporter, const TProgressCallback& progress)
{
    if (!exporter)
        return true;
    Say(progress, ProgressKind::Status, "Kompresowanie pliku...");
    const QString type = exporter->GetMessageType();
    // The text to report if no packed file comes out. PackBzip2 may replace it with a more exact
    // one, and an exception is appended to it.
    QString failure = "Błąd kompresowania pliku.";
    try {
        QString packed;
        // KOL and REF are zipped for any branch. Of the types left for bzip2, JGP takes the
        // exporter's own package extension and the rest take ".bz2".
        if (TRNFun::GetBranchSystemFamily() != u"KS" && type != u"KOL" && type != u"REF") {
            packed = PackBzip2(fileName, WithExtension(fileName, type == u"JGP" ? exporter->GetPackageExt() : ".bz2"),
                               failure);
        } else {
            packed = WithExtension(fileName, exporter->GetPackageExt());
            WriteZip(packed, {fileName});
            // On the disk before the file that it holds may go.
            SyncStoredFile(packed);
            // Only REF loses its unpacked file, and only after the archive has been synced; for
            // the other types the source stays beside the package.
            if (type == u"REF")
                QFile::remove(fileName);
        }
        if (!packed.isEmpty()) {
            fileName = packed;
            Say(progress, ProgressKind::Information, "Kompresowanie pliku zakończone poprawnie.");
            Say(progress, ProgressKind::Status, "Kompresowanie pliku...zakończone poprawnie.");
            return true;
        }
    } catch (const std::exception& error) {
        failure += " " + ErrorText(error);
    }
    Say(progress, ProgressKind::Error, failure);
    Say(progress, ProgressKind::Status, "Kompresowanie pliku...zakończone błędnie.");
    return false;
}

bool SendExportFileByMail(const QString& fileName, const QString& addressKey, const TProgressCallback& progress)
{
    const QString name = QFileInfo(fileName).fileName();
    // Left only by a successful sending or by the user's refusal to try again; there is no limit
    // on the number of tries.
    for (;;) {
        if (kVpnReminder() == u"1")
            TMessageBox::Info("Za chwilę nastąpi wysłanie paczek eksportu. \r\nProszę włączenie klienta VPN jeśli "
                              "oddział tego wymaga.",
                              "Eksport ");
        Say(progress, ProgressKind::Status, "Wysyłanie pliku <" + name + ">...");
        QString error;
        try {
            // Read anew on each try, so an address corrected in the settings while the question is
            // open is used by the next one.
            const QString address = ReadSetting(addressKey);
            if (address.isEmpty())
                error = "Nieokreślony adres (e-mail) docelowy dla danych rozliczeniowych (parametr "
                        "SYSTEM.NFZMail\\AdresRozl)";
            else
                PayerMail().SendFiles(QFileInfo(fileName).absoluteFilePath(), {}, address, error);
        } catch (const std::exception& failure) {
            error = ErrorText(failure);
            // An empty `error` means success below, so an exception without a text must be given
            // one or the file would count as sent.
            if (error.isEmpty())
                error = "Błąd wysyłania pliku.";
        }
        if (error.isEmpty()) {
            Say(progress, ProgressKind::Status, "Wysyłanie pliku...zakończone poprawnie.");
            Say(progress, ProgressKind::Information, "Wysyłanie pliku <" + name + "> zakończone poprawnie.");
            return true;
        }
        Say(progress, ProgressKind::Error, error);
        Say(progress, ProgressKind::Status, "Wysyłanie pliku...zakończone błędnie.");
        if (!TMessageBox::ConfirmWarning("Wysłanie pliku nie powiodło się. Czy chcesz wysłać jeszcze raz?",
                                         "Błąd wysyłania pliku"))
            return false;
    }
}

bool BackupDatabaseForExport(const TProgressCallback& progress)
{
    // Skipping gives true, because the caller mails nothing after a false result.
    if (AppCtxGeneral().GetDebugValue("FUNCTIONALITY", "Backup", "T") == u"N") {
        Say(progress, ProgressKind::Information, "Pominięto składowanie bazy danych.");
        return true;
    }
    try {
        TBackupEngine engine(progress);
        Say(progress, ProgressKind::Status, "Składowanie bazy danych.");
        engine.LoadSettings();
        const QString refusal = engine.Validate();
        if (!refusal.isEmpty()) {
            Say(progress, ProgressKind::Error, refusal);
            return false;
        }
        // A false result needs no error of its own here, since the engine reports the reason
        // through the same progress; only the closing status is added.
        if (engine.Execute(TBackupEngine::Kind::Full)) {
            Say(progress, ProgressKind::Status, "Składowanie bazy danych zakończone pomyślnie.");
            return true;
        }
    } catch (const std::exception& failure) {
        Say(progress, ProgressKind::Error, ErrorText(failure));
    }
    Say(progress, ProgressKind::Status, "Składowanie bazy danych zostało przerwane.");
    return false;
}

QString BuildExportReportFileName(const QString& folder, const QString& typeCode)
{
    const QString base = QDir(folder).filePath("Raport_eksportu_" + typeCode + "_" + Today().toString("yyyy-MM-dd"));
    QString name = base + ".CSV";
    // The first name has no number. With that one and "_1" taken, the loop ends at "_2". Nothing
    // is created here, so the name is free only at the moment of the test.
    for (int number = 1; QFile::exists(name); ++number)
        name = QString("%1_%2.CSV").arg(base).arg(number);
    return name;
}
