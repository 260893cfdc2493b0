/*
 * Shows the attachments of a dataset as a row of thumbnails and opens or saves the chosen one.
 * Item n of the strip stands for record n of attachments_, and selecting an item moves the dataset
 * there, so both must keep the same order and length. Current reads the record the dataset stands
 * on, not the strip.
 */
#include "office/forms/records/results/attachment_strip.h"

#include "data/db.h"
#include "forms/controls/thumbnail_strip.h"
#include "forms/controls/words.h"
#include "platform/dataset/dataset.h"
#include "platform/values/format.h"

#include <QStringList>

namespace {

// Kinds are compared whole and case-sensitively, so "JPG" counts as a picture and "jpg" does not.
const QStringList kPictures{"JPG", "JPEG", "GIF", "PNG", "TIF", "TIFF", "BMP"};
const QStringList kMultimedia{"WAV", "MP3", "WMA", "OGG", "AVI", "MPEG", "WMV", "MOV"};

} // namespace

bool AttachmentStrip::IsPicture(const QString& kind)
{
    return kPictures.contains(kind);
}

bool AttachmentStrip::IsMultimedia(const QString& kind)
{
    return kMultimedia.contains(kind);
}

ui::Element AttachmentStrip::View()
{
    using namespace ui;
    const auto scroll = [this](const char* caption, const char* icon, int step) {
        return Button{caption, [this, step] { Select(SelectedIndex() + step); }}
            .Icon(icon)
            .IconOnly()
            .EnabledWhen([this] { return Count() > 0; });
    };
    return Row{scroll("Przewiń w lewo", "go-previous", -1), Strip(), scroll("Przewiń w prawo", "go-next", 1)};
}

ui::Element AttachmentStrip::Strip()
{
    return ui::Custom<ThumbnailStrip>().Stretch().With([this](ThumbnailStrip& strip) {
        // Until the control is built strip_ is null and the other methods do nothing with it; the
        // Load below picks up whatever the dataset holds by then.
        strip_ = &strip;
        strip.SetEmptyText("Brak załączników.");
        strip.onSelect = [this](int index) {
            if (index >= 0 && index < attachments_.RecordCount())
                attachments_.MoveTo(index);
        };
        strip.onActivate = [this](int index) {
            if (index >= 0 && index < attachments_.RecordCount())
                OpenCurrent();
        };
        Load();
    });
}

void AttachmentStrip::Load()
{
    if (!strip_)
        return;
    // AddItem reads the current record, so the loop moves the dataset itself; blocked signals keep
    // the strip from moving it meanwhile.
    const QSignalBlocker quiet(strip_);
    strip_->clear();
    if (!attachments_.Active() || attachments_.IsEmpty())
        return;
    for (int row = 0; row < attachments_.RecordCount(); ++row) {
        attachments_.MoveTo(row);
        AddItem();
    }
    // The selection below is made with signals still blocked, so the dataset has to be put on its
    // first record by hand.
    attachments_.First();
    strip_->setCurrentRow(0);
}

// The dataset must stand on the new record, and that record must be its last: with 3 items before,
// the new one gets index 3.
void AttachmentStrip::AddCurrent()
{
    if (!strip_)
        return;
    {
        const QSignalBlocker quiet(strip_);
        AddItem();
    }
    Select(strip_->count() - 1);
}

void AttachmentStrip::RemoveAt(int index)
{
    if (!strip_ || index < 0 || index >= strip_->count())
        return;
    {
        const QSignalBlocker quiet(strip_);
        delete strip_->takeItem(index);
    }
    // The record must already be gone from the dataset, as index now means the one that followed.
    // Passing through 0 makes the second call a real change of row for an index above 0, even if
    // the strip already stood there.
    Select(0);
    Select(index);
}

void AttachmentStrip::Select(int index)
{
    if (strip_)
        strip_->SelectItem(index);
}

int AttachmentStrip::SelectedIndex() const
{
    return strip_ ? strip_->SelectedIndex() : -1;
}

int AttachmentStrip::Count() const
{
    return strip_ ? strip_->count() : 0;
}

/// A picture that cannot be read keeps the strip's default one; nothing is reported.
void AttachmentStrip::AddItem()
{
    const QString kind = attachments_["rodzaj"].AsString();
    const QString path = attachments_["sciezka"].AsString();
    QString caption = attachments_["data_wpisu"].AsDate().toString("yyyy-MM-dd");
    if (!kind.isEmpty())
        caption += " [" + kind + "]";
    QImage picture;
    // The icon tells where the content is kept, in the database or in a file, unless the kind is
    // multimedia.
    QString icon = path.isEmpty() ? "server-database" : "drive-harddisk";
    if (IsPicture(kind)) {
        try {
            picture = path.isEmpty()
                          ? ThumbnailStrip::Thumbnail(TZalacznik::DecodeContent(attachments_["zawartosc"].AsString()))
                          : ThumbnailStrip::ThumbnailOfFile(path);
        } catch (const std::exception&) {
            picture = {};
        }
    } else if (IsMultimedia(kind)) {
        icon = "audio-x-generic";
    }
    strip_->AddItem(caption, picture, icon);
}

Attachment AttachmentStrip::Current() const
{
    Attachment attachment{.name = attachments_["nazwa"].AsString(),
                          .extension = attachments_["rodzaj"].AsString(),
                          .content = attachments_["zawartosc"].AsString(),
                          .link = attachments_["sciezka"].AsString()};
    // Content missing from the row is fetched by id only when it is needed. It goes into the
    // returned copy, not the dataset, so the next call reads it again.
    if (attachment.link.isEmpty() && attachment.content.isEmpty() && !attachments_["id_zalacznika"].IsNull())
        attachment.content = db::Scalar<QString>(
            R"sql(SELECT zawartosc FROM wyniki_zalaczniki WHERE id_zalacznika = :0)sql", attachments_["id_zalacznika"]);
    return attachment;
}

void AttachmentStrip::OpenCurrent() const
{
    TZalacznik::OpenAttachment(Current());
}

void AttachmentStrip::SaveCurrent() const
{
    TZalacznik::SaveAttachmentAs(Current());
}
