// The steps around one run of an exporter: checking the folders and the export before it, and after it encrypting,
// packing, backing up and mailing its file. Each reports through the progress it is handed and gives whether it
// succeeded; none raises. A step that makes a new file changes the name it is given to that file; a step that fails
// leaves it at the last good one.
#pragma once

#include "payer_export/logic/framework/exporter.h"

#include <QString>

/// The version and last-export lines shown above the export's options; empty without an exporter.
QString DescribeLastExport(const IRN_Eksporty* exporter);

/// Checks the export's folder (`fileName`'s, or itself when it names a folder), the backup folders and, with an
/// exporter, its mail address and `CanExport`. A file name gets the extension of the exporter's file.
bool PrepareExportFile(QString& fileName, bool sendByMail, IRN_Eksporty* exporter, const TProgressCallback& progress);

/// Into a ".pgp" file beside it, for the payer's key; the source stays.
bool EncryptExportFile(QString& fileName, const TProgressCallback& progress);

/// bzip2 beside it, or zip for a branch of the "KS" family and for KOL and REF; nothing without an exporter.
bool CompressExportFile(QString& fileName, const IRN_Eksporty* exporter, const TProgressCallback& progress);

/// Asks again whether to try once more while the sending fails; each try reminds of the VPN when so set.
bool SendExportFileByMail(const QString& fileName, const QString& addressKey, const TProgressCallback& progress);

/// A backup of the database into the backup folder, unless the station's debug settings switch it off.
bool BackupDatabaseForExport(const TProgressCallback& progress);

/// "Raport_eksportu_TYPE_DATE.CSV" in `folder`, with "_1", "_2" ... while the name is taken.
QString BuildExportReportFileName(const QString& folder, const QString& typeCode);
