// Packs a file with bzip2, or unpacks it, into its own folder under its name with another extension.
#pragma once

#include <QString>

namespace TBZippit {

/// The numbers appear in messages.
enum class Status { Failed = 0, Done = 1, TargetExists = 2 };

struct Result {
    Status status;
    /// Without its folder.
    QString targetName;
};

/// `extension` starts with its point: ".bz2".
Result CompressFile(const QString& source, const QString& extension);
/// Into a file with the extension ".xml".
Result DecompressFile(const QString& source);

} // namespace TBZippit
