/*
 * Packs and unpacks a file in a temporary folder, checking target names, contents and the refusal
 * to overwrite.
 */
#include "core/file_compression.h"

#include "platform/files/files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TBZippit::Status;

TEST(FileCompression, WorksBesideTheSourceAndNeverOverwrites)
{
    const QTemporaryDir folder;
    WriteFile(folder.filePath("a.b.txt"), "<komunikat/>");

    const auto packed = TBZippit::CompressFile(folder.filePath("a.b.txt"), ".bz2");
    EXPECT_EQ(packed.status, Status::Done);
    // Only the last extension is replaced. Unpacking always gives .xml here, so the text comes
    // back as a.b.xml beside a.b.txt.
    EXPECT_EQ(packed.targetName, "a.b.bz2");
    EXPECT_EQ(TBZippit::DecompressFile(folder.filePath("a.b.txt")).status, Status::Failed);
    EXPECT_EQ(TBZippit::DecompressFile(folder.filePath("a.b.bz2")).status, Status::Done);
    EXPECT_EQ(ReadFile(folder.filePath("a.b.xml")), "<komunikat/>");

    // The unpacked file already has this name and must keep its contents.
    EXPECT_EQ(TBZippit::CompressFile(folder.filePath("a.b.txt"), ".xml").status, Status::TargetExists);
    EXPECT_EQ(ReadFile(folder.filePath("a.b.xml")), "<komunikat/>");
}

} // namespace
