// The bzip2 format, in which files are exchanged with the payer.
#pragma once

#include <QByteArray>

QByteArray CompressBzip2(const QByteArray& bytes);

/// Raises when the data are damaged or of another format.
QByteArray DecompressBzip2(const QByteArray& bytes);
