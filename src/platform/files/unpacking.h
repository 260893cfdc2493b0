// Unpacking files that come from outside. Nothing is written outside the target folder, no link or device is made,
// and a file that would unpack to more than the limit stops with nothing of it left behind.
#pragma once

#include <QString>
#include <QStringList>

/// Extracts every entry of the zip file into `folder`, in archive order, and gives the paths written. Raises Error,
/// with nothing extracted, for an entry whose name is absolute or holds a ".." step, for a link or device, and for
/// damage or more than `limit` bytes in all.
QStringList ExtractZip(const QString& zip, const QString& folder, qint64 limit, const QString& password = {});

/// Writes the one stream of a gzip or bzip2 file to `target`. Raises Error, leaving no target, for damage, for another
/// format or for more than `limit` bytes.
void DecompressStreamFile(const QString& source, const QString& target, qint64 limit);
