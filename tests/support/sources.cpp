/*
 * Finds the checkout through TAVREL_ROOT and reads the .cpp and .h files under its src folder.
 */
#include "support/sources.h"

#include "platform/values/error.h"

#include <QDirIterator>

QString SourceFile::Where(qsizetype position) const
{
    return QString("src/%1:%2").arg(path).arg(QStringView(text).left(position).count('\n') + 1);
}

QString ProjectRoot()
{
    const QString root = qEnvironmentVariable("TAVREL_ROOT");
    if (root.isEmpty())
        throw Error("The checkout is unknown: run the tests through scripts/test.");
    return root;
}

std::vector<SourceFile> SourceFiles()
{
    const QDir sources(ProjectRoot() + "/src");
    std::vector<SourceFile> files;
    for (QDirIterator paths(sources.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
         paths.hasNext();) {
        QFile file(paths.next());
        if (file.open(QIODevice::ReadOnly))
            files.push_back({sources.relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll())});
    }
    // With an empty list, a check that loops over the files would pass without reading one.
    if (files.empty())
        throw Error("There are no sources in " + sources.path());
    return files;
}
