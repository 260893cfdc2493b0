/*
 * Builds a deflated zip with libarchive, going through the list of files in order and copying each
 * one in blocks. Every libarchive result goes through one check that raises Error, and a source
 * that cannot be read raises it too. Whatever is raised, the half-written archive is removed
 * before the error goes on to the caller.
 */
#include "platform/files/zip_writer.h"

#include "platform/values/error.h"

#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

using Archive = std::unique_ptr<archive, int (*)(archive*)>;

// Warnings raise as well, since libarchive's warning codes are below ARCHIVE_OK (0). A byte count
// from archive_write_data is zero or more and passes.
void Check(const Archive& writer, la_ssize_t result, const QString& archiveName)
{
    if (result < ARCHIVE_OK)
        throw Error(QString("Nie można zapisać archiwum %1: %2").arg(archiveName, archive_error_string(writer.get())));
}

/// The Unix mode of a set of permissions: Qt keeps the owner's, the group's and the others' three bits in the
/// fourth, second and first hexadecimal digits.
mode_t ModeOf(QFileDevice::Permissions permissions)
{
    const auto bits = static_cast<unsigned>(permissions.toInt());
    // ReadOwner | WriteOwner | ReadGroup | ReadOther is 0x6044, which gives 6, 4 and 4, so mode
    // 0644.
    return static_cast<mode_t>(((bits >> 12) & 7U) << 6 | ((bits >> 4) & 7U) << 3 | (bits & 7U));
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
    // The size goes into the header, so it must be set before the header is written and the data
    // follows.
    archive_entry_set_size(entry.get(), source.size());
    archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    Check(writer, archive_write_header(writer.get(), entry.get()), archiveName);
    while (!source.atEnd()) {
        const QByteArray block = source.read(64 * 1024);
        // An empty block alone does not tell a failed read from the end of the file, so the error
        // state decides.
        if (block.isEmpty() && source.error() != QFile::NoError)
            throw Error(QString("Nie można odczytać pliku %1: %2").arg(file, source.errorString()));
        Check(writer, archive_write_data(writer.get(), block.constData(), size_t(block.size())), archiveName);
    }
}

} // namespace

void WriteZip(const QString& archiveName, const QStringList& files, QFileDevice::Permissions entries)
{
    // An earlier archive of this name is gone even if the writing then fails.
    QFile::remove(archiveName);
    try {
        const Archive writer(archive_write_new(), archive_write_free);
        Check(writer, archive_write_set_format_zip(writer.get()), archiveName);
        Check(writer, archive_write_set_options(writer.get(), "zip:compression=deflate"), archiveName);
        Check(writer, archive_write_open_filename(writer.get(), QFile::encodeName(archiveName).constData()),
              archiveName);
        for (const QString& file : files)
            AddFile(writer, file, archiveName, ModeOf(entries));
        // Closing writes the zip's central directory and can fail. The deleter would close it too,
        // but its result is lost.
        Check(writer, archive_write_close(writer.get()), archiveName);
    } catch (...) {
        // The writer went out of scope with the try block, so the file is no longer held open
        // here.
        QFile::remove(archiveName);
        throw;
    }
}
