#include "core/file_compression.h"

#include "platform/files/bzip2.h"
#include "platform/files/files.h"
#include "platform/values/error.h"

#include <QDir>

namespace TBZippit {
namespace {

Result Convert(const QFileInfo& source, const QString& extension, QByteArray (*convert)(const QByteArray&))
{
    const QString name = source.completeBaseName() + extension;
    const QString target = source.dir().filePath(name);
    if (QFileInfo::exists(target))
        return {Status::TargetExists, name};
    try {
        WriteFile(target, convert(ReadFile(source.filePath())));
        return {Status::Done, name};
    } catch (const Error&) {
        return {Status::Failed, name};
    }
}

} // namespace

Result CompressFile(const QString& source, const QString& extension)
{
    return Convert(QFileInfo(source), extension, CompressBzip2);
}

Result DecompressFile(const QString& source)
{
    return Convert(QFileInfo(source), ".xml", DecompressBzip2);
}

} // namespace TBZippit
