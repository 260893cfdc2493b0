// Folders and files that the user names.
#pragma once

#include <QString>

/// The user's own folder for the program's files; created when it is missing.
QString GetConfigFolder();

/// True also of an empty name.
bool IsDirectoryWritable(const QString& folder);

enum class FolderNeed { Optional, Required };

/// What is wrong with the folder, which `caption` describes; empty when nothing is.
QString CheckFolder(const QString& folder, const QString& caption, FolderNeed need = FolderNeed::Required);

/// Empty when the user cancels.
QString BrowseForFolder(const QString& title, const QString& startFolder = {});

/// Opens the file in its program, or tells the user why it cannot.
bool ShellOpenFile(const QString& file);
