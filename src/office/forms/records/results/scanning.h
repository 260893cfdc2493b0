// Scanning an attachment: to JPEG (one page), multi-page TIFF or PDF, kept in the database under a name or written to
// a file on disk that the attachment links to.
#pragma once

#include "office/logic/attachments.h"
#include "platform/ui/window.h"

#include <optional>

class TtvButtonEdit;
class TtvCheckBox;
class TtvComboBox;
class TtvCustomEdit;
class TtvNumericEdit;

enum class ScanFormat { Jpeg = 0, Tiff = 1, Pdf = 2 };

struct ScannedAttachment {
    ScanFormat format = ScanFormat::Jpeg;
    /// The file, when it goes into the database.
    std::optional<QByteArray> content;
    /// The name of a stored scan, or the full path of the written file.
    QString text;
};

class TfSkanZalacznika : public Window {
public:
    /// Nothing when the user leaves without a scan.
    static std::optional<ScannedAttachment> Execute();
    /// "JPG", "TIF" or "PDF".
    static QString FormatExtension(ScanFormat format);
    /// The path with the format's extension, unless it has one of its own.
    static QString WithExtension(const QString& path, ScanFormat format);

private:
    void Build() override;
    void FormShow() override;
    void Scan();
    bool Save(const std::vector<QImage>& pages);
    void ChoosePath();
    ScanFormat Format() const;
    bool InDatabase() const;

    std::optional<ScannedAttachment> result_;
    TtvComboBox* source_ = nullptr;
    TtvCheckBox* inDatabase_ = nullptr;
    TtvCheckBox* onDisk_ = nullptr;
    TtvCustomEdit* name_ = nullptr;
    TtvButtonEdit* path_ = nullptr;
    TtvComboBox* format_ = nullptr;
    TtvNumericEdit* quality_ = nullptr;
};

namespace TZalacznik {

/// Through the scan window; nothing when the user leaves it.
std::optional<Attachment> ScanAttachment();

} // namespace TZalacznik
