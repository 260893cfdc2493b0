// The backup that an export makes before its files are mailed: a dump of the database by the server's own tool, run
// as the logged-on user's role, zipped into the installation's backup folder, and readable by its owner alone.
#pragma once

#include "payer_export/logic/framework/progress.h"

#include <QString>

class TBackupEngine {
public:
    enum class Kind { Full };

    explicit TBackupEngine(TProgressCallback progress);

    /// The backup folders from the installation's settings, the database and the user from the connection.
    void LoadSettings();
    /// What makes the settings unusable; empty when nothing does.
    QString Validate() const;
    /// Dumps the database and zips it into the backup folder as "<database>_yyyyMMdd_hhmmss.zip", or, where a backup
    /// of that second is already there, as "<database>_yyyyMMdd_hhmmss(1).zip" and so on. False, with the reason
    /// reported, when it failed.
    bool Execute(Kind kind);

    /// The archive that the last Execute wrote.
    const QString& ArchiveName() const { return archive_; }

private:
    TProgressCallback progress_;
    QString folder_;
    QString extraFolder_;
    QString database_;
    QString user_;
    QString archive_;
};
