/*
 * Checks zip extraction with archives built on the spot by a Python script. One good archive must
 * give its files in order; each bad one must raise its error and leave the target folder empty.
 */
#include "platform/files/unpacking.h"
#include "support/expectations.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

/// A zip written by Python's zipfile: each entry is a name, its content, and whether it is a symbolic link.
QString Zip(const QString& folder, const QString& name, const QStringList& entries)
{
    const QString path = QDir(folder).filePath(name);
    QProcess python;
    // The arguments after the path are read in threes. For a link, the Unix file mode goes into
    // the upper 16 bits of external_attr, and the entry's content is the link's target.
    python.start("/usr/bin/python3", QStringList{"-c", R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for name, content, link in zip(sys.argv[2::3], sys.argv[3::3], sys.argv[4::3]):
        info = zipfile.ZipInfo(name)
        if link == "1":
            info.create_system = 3
            info.external_attr = 0o120777 << 16
        z.writestr(info, content)
)",
                                                 path} +
                                         entries);
    EXPECT_TRUE(python.waitForFinished(30'000) && python.exitCode() == 0) << python.readAllStandardError().data();
    return path;
}

TEST(Unpacking, AZipIsExtractedInsideItsFolderOrNotAtAll)
{
    QTemporaryDir source, target;
    const QStringList written = ExtractZip(Zip(source.path(), "ok.zip", {"a.xml", "1", "0", "sub/b.xml", "2", "0"}),
                                           target.path(), 1000);
    EXPECT_EQ(written, (QStringList{QDir(target.path()).filePath("a.xml"), QDir(target.path()).filePath("sub/b.xml")}));

    // In the first three cases a harmless entry comes first, so writing entries before all are
    // checked would leave ok.xml behind.
    const std::tuple<QStringList, QString> refused[] = {
        {{"ok.xml", "1", "0", "/etc/x", "2", "0"}, "niedozwoloną nazwę pliku: /etc/x"},
        {{"ok.xml", "1", "0", "a/../../x", "2", "0"}, "niedozwoloną nazwę pliku: a/../../x"},
        {{"ok.xml", "1", "0", "link", "/etc/passwd", "1"}, "dowiązanie"},
        {{"ok.xml", "12345678901", "0"}, "przekracza dopuszczalny rozmiar"},
    };
    for (const auto& [entries, error] : refused) {
        QTemporaryDir empty;
        // The limit is 10 here, and the content of the last case has 11 characters, one too many.
        EXPECT_THAT(ErrorOf([&] { ExtractZip(Zip(source.path(), "bad.zip", entries), empty.path(), 10); }),
                    HasText(error));
        EXPECT_EQ(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()) << error;
    }
}

} // namespace
