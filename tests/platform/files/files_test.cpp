/*
 * Checks the file helpers against the real file system: private temporary names, errors raised as
 * exceptions, moves that replace nothing, and bzip2 packing. The move is tried from several
 * threads at once, because a name found free may be taken before it is used.
 */
#include "platform/files/files.h"

#include "platform/files/bzip2.h"
#include "platform/values/error.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(TemporaryFiles, LieInAFolderThatOnlyTheOwnerCanEnter)
{
    const QFileInfo file(MakeTempFileName("html"));
    EXPECT_EQ(file.suffix(), "html");
    // Only the name is made; creating the file is left to the caller.
    EXPECT_FALSE(file.exists());
    EXPECT_NE(MakeTempFileName("html"), file.filePath());
    EXPECT_EQ(QFileInfo(file.path()).permissions().toInt() & 0x77, 0);
    // Path parts in the suffix must not lead out of the private folder.
    EXPECT_EQ(QFileInfo(MakeTempFileName("/../../x")).path(), file.path());
}

TEST(Files, FailuresAreRaised)
{
    EXPECT_THROW(ReadFile(MakeTempFileName("txt")), Error);
    EXPECT_THROW(WriteFile(MakeTempFileName("d") + "/file", "x"), Error);
}

// Files moved in at once under one name, as by desks that share the folder, each keep their own name and content.
TEST(Files, FilesMovedInUnderOneNameAtOnceReplaceNothing)
{
    const QString folder = MakeTempFolder(), from = MakeTempFolder();
    WriteFile(QDir(folder).filePath("kopia_1.zip"), "dawna");
    constexpr int kDesks = 8;
    // Sized beforehand, so each thread writes an element of its own and nothing is reallocated
    // meanwhile.
    std::vector<QString> given(kDesks);
    {
        // A jthread joins when destroyed, so after this block all names have been filled in.
        std::vector<std::jthread> desks;
        for (int desk = 0; desk < kDesks; ++desk) {
            const QString file = QDir(from).filePath(QString("%1.zip").arg(desk));
            WriteFile(file, QByteArray::number(desk));
            desks.emplace_back(
                [&given, desk, file, folder] { given[desk] = MoveToFreshName(file, folder, "kopia_1.zip"); });
        }
    }
    QStringList names;
    for (int desk = 0; desk < kDesks; ++desk) {
        EXPECT_EQ(ReadFile(given[desk]), QByteArray::number(desk));
        names << QFileInfo(given[desk]).fileName();
    }
    names.sort();
    QStringList expected;
    for (int number = 1; number <= kDesks; ++number)
        expected << QString("kopia_1(%1).zip").arg(number);
    // Which desk gets which number depends on timing, so both lists are sorted. Sorting as text
    // puts them in the same order.
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ReadFile(QDir(folder).filePath("kopia_1.zip")), "dawna");
    EXPECT_EQ(QDir(from).entryList(QDir::Files), QStringList());
    EXPECT_THROW(MoveToFreshName(QDir(from).filePath("brak.zip"), folder, "kopia_2.zip"), Error);
}

TEST(Bzip2, SpeaksTheStandardFormat)
{
    const QByteArray reference =
        QByteArray::fromHex("425a6839314159265359648cbb73000000010038002000219819846177245385090648cbb730");
    EXPECT_EQ(CompressBzip2("abc"), reference);
    EXPECT_EQ(DecompressBzip2(reference), "abc");
    // An empty input and one of 650,000 bytes, as the repeated word with its space takes 13 bytes
    // in UTF-8.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("świadczenie ").repeated(50'000)})
        EXPECT_EQ(DecompressBzip2(CompressBzip2(bytes)), bytes);
    // A stream that breaks off must raise an error, not return the part read so far.
    EXPECT_THROW(DecompressBzip2(reference.chopped(8)), Error);
    EXPECT_THROW(DecompressBzip2("plain text"), Error);
}

} // namespace
