#include "platform/files/files.h"

#include "platform/values/error.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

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
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(path, file.errorString()));
}

QString MakeTempFileName(const QString& extension)
{
    // A new folder of mode 0700, so nobody can read the files or plant a link under a name that is yet to be used.
    static const QTemporaryDir folder(QDir::temp().filePath("tavrel-XXXXXX"));
    if (!folder.isValid())
        throw Error("Nie można utworzyć folderu plików tymczasowych. " + folder.errorString());

    constexpr QLatin1String kAlphabet("0123456789ABCDEFGHIJKLMNOPRSTUWX");
    constexpr int kNameLength = 11;
    // The extension may come from the name of a stored attachment.
    const QString suffix = u'.' + QString(extension).replace(u'/', u'_');
    QString path;
    do {
        QString name;
        while (name.size() < kNameLength)
            name += kAlphabet[QRandomGenerator::global()->bounded(kAlphabet.size())];
        path = folder.filePath(name + suffix);
    } while (QFile::exists(path));
    return path;
}
