// A dBase file (.dbf), opened for reading.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class DbaseTable {
public:
    /// Raises when the file cannot be read.
    explicit DbaseTable(const QString& path);
    ~DbaseTable();

    int RecordCount() const;
    bool IsDeleted(int record) const;
    /// Whatever the case of the name. Raises when there is no such field.
    int FieldIndex(const char* name) const;
    /// As it is stored, in the file's code page, without the padding.
    QByteArray Value(int record, int field) const;
    /// The first record that is not deleted and holds this value.
    std::optional<int> Find(int field, const QByteArray& value) const;

private:
    struct File;
    std::unique_ptr<File> file_;
};
