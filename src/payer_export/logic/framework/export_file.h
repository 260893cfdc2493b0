// The file of one run: its text grows under the name and ".part", and takes the name once it is complete and closed.
#pragma once

#include "payer_export/logic/framework/export_format.h"

#include <QFile>

#include <memory>

class ExportFile {
public:
    /// Creates `path` + ".part"; raises when it cannot.
    ExportFile(QString path, ExportOutput output);
    /// A file that was not completed is removed.
    ~ExportFile();

    static QString TemporaryName(const QString& path) { return path + ".part"; }

    /// Raises when the text is not all on the disk.
    void Append(const QString& text);
    qint64 Size() const { return file_.size(); }
    /// Drops what was appended after `size`.
    void TruncateTo(qint64 size);
    /// Closes the file and gives it its name; raises when either fails, and the file keeps its temporary name.
    void Complete();
    /// Removes the file under whichever name it has; raises when it stays.
    void Remove();

private:
    [[noreturn]] void Refuse(const char* what) const;

    QString path_;
    ExportOutput output_;
    QFile file_;
    QByteArray bytes_;
    bool complete_ = false;
};
