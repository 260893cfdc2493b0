/*
 * Picks, opens and saves attachments, which are either a link to a file or a copy of its content
 * stored as Base64 text. An empty `link` marks the stored kind, and both opening and saving branch
 * on it. Stored content is decoded into a temporary file before the desktop opens it, while a
 * linked file is opened where it lies.
 */
#include "office/logic/attachments.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/files/file_kinds.h"
#include "platform/files/files.h"
#include "platform/ui/outside/desktop.h"
#include "platform/values/format.h"

#include <QDir>
#include <QTemporaryFile>

namespace TZalacznik {

namespace {

constexpr auto kAllFiles = "Wszystkie pliki (*)";

/// With its dot, if there is one. Any user can have written the stored extension, so it must not steer a path.
QString SuffixOf(const Attachment& attachment)
{
    QString extension = attachment.extension.toLower();
    // Only letters and digits remain, so "../PDF" becomes ".pdf" and cannot lead to another
    // folder.
    extension.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return extension.isEmpty() ? extension : u'.' + extension;
}

void ReportWriteFailure(const QString& details)
{
    TMessageBox::Error("Nie można zapisać pliku na dysk.\r\n\r\nSzczegóły błędu:\r\n" + details);
}

/// Only a document is handed to the desktop: what one user has attached must not run for the next.
bool OpenDocument(const QString& path)
{
    // Resolves symbolic links, so the file that is checked is the one opened. For a missing file
    // the path is empty, `isFile` is false and the error is shown.
    const QFileInfo file(QFileInfo(path).canonicalFilePath());
    if (file.isFile() && !IsRunnableFile(file.filePath()) &&
        Outside<Desktop>::Get().Open(QUrl::fromLocalFile(file.filePath())))
        return true;
    TMessageBox::Error(Format("Nie można otworzyć pliku '%s'.", path));
    return false;
}

void OpenStored(const Attachment& attachment)
{
    // Decoded first, so damaged content throws before any file is created.
    const QByteArray bytes = DecodeContent(attachment.content);
    // Created anew and for its owner alone, since all accounts share the folder.
    QTemporaryFile file(QDir::temp().filePath("tavrel-XXXXXXXX" + SuffixOf(attachment)));
    // `flush` is part of the check because a full disk may show only when the buffer is written
    // out.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        ReportWriteFailure(file.errorString());
        return;
    }
    file.close();
    // The other program reads it for as long as it likes.
    file.setAutoRemove(!OpenDocument(file.fileName()));
}

} // namespace

bool CopyContentToDb()
{
    return Switch{"ORGANIZACJA.WYNIK\\KOPIUJ_ZALACZNIKI", "USX", true}();
}

std::optional<Attachment> PickAttachmentFile()
{
    bool store = CopyContentToDb();
    FileRequest request{.caption = "Wybierz załącznik",
                        .filters = kAllFiles,
                        .optionCaption = "Kopiuj zawartość pliku do bazy",
                        .option = &store};
    // A file that is too big brings the dialog back at the same path, where the user can choose
    // another or turn copying off. Only cancelling ends the loop without a result.
    while (const auto path = Outside<Desktop>::Get().ChooseFileToOpen(request)) {
        Attachment attachment = LinkTo(*path);
        if (!store)
            return attachment;
        if (QFileInfo(*path).size() <= kMaxStoredBytes)
            return Attachment{attachment.name, attachment.extension, ReadFileContent(*path)};
        TMessageBox::Error(Format("Maksymalny rozmiar pliku załącznika wynosi %d MB.", kMaxStoredMegabytes));
        request.path = *path;
    }
    return std::nullopt;
}

Attachment LinkTo(const QString& path)
{
    const QFileInfo file(path);
    // For "scan.tar.gz" the name is "scan.tar" and the extension "GZ".
    return {.name = file.completeBaseName(), .extension = file.suffix().toUpper(), .link = path};
}

void OpenAttachment(const Attachment& attachment)
{
    if (attachment.link.isEmpty())
        OpenStored(attachment);
    else
        OpenDocument(attachment.link);
}

void SaveAttachmentAs(const Attachment& attachment)
{
    const QString suffix = SuffixOf(attachment);
    // A slash in the name would be taken for a folder. With the suffix ".pdf" the filter reads
    // "Pliki pdf (*.pdf)", followed by the one for all files.
    const auto path = Outside<Desktop>::Get().ChooseFileToSave(
        {.caption = "Zapisz załącznik",
         .path = QString(attachment.name).replace(u'/', u'_') + suffix,
         .filters = suffix.isEmpty() ? kAllFiles : Format("Pliki %s (*%s);;%s", suffix.mid(1), suffix, kAllFiles)});
    if (!path)
        return;

    // Stays outside the `try`, so that a failure to read the source is not reported as a failure
    // to write.
    const QByteArray bytes = attachment.link.isEmpty() ? DecodeContent(attachment.content) : ReadFile(attachment.link);
    try {
        WriteFile(*path, bytes);
    } catch (const Error& error) {
        ReportWriteFailure(error.Message());
    }
}

QString ReadFileContent(const QString& path)
{
    return EncodeContent(ReadFile(path));
}

QString EncodeContent(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.left(kMaxStoredBytes).toBase64());
}

QByteArray DecodeContent(const QString& content)
{
    const auto decoded = QByteArray::fromBase64Encoding(content.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Qt also accepts text without its padding, so the length is checked separately: "QUJD" gives
    // "ABC", but a cut "QUI" is refused. Empty content passes and gives no bytes.
    if (!decoded || content.size() % 4 != 0)
        throw Error("Zawartość załącznika jest uszkodzona.");
    return *decoded;
}

void WriteContentToFile(const QString& content, const QString& path)
{
    WriteFile(path, DecodeContent(content));
}

} // namespace TZalacznik

void TZalacznikWyniku::DeleteResultAttachments(const QString& kind, int result)
{
    // Both conditions are needed, as the same `id_wyniku` may occur under another `typ_elecz`.
    db::Execute(R"sql(DELETE FROM wyniki_zalaczniki WHERE typ_elecz = :0 AND id_wyniku = :1)sql", kind, result);
}
