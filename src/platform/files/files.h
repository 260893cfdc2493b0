// Whole files, and temporary ones that no other user of the workstation can read.
#pragma once

#include <QByteArray>
#include <QString>

QByteArray ReadFile(const QString& path);

/// A failure raises and leaves an existing file as it was. The file is on the disk when this returns, so that
/// what is decided after it (a row committed, a mail deleted) never outlives it at a power cut.
void WriteFile(const QString& path, const QByteArray& bytes);

class QFileDevice;

/// Puts an open file's written bytes on the disk; raises when the system cannot.
void SyncFile(QFileDevice& file);
/// Puts on the disk the folder's entries (a file created, renamed or removed in it); raises when the system cannot.
void SyncFolder(const QString& folder);
/// Both for a file that is already closed: its data, then the entry in its folder.
void SyncStoredFile(const QString& path);

/// A path at which there is no file yet, in a private folder that is removed when the program ends.
QString MakeTempFileName(const QString& extension);
/// A new empty folder in that private folder, for files that must keep their own names.
QString MakeTempFolder();

/// Creates an empty file in `folder` under `name`, or where that is taken under "name(1).ext", "name(2).ext"... (the
/// part from the first dot on is kept), and gives its path: nothing already in the folder is overwritten, even by
/// another workstation that shares it. Raises when no name can be had.
QString CreateFreshFile(const QString& folder, const QString& name);
/// Moves the closed `file` into `folder` under `name`, or under the next name that CreateFreshFile would take, and
/// gives its new path. Nothing in the folder is replaced, even by another workstation that moves a file there under
/// the same name at the same moment; the file is whole under its new name or not there at all. Raises when no name
/// can be had.
QString MoveToFreshName(const QString& file, const QString& folder, const QString& name);
