/*
 * Judges whether a file would run when opened, by its extension and by the MIME types of its name
 * and its content. One hit is enough, so a harmless name does not hide a program and a harmless
 * content does not excuse a runnable name.
 */
#include "platform/files/file_kinds.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {

/// Scripts of most languages are subtypes of the first.
constexpr const char* kRunnableTypes[] = {
    "application/x-executable",   "application/x-pie-executable", "application/x-sharedlib",
    "application/x-shellscript",  "application/x-desktop",        "application/x-ms-dos-executable",
    "application/x-msi",          "application/x-ms-shortcut",    "application/x-mswinurl",
    "application/x-java-archive", "application/x-java-jnlp-file", "application/vnd.debian.binary-package",
    "application/x-rpm",          "application/vnd.flatpak.ref",
};

/// For what the desktop's list of types may not know.
constexpr auto kRunnableExtensions = "appimage bat cmd com cpl desktop exe flatpak hta jar js jse lnk msi php pif pl "
                                     "ps1 py pyc reg run scr sh snap tcl url vbe vbs wsf";

bool IsRunnableType(const QMimeType& type)
{
    // inherits() also accepts types derived from a listed one, so subtypes need no entry of their
    // own.
    return std::any_of(std::begin(kRunnableTypes), std::end(kRunnableTypes),
                       [&](const char* name) { return type.inherits(name); });
}

} // namespace

bool IsRunnableFile(const QString& path)
{
    const QMimeDatabase types;
    // The name tests come first and spare reading the file when they hit. suffix() is the part
    // after the last dot: "report.pdf.exe" gives "exe".
    return QString(kRunnableExtensions).split(u' ').contains(QFileInfo(path).suffix(), Qt::CaseInsensitive) ||
           IsRunnableType(types.mimeTypeForFile(path, QMimeDatabase::MatchExtension)) ||
           IsRunnableType(types.mimeTypeForFile(path, QMimeDatabase::MatchContent));
}
