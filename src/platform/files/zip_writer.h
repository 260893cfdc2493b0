// Zip archives that go out: one or more files stored under their bare names, deflated.
#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

/// Writes `archive` anew with each of `files` under its file name alone, in the given order, with the permissions that
/// unpacking gives them. Raises Error, with no archive left behind, when a file cannot be read or the archive cannot be
/// written.
void WriteZip(const QString& archive, const QStringList& files,
              QFileDevice::Permissions entries = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther);
