// Files attached to results and documents: stored in the database, or only linked to.
#pragma once

#include <QString>

#include <optional>

struct Attachment {
    /// Without folder and extension.
    QString name = {};
    /// In upper case, without the dot.
    QString extension = {};
    /// The bytes in Base64; empty when it is linked.
    QString content = {};
    /// The file's full path; empty when it is stored.
    QString link = {};
};

namespace TZalacznik {

inline constexpr int kMaxStoredMegabytes = 5;
inline constexpr qint64 kMaxStoredBytes = kMaxStoredMegabytes * 1024 * 1024;

/// Whether storing is proposed, rather than linking.
bool CopyContentToDb();

/// Nothing when the user cancels.
std::optional<Attachment> PickAttachmentFile();
Attachment LinkTo(const QString& path);

/// In the program that the desktop has for it. Programs and scripts are refused.
void OpenAttachment(const Attachment& attachment);
void SaveAttachmentAs(const Attachment& attachment);

// The content of at most the first kMaxStoredBytes.
QString ReadFileContent(const QString& path);
QString EncodeContent(const QByteArray& bytes);

/// Raises when the text is not Base64.
QByteArray DecodeContent(const QString& content);
void WriteContentToFile(const QString& content, const QString& path);

} // namespace TZalacznik

namespace TZalacznikWyniku {

void DeleteResultAttachments(const QString& kind, int result);

} // namespace TZalacznikWyniku
