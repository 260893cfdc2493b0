// Whole files, and temporary ones that no other user of the workstation can read.
#pragma once

#include <QByteArray>
#include <QString>

QByteArray ReadFile(const QString& path);

/// A failure raises and leaves an existing file as it was.
void WriteFile(const QString& path, const QByteArray& bytes);

/// A path at which there is no file yet, in a private folder that is removed when the program ends.
QString MakeTempFileName(const QString& extension);
