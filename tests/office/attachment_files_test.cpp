/*
 * Checks how attachments are picked, opened and saved, with the desktop around the program
 * replaced by prepared answers. ChooseFile sets the answer before the call that asks for a file,
 * and OpenedUrls shows what would have been handed to a viewer. The last test puts the real Qt
 * desktop in place to drive the file dialog itself.
 */
#include "records_fixture.h"

#include "data/settings/setting.h"
#include "office/logic/attachments.h"
#include "platform/files/files.h"
#include "platform/ui/outside/qt_outside.h"
#include "support/screens/form_driver.h"

#include <QDir>

using namespace TZalacznik;

class AttachmentFiles : public OfficeRecords {
protected:
    static QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(ScratchFolder()).filePath(name);
        WriteFile(path, bytes);
        return path;
    }
};

TEST_F(AttachmentFiles, AFileTooLargeToStoreCanOnlyBeLinked)
{
    // The limit is inclusive: one byte over it is refused, while the file of exactly
    // kMaxStoredBytes below is stored. Both choices are consumed by a single pick, which asks
    // again after the message.
    const QString large = File("duży.pdf", QByteArray(kMaxStoredBytes + 1, 'a'));
    ChooseFile(large);
    ExpectMessage("Maksymalny rozmiar pliku załącznika wynosi 5 MB.");
    ChooseFile(File("rtg.2024.jpg", QByteArray(kMaxStoredBytes, 'a')));
    const Attachment stored = PickAttachmentFile().value();
    // Only the last suffix is taken off, so "rtg.2024.jpg" gives the name "rtg.2024" and the
    // extension "JPG".
    EXPECT_EQ((QStringList{stored.name, stored.extension, stored.link}), (QStringList{"rtg.2024", "JPG", ""}));
    EXPECT_EQ(DecodeContent(stored.content).size(), kMaxStoredBytes);

    // With copying switched off the file is linked, so its size no longer matters.
    WriteSetting("ORGANIZACJA.WYNIK\\KOPIUJ_ZALACZNIKI", u'U', "0");
    ChooseFile(large);
    EXPECT_EQ(PickAttachmentFile().value().link, large);
}

TEST_F(AttachmentFiles, AStoredOneOpensFromAPrivateFileWhateverItsExtensionSays)
{
    // Separators, dots and the space are dropped and the letters lowered, so "/../T X.T" becomes
    // "txt" and cannot move the file to another folder.
    OpenAttachment({.extension = "/../T X.T", .content = EncodeContent("wynik")});

    QFile opened(OpenedUrls().at(0).toLocalFile());
    EXPECT_EQ(QFileInfo(opened).dir(), QDir::temp());
    EXPECT_EQ(QFileInfo(opened).suffix(), "txt");
    EXPECT_EQ(ReadFile(opened.fileName()), "wynik");
    EXPECT_FALSE(opened.permissions() & (QFile::ReadGroup | QFile::ReadOther));
    // The file lies directly in the temp folder, not in ScratchFolder(), so the test removes it
    // itself.
    opened.remove();
}

TEST_F(AttachmentFiles, OnlyDocumentsAreOpened)
{
    const QString disguised = ScratchFolder() + "/wynik.pdf";
    QFile::link(File("start.desktop", "[Desktop Entry]\nExec=true\n"), disguised);
    // Each entry is refused for its own reason: a web address, a folder, a missing file, a link
    // whose target is not a document, a script named as text, a program without an extension, and
    // stored content with a refused extension.
    const Attachment refused[] = {{.link = "https://example.org/a.pdf"},
                                  {.link = ScratchFolder()},
                                  {.link = ScratchFolder() + "/usunięty.pdf"},
                                  {.link = disguised},
                                  {.link = File("opis.txt", "#!/bin/sh\ntrue\n")},
                                  {.link = File("program", ReadFile("/bin/true"))},
                                  {.extension = "BAT", .content = EncodeContent("dir")}};
    for (const Attachment& attachment : refused) {
        ExpectMessage("Nie można otworzyć pliku '" + attachment.link);
        OpenAttachment(attachment);
    }
    EXPECT_TRUE(OpenedUrls().empty());

    const QString onShare = File("list.pdf", "%PDF-1.4\n");
    // An executable bit alone is no reason to refuse a file, since network shares often set it on
    // everything.
    QFile::setPermissions(onShare, QFile::ReadOwner | QFile::ExeOwner);
    OpenAttachment(LinkTo(onShare));
    EXPECT_EQ(OpenedUrls().size(), 1u);
}

TEST_F(AttachmentFiles, EitherKindIsSavedAsACopy)
{
    const QString copy = ScratchFolder() + "/kopia";
    ChooseFile(copy);
    SaveAttachmentAs(LinkTo(File("a.sh", "pierwszy")));
    EXPECT_EQ(ReadFile(copy), "pierwszy");

    ChooseFile(copy);
    SaveAttachmentAs({.content = EncodeContent("drugi")});
    ChooseFile(copy);
    // The content cannot be decoded, and the target keeps "drugi", so a failure must come before
    // the file is overwritten.
    EXPECT_THROW(SaveAttachmentAs({.content = "abc"}), Error);
    EXPECT_EQ(ReadFile(copy), "drugi");

    // The copy is a regular file, so no folder can exist beneath it and the write has to fail.
    ChooseFile(copy + "/nie/ma");
    ExpectMessage("Nie można zapisać pliku na dysk.");
    SaveAttachmentAs({.content = EncodeContent("trzeci")});
}

TEST_F(AttachmentFiles, TheDialogsCheckBoxChoosesALink)
{
    const QString path = File("wynik.pdf", "%PDF-1.4\n");
    QtDesktop desktop;
    // Declared after the desktop it refers to, so it is destroyed first.
    const Outside<Desktop> real(desktop);
    BeginDriving();
    ExpectDialog(
        [&](FormDriver& dialog) { dialog.Type(path).Tick("Kopiuj zawartość pliku do bazy", false).Click("Otwórz"); });
    EXPECT_EQ(PickAttachmentFile().value().link, path);
}
