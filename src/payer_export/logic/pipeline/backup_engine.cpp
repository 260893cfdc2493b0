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

bool TBackupEngine::Execute(Kind)
{
    const auto report = [this](ProgressKind kind, const QString& text, int value = 0) {
        if (progress_)
            progress_(kind, text, value);
    };
    const QString name = QString("%1_%2").arg(database_.isEmpty() ? QString("tavrel") : database_,
                                              Now().toString("yyyyMMdd_hhmmss"));
    const QString dump = QDir(folder_).filePath(name + ".sql");
    archive_ = QDir(folder_).filePath(name + ".zip");
    try {
        report(ProgressKind::Percent, {}, 0);
        db::DumpDatabase(db::DefaultConnection().Settings(), dump, [&] { QCoreApplication::processEvents(); });
        report(ProgressKind::Percent, {}, 50);
        WriteZip(archive_, {dump});
        // On the disk before the dump that it holds goes.
        SyncStoredFile(archive_);
        QFile::remove(dump);
        report(ProgressKind::Percent, {}, 100);
        return true;
    } catch (const std::exception& failure) {
        QFile::remove(dump);
        report(ProgressKind::Error, ErrorText(failure));
        archive_.clear();
        return false;
    }
}
