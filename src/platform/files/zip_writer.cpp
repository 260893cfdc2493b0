#include "platform/files/zip_writer.h"

#include "platform/values/error.h"

#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

using Archive = std::unique_ptr<archive, int (*)(archive*)>;

void Check(const Archive& writer, la_ssize_t result, const QString& archiveName)
{
    if (result < ARCHIVE_OK)
        throw Error(QString("Nie można zapisać archiwum %1: %2").arg(archiveName, archive_error_string(writer.get())));
}

/// The Unix mode of a set of permissions.
mode_t ModeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    for (const auto& [permission, bit] : {std::pair{QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200},
                                          {QFileDevice::ExeOwner, 0100}, {QFileDevice::ReadGroup, 040},
                                          {QFileDevice::WriteGroup, 020}, {QFileDevice::ExeGroup, 010},
                                          {QFileDevice::ReadOther, 04}, {QFileDevice::WriteOther, 02},
                                          {QFileDevice::ExeOther, 01}})
        if (permissions.testFlag(permission))
            mode |= static_cast<mode_t>(bit);
    return mode;
}

void AddFile(const Archive& writer, const QString& file, const QString& archiveName, mode_t mode)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        throw Error(QString("Nie można odczytać pliku %1: %2").arg(file, source.errorString()));
    const QFileInfo info(file);
    const std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), info.fileName().toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), mode);
    archive_entry_set_size(entry.get(), source.size());
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    Check(writer, archive_write_header(writer.get(), entry.get()), archiveName);
    while (!source.atEnd()) {
        const QByteArray block = source.read(64 * 1024);
        if (block.isEmpty() && source.error() != QFile::NoError)
            throw Error(QString("Nie można odczytać pliku %1: %2").arg(file, source.errorString()));
        Check(writer, archive_write_data(writer.get(), block.constData(), size_t(block.size())), archiveName);
    }
}

} // namespace

void WriteZip(const QString& archiveName, const QStringList& files, QFileDevice::Permissions entries)
{
    QFile::remove(archiveName);
    try {
        const Archive writer(archive_write_new(), archive_write_free);
        Check(writer, archive_write_set_format_zip(writer.get()), archiveName);
        Check(writer, archive_write_set_options(writer.get(), "zip:compression=deflate"), archiveName);
        Check(writer, archive_write_open_filename(writer.get(), QFile::encodeName(archiveName).constData()),
              archiveName);
        for (const QString& file : files)
            AddFile(writer, file, archiveName, ModeOf(entries));
        Check(writer, archive_write_close(writer.get()), archiveName);
    } catch (...) {
        QFile::remove(archiveName);
        throw;
    }
}
