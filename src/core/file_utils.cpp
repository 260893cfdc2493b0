#include "core/file_utils.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "platform/ui/outside/desktop.h"
#include "platform/values/format.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QString Open(const QString& file)
{
    const QFileInfo info(file);
    if (!info.dir().exists())
        return Format("Nie istnieje ścieżka do pliku \"%s\".", file);
    if (!info.exists())
        return Format("Nie znaleziono pliku \"%s\".", file);
    if (!info.isReadable())
        return Format("Dostęp do pliku %s zabroniony przez system operacyjny.", file);
    if (!Outside<Desktop>::Get().Open(QUrl::fromLocalFile(info.absoluteFilePath())))
        return Format("Brak programu, który otwiera plik \"%s\".", file);
    return {};
}

} // namespace

QString GetConfigFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + AppCtxGeneral().GetAppTitle();
    if (!QDir().mkpath(folder))
        throw Error(Format("Nie można utworzyć folderu konfiguracji: %s", folder));
    return folder;
}

bool IsDirectoryWritable(const QString& folder)
{
    return folder.isEmpty() || QTemporaryFile(QDir(folder).filePath("XXXXXX")).open();
}

QString CheckFolder(const QString& folder, const QString& caption, FolderNeed need)
{
    const QString path = folder.trimmed();
    if (path.isEmpty() && need == FolderNeed::Required)
        return Format("Nie określono folderu %s", caption.trimmed());
    if (!IsDirectoryWritable(path))
        return Format("Folder %s (%s) nie istnieje lub nie posiadasz do niego uprawnień.", caption.trimmed(), path);
    return {};
}

QString BrowseForFolder(const QString& title, const QString& startFolder)
{
    return Outside<Desktop>::Get().ChooseFolder({.caption = title, .path = startFolder}).value_or(QString());
}

bool ShellOpenFile(const QString& file)
{
    const QString failure = Open(file);
    if (!failure.isEmpty())
        TMessageBox::Error(failure, "Błąd uruchomienia programu");
    return failure.isEmpty();
}
