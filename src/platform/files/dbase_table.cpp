/*
 * Reads a dBase file through shapelib, whose handle stays open as long as the object lives.
 * Records and fields are numbered from 0; callers turn a name into a number with FieldIndex and
 * pass that to Value or Find.
 */
#include "platform/files/dbase_table.h"

#include "platform/values/error.h"

#include <QFile>

#include <shapefil.h>

struct DbaseTable::File {
    DBFHandle handle;
};

DbaseTable::DbaseTable(const QString& path) : file_(new File{DBFOpen(QFile::encodeName(path).constData(), "rb")})
{
    // A throw here skips the destructor, so DBFClose never gets a null handle.
    if (!file_->handle)
        throw Error(QString("Nie można odczytać pliku \"%1\".").arg(path));
}

DbaseTable::~DbaseTable()
{
    DBFClose(file_->handle);
}

int DbaseTable::RecordCount() const
{
    return DBFGetRecordCount(file_->handle);
}

bool DbaseTable::IsDeleted(int record) const
{
    return DBFIsRecordDeleted(file_->handle, record);
}

int DbaseTable::FieldIndex(const char* name) const
{
    const int index = DBFGetFieldIndex(file_->handle, name);
    if (index < 0)
        throw Error(QString("W pliku dBase nie ma pola \"%1\".").arg(name));
    return index;
}

QByteArray DbaseTable::Value(int record, int field) const
{
    // Copied at once, because shapelib reuses its buffer on the next read.
    return QByteArray(DBFReadStringAttribute(file_->handle, record, field)).trimmed();
}

std::optional<int> DbaseTable::Find(int field, const QByteArray& value) const
{
    for (int record = 0; record < RecordCount(); ++record) {
        // Compares trimmed bytes in the file's code page, so a `value` with outer spaces never
        // matches.
        if (Value(record, field) == value && !IsDeleted(record))
            return record;
    }
    return std::nullopt;
}
