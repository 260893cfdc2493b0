#include "platform/files/files.h"

#include "platform/files/bzip2.h"
#include "platform/values/error.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(TemporaryFiles, LieInAFolderThatOnlyTheOwnerCanEnter)
{
    const QFileInfo file(MakeTempFileName("html"));
    EXPECT_EQ(file.suffix(), "html");
    EXPECT_FALSE(file.exists());
    EXPECT_NE(MakeTempFileName("html"), file.filePath());
    EXPECT_EQ(QFileInfo(file.path()).permissions().toInt() & 0x77, 0);
    EXPECT_EQ(QFileInfo(MakeTempFileName("/../../x")).path(), file.path());
}

TEST(Files, FailuresAreRaised)
{
    EXPECT_THROW(ReadFile(MakeTempFileName("txt")), Error);
    EXPECT_THROW(WriteFile(MakeTempFileName("d") + "/file", "x"), Error);
}

TEST(Bzip2, SpeaksTheStandardFormat)
{
    const QByteArray reference =
        QByteArray::fromHex("425a6839314159265359648cbb73000000010038002000219819846177245385090648cbb730");
    EXPECT_EQ(CompressBzip2("abc"), reference);
    EXPECT_EQ(DecompressBzip2(reference), "abc");
    for (const QByteArray& bytes : {QByteArray(), QByteArray("świadczenie ").repeated(50'000)})
        EXPECT_EQ(DecompressBzip2(CompressBzip2(bytes)), bytes);
    EXPECT_THROW(DecompressBzip2(reference.chopped(8)), Error);
    EXPECT_THROW(DecompressBzip2("plain text"), Error);
}

} // namespace
