/*
 * Writes an export under a temporary name, flushing after each append so that a failed write shows
 * at once. Complete syncs the contents, closes, and renames the file, in that order; without it or
 * Remove, the destructor deletes what was written.
 */
#include "payer_export/logic/framework/export_file.h"

#include "platform/files/files.h"
#include "platform/values/error.h"

#include <QFileInfo>
#include <QStringEncoder>

ExportFile::ExportFile(QString path, ExportOutput output)
    : path_(std::move(path)), output_(output), file_(TemporaryName(path_))
{
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw Error(QString("Nie można utworzyć pliku \"%1\". %2").arg(file_.fileName(), file_.errorString()));
}

ExportFile::~ExportFile()
{
    if (!complete_) {
        file_.close();
        file_.remove();
    }
}

void ExportFile::Refuse(const char* what) const
{
    throw Error(QString(what).arg(file_.fileName(), file_.errorString()));
}

void ExportFile::Append(const QString& text)
{
    if (output_.kind == ExportOutput::Kind::Text) {
        bytes_ = Encode(text, output_.codePage);
    } else {
        // A batch's text is some megabytes: it is encoded into the same buffer each time.
        QStringEncoder utf8(QStringEncoder::Utf8);
        // The first size is an upper bound; the second trims the buffer to the bytes really
        // produced.
        bytes_.resize(utf8.requiredSpace(text.size()));
        bytes_.resize(utf8.appendToBuffer(bytes_.data(), text) - bytes_.data());
    }
    if (file_.write(bytes_) != bytes_.size() || !file_.flush())
        Refuse("Nie można zapisać pliku \"%1\". %2");
}

void ExportFile::TruncateTo(qint64 size)
{
    // Resizing does not move the write position. Without the seek, cutting 800 bytes to 500 would
    // leave the next append at 800, after a gap.
    if (!file_.resize(size) || !file_.seek(size))
        Refuse("Nie można zapisać pliku \"%1\". %2");
}

void ExportFile::Complete()
{
    // The run is recorded as done once this returns: its file, text and name, must be on the disk by then.
    if (!file_.flush())
        Refuse("Nie można zapisać pliku \"%1\". %2");
    SyncFile(file_);
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        Refuse("Nie można zapisać pliku \"%1\". %2");
    // QFile::rename does not overwrite, so an existing file of that name makes this fail.
    if (!file_.rename(path_))
        throw Error(QString("Nie można nadać plikowi nazwy \"%1\". %2").arg(path_, file_.errorString()));
    // Set before the folder sync, so that the destructor keeps the renamed file even if that sync
    // raises.
    complete_ = true;
    SyncFolder(QFileInfo(path_).absolutePath());
}

void ExportFile::Remove()
{
    file_.close();
    const QString name = file_.fileName();
    if (QFile::exists(name) && !QFile::remove(name))
        throw Error(QString("[Błąd]  Nie udało się usunąć pliku: %1").arg(name));
    complete_ = true;
}
