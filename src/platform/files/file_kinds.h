// Telling documents from what would run when it is opened.
#pragma once

#include <QString>

/// A program, script, installer or launcher, by its name or by its content. The execute bit is no guide: network shares
/// set it on every file.
bool IsRunnableFile(const QString& path);
