#include "platform/files/files.h"

#include "platform/values/error.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFile::NoError || !file.isOpen())
        throw Error(QString("Nie można odczytać pliku \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(path, file.errorString()));
    SyncFile(file);
    if (!file.commit())
        throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(path, file.errorString()));
    SyncFolder(QFileInfo(path).absolutePath());
}

namespace {

/// The system's own reason stands beneath the Polish line.
[[noreturn]] void RefuseSync(const QString& path)
{
    throw Error(QString("Nie można zapisać na dysku \"%1\".\n%2").arg(path, QString::fromLocal8Bit(strerror(errno))));
}

/// A file or folder by its path; `flags` add O_DIRECTORY for a folder.
void SyncPath(const QString& path, int flags)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (handle < 0)
        RefuseSync(path);
    const int synced = ::fsync(handle);
    const int error = errno;
    ::close(handle);
    errno = error;
    if (synced != 0)
        RefuseSync(path);
}

} // namespace

void SyncFile(QFileDevice& file)
{
    if (!file.flush() || ::fsync(file.handle()) != 0)
        RefuseSync(file.fileName());
}

void SyncFolder(const QString& folder)
{
    SyncPath(folder, O_DIRECTORY);
}

void SyncStoredFile(const QString& path)
{
    SyncPath(path, 0);
    SyncFolder(QFileInfo(path).absolutePath());
}

namespace {

const QTemporaryDir& PrivateFolder()
{
    // A new folder of mode 0700, so nobody can read the files or plant a link under a name that is yet to be used.
    static const QTemporaryDir folder(QDir::temp().filePath("tavrel-XXXXXX"));
    if (!folder.isValid())
        throw Error("Nie można utworzyć folderu plików tymczasowych. " + folder.errorString());
    return folder;
}

QString RandomName()
{
    constexpr QLatin1String kAlphabet("0123456789ABCDEFGHIJKLMNOPRSTUWX");
    constexpr int kNameLength = 11;
    QString name;
    while (name.size() < kNameLength)
        name += kAlphabet[QRandomGenerator::global()->bounded(kAlphabet.size())];
    return name;
}

} // namespace

QString MakeTempFileName(const QString& extension)
{
    // The extension may come from the name of a stored attachment.
    const QString suffix = u'.' + QString(extension).replace(u'/', u'_');
    QString path;
    do
        path = PrivateFolder().filePath(RandomName() + suffix);
    while (QFile::exists(path));
    return path;
}

QString MakeTempFolder()
{
    const QDir root(PrivateFolder().path());
    for (int attempt = 0; attempt < 100; ++attempt)
        if (const QString name = RandomName();
            root.mkdir(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return root.filePath(name);
    throw Error("Nie można utworzyć folderu plików tymczasowych w " + root.path() + ".");
}

namespace {

/// `name` for the first attempt, then "name(1).ext", "name(2).ext"..., the part from the first dot on kept.
QString FreshName(const QString& name, int number)
{
    if (number == 0)
        return name;
    const QFileInfo given(name);
    const QString rest = given.completeSuffix();
    return QString("%1(%2)%3").arg(given.baseName()).arg(number).arg(rest.isEmpty() ? "" : "." + rest);
}

constexpr int kFreshNames = 10'000;

[[noreturn]] void RefuseAllNames(const QString& folder, const QString& name)
{
    throw Error(QString("Nie można zapisać pliku \"%1\": wszystkie nazwy są zajęte.").arg(QDir(folder).filePath(name)));
}

enum class Moved { Yes, NameTaken, Failed };

/// Gives the file the name `to` unless something already has it; the system's reason is in errno when it failed.
Moved MoveWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Moved::Yes;
    if (errno == EEXIST)
        return Moved::NameTaken;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return Moved::Failed;
    // A file system that cannot rename so: the second name is made only where there is none, then the first goes.
    if (::link(from.constData(), to.constData()) != 0)
        return errno == EEXIST ? Moved::NameTaken : Moved::Failed;
    ::unlink(from.constData());
    return Moved::Yes;
}

} // namespace

QString CreateFreshFile(const QString& folder, const QString& name)
{
    for (int number = 0; number < kFreshNames; ++number) {
        QFile file(QDir(folder).filePath(FreshName(name, number)));
        // Made only where nothing of that name is, atomically, so a second desk never takes the same name.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        if (!file.exists())
            throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(file.fileName(), file.errorString()));
    }
    RefuseAllNames(folder, name);
}

QString MoveToFreshName(const QString& file, const QString& folder, const QString& name)
{
    const QByteArray from = QFile::encodeName(file);
    for (int number = 0; number < kFreshNames; ++number) {
        const QString path = QDir(folder).filePath(FreshName(name, number));
        switch (MoveWithoutReplacing(from, QFile::encodeName(path))) {
        case Moved::Yes: return path;
        case Moved::NameTaken: continue;
        case Moved::Failed: {
            const int reason = errno;
            throw Error(QString("Nie można nadać plikowi nazwy \"%1\".\n%2")
                            .arg(path, QString::fromLocal8Bit(strerror(reason))));
        }
        }
    }
    RefuseAllNames(folder, name);
}
