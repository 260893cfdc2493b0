#include "payer_export/logic/pipeline/backup_engine.h"

#include "payer_export/logic/pipeline/export_settings.h"
#include "platform/files/files.h"
#include "platform/files/zip_writer.h"
#include "platform/postgres/connection.h"
#include "platform/postgres/database_dump.h"
#include "platform/postgres/db.h"
#include "platform/values/clock.h"
#include "platform/values/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;

/// An empty file that only its owner can read or write, whatever the umask: a program that then writes it by its name
/// keeps that mode.
void CreatePrivateFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile))
        throw Error(QString("Nie można utworzyć pliku %1: %2").arg(path, file.errorString()));
}

void MakePrivate(const QString& path, QFileDevice::Permissions permissions)
{
    if (!QFile::setPermissions(path, permissions))
        throw Error(QString("Nie można ograniczyć dostępu do %1.").arg(path));
}

} // namespace

TBackupEngine::TBackupEngine(TProgressCallback progress) : progress_(std::move(progress)) {}

void TBackupEngine::LoadSettings()
{
    folder_ = kBackupFolder().trimmed();
    extraFolder_ = kExtraFilesFolder().trimmed();
    database_ = db::Scalar<QString>(R"sql(SELECT current_database())sql");
    user_ = db::Scalar<QString>(R"sql(SELECT session_user)sql");
}

QString TBackupEngine::Validate() const
{
    if (folder_.isEmpty())
        return "Brak katalogu docelowego dla kopii danych";
    if (!QDir(folder_).exists() || (!extraFolder_.isEmpty() && !QDir(extraFolder_).exists()))
        return "Podany folder nie istnieje";
    if (!extraFolder_.isEmpty() && QDir(folder_).canonicalPath() == QDir(extraFolder_).canonicalPath())
        return "Nie można zapisywać kopii zapasowych do katalogu z plikami dodatkowymi.";
    if (user_.isEmpty())
        return "Proszę podać nazwę użytkownika.";
    return {};
}

// A backup holds the installation's enciphered passwords with the prefix that deciphers them, and the key rings: the
// folder, the dump and the archive are readable by their owner alone. The dump and the archive are made in a
// private folder inside the backup folder and only the finished archive is moved beside the earlier ones, so that no
// one else can read them at any moment, not even when the backup folder is not this user's to close.
bool TBackupEngine::Execute(Kind)
{
    const auto report = [this](ProgressKind kind, const QString& text, int value = 0) {
        if (progress_)
            progress_(kind, text, value);
    };
    const QString name = QString("%1_%2").arg(database_.isEmpty() ? QString("tavrel") : database_,
                                              Now().toString("yyyyMMdd_hhmmss"));
    archive_.clear();
    try {
        report(ProgressKind::Percent, {}, 0);
        // Only its owner can close the folder; in another's the files below are private all the same.
        QFile::setPermissions(folder_, kOwnerFolder);
        const QTemporaryDir work(QDir(folder_).filePath(".kopia-XXXXXX"));
        if (!work.isValid())
            throw Error(QString("Nie można utworzyć folderu roboczego kopii w %1: %2").arg(folder_, work.errorString()));
        const QString dump = work.filePath(name + ".sql"), packed = work.filePath(name + ".zip");
        CreatePrivateFile(dump);
        db::DumpDatabase(db::DefaultConnection().Settings(), dump, [&] { QCoreApplication::processEvents(); });
        report(ProgressKind::Percent, {}, 50);
        WriteZip(packed, {dump}, kOwnerFile);
        MakePrivate(packed, kOwnerFile);
        SyncStoredFile(packed);
        // A second backup of the same second, from another desk or from the same one, gets a name of its own.
        try {
            archive_ = MoveToFreshName(packed, folder_, name + ".zip");
        } catch (const Error& failure) {
            throw Error(QString("Nie można zapisać kopii zapasowej %1.\n%2")
                            .arg(QDir(folder_).filePath(name + ".zip"), failure.Message()));
        }
        SyncFolder(folder_);
        report(ProgressKind::Percent, {}, 100);
        return true;
    } catch (const std::exception& failure) {
        report(ProgressKind::Error, ErrorText(failure));
        archive_.clear();
        return false;
    }
}
