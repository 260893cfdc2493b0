/*
 * Unpacks zip archives and single gzip or bzip2 streams through libarchive, with a limit on the
 * bytes that come out. A zip is read twice: the first pass only checks names and kinds, the second
 * writes. Both kinds of file are written by CopyData, and when it raises, its caller removes the
 * files it was writing before passing the error on. The Reader frees libarchive's handle on every
 * way out.
 */
#include "platform/files/unpacking.h"

#include "platform/values/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

using Reader = std::unique_ptr<archive, int (*)(archive*)>;

Reader Open(const QString& path, bool zip, const QString& password)
{
    Reader reader(archive_read_new(), archive_read_free);
    if (zip) {
        archive_read_support_format_zip(reader.get());
        if (!password.isEmpty())
            archive_read_add_passphrase(reader.get(), password.toUtf8().constData());
    } else {
        archive_read_support_filter_gzip(reader.get());
        archive_read_support_filter_bzip2(reader.get());
        // The raw format presents the whole decompressed stream as one entry, so CopyData serves
        // it as it does a zip entry.
        archive_read_support_format_raw(reader.get());
    }
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK)
        throw Error(QString("Plik jest uszkodzony lub nie można go odczytać: %1").arg(archive_error_string(reader.get())));
    return reader;
}

[[noreturn]] void Damaged(archive* reader)
{
    // libarchive may have no message to give, which is a null pointer.
    const char* detail = archive_error_string(reader);
    throw Error(QString("Plik jest uszkodzony: %1").arg(detail ? detail : "nieznany błąd"));
}

/// A name that stays below the folder: relative, without "..", "." or empty steps.
bool IsSafeName(const QString& name)
{
    // The colon rules out drive names such as "C:x", which are not relative to the folder.
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u':'))
        return false;
    // Backslashes separate steps here because ExtractZip later turns them into slashes: "a\..\b"
    // is seen as "a", "..", "b" and refused.
    QStringList steps = QString(name).replace(u'\\', u'/').split(u'/');
    // "docs/" splits into "docs" and an empty step, which is dropped. "docs//" still has an empty
    // step left and is refused.
    if (steps.last().isEmpty())
        steps.removeLast(); // a folder entry
    for (const QString& step : steps)
        if (step.isEmpty() || step == u"." || step == u"..")
            return false;
    return !steps.isEmpty();
}

/// Copies the current entry's data to `path`, counting against the limit.
void CopyData(archive* reader, const QString& path, qint64& left)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(path, file.errorString()));
    char block[64 * 1024];
    la_ssize_t got;
    while ((got = archive_read_data(reader, block, sizeof block)) > 0) {
        // Counts the bytes that really come out, not a size the archive declares, and does so
        // before the write. `left` is the caller's variable, so the entries of a zip share one
        // allowance: with a limit of 100, a file of 60 leaves 40, and one of 50 then raises.
        // Reaching exactly 0 is allowed.
        left -= got;
        if (left < 0)
            throw Error("Rozpakowany plik przekracza dopuszczalny rozmiar.");
        if (file.write(block, got) != got)
            throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(path, file.errorString()));
    }
    // Zero is the end of the entry; a negative count is a failure to read it.
    if (got < 0)
        Damaged(reader);
}

} // namespace

QStringList ExtractZip(const QString& zip, const QString& folder, qint64 limit, const QString& password)
{
    // The names and kinds are all checked before the first byte is written.
    {
        const Reader reader = Open(zip, true, password);
        archive_entry* entry = nullptr;
        int result;
        while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
            // A name that cannot be had becomes empty, which IsSafeName refuses.
            const char* name = archive_entry_pathname_utf8(entry);
            const QString text = name ? QString::fromUtf8(name) : QString();
            if (!IsSafeName(text))
                throw Error("Archiwum zawiera niedozwoloną nazwę pliku: " + text);
            const auto type = archive_entry_filetype(entry);
            // A hard link can carry the type of a regular file, so the link targets are looked at
            // as well as the type.
            if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) || archive_entry_symlink(entry))
                throw Error("Archiwum zawiera dowiązanie lub plik specjalny: " + text);
        }
        // The loop ends at any result but ARCHIVE_OK; only ARCHIVE_EOF means that all headers were
        // read.
        if (result != ARCHIVE_EOF)
            Damaged(reader.get());
    }

    QStringList written;
    try {
        // A libarchive reader only runs forward, so the second pass opens the file again.
        const Reader reader = Open(zip, true, password);
        const QDir target(folder);
        qint64 left = limit;
        archive_entry* entry = nullptr;
        int result;
        while ((result = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
            const QString name = QString::fromUtf8(archive_entry_pathname_utf8(entry)).replace(u'\\', u'/');
            const QString path = target.filePath(name);
            if (archive_entry_filetype(entry) == AE_IFDIR) {
                target.mkpath(name);
                continue;
            }
            // An archive need not hold an entry for a file's folder, or may hold it after the
            // file.
            target.mkpath(QFileInfo(name).path());
            // Listed before the copy, so that a file broken off halfway is removed too.
            written << path;
            CopyData(reader.get(), path, left);
        }
        if (result != ARCHIVE_EOF)
            Damaged(reader.get());
    } catch (...) {
        // Leaving the try block has already closed the file being written, which Windows requires
        // before it can be removed.
        for (const QString& path : written)
            QFile::remove(path);
        throw;
    }
    return written;
}

void DecompressStreamFile(const QString& source, const QString& target, qint64 limit)
{
    const Reader reader = Open(source, false, {});
    archive_entry* entry = nullptr;
    if (archive_read_next_header(reader.get(), &entry) != ARCHIVE_OK)
        Damaged(reader.get());
    // The raw format accepts any bytes, so a file that is not compressed would otherwise be copied
    // as it stands. The filter is known only once the file has been opened.
    const int filter = archive_filter_code(reader.get(), 0);
    if (filter != ARCHIVE_FILTER_GZIP && filter != ARCHIVE_FILTER_BZIP2)
        throw Error("Plik nie jest w formacie gzip ani bzip2.");
    try {
        CopyData(reader.get(), target, limit);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}
