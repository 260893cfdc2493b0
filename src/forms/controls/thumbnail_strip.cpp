/*
 * Shows pictures in a single row that scrolls sideways, and reports selection and activation
 * through events run under Guarded when the user causes them. Pictures can be reduced beforehand
 * by Thumbnail or ThumbnailOfFile, which share Decoded, and are then handed to AddItem. While
 * there are no items, paintEvent writes the empty text instead.
 */
#include "forms/controls/thumbnail_strip.h"

#include "platform/ui/icons.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QBuffer>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>

namespace {

QImage Decoded(QImageReader& reader)
{
    // The size is asked for before decoding, so that a large picture can be reduced while it is
    // read: 1380 x 690 becomes 138 x 69. Smaller pictures keep their size, and one whose size
    // can't be told beforehand is decoded in full.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > ThumbnailStrip::kPictureSize || size.height() > ThumbnailStrip::kPictureSize))
        reader.setScaledSize(size.scaled(ThumbnailStrip::kPictureSize, ThumbnailStrip::kPictureSize,
                                         Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

ThumbnailStrip::ThumbnailStrip()
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setMovement(QListView::Static);
    setDragEnabled(false);
    setIconSize({kPictureSize, kPictureSize});
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the picture, two lines of caption and some space around them; an item asks for 16
    // pixels less.
    setFixedHeight(kPictureSize + fontMetrics().height() * 2 + 24);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when no item is current any more, as after clearing, and that is not
        // reported.
        if (row >= 0)
            Guarded([&] { onSelect(row); });
    });
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Guarded([&] { onActivate(row(item)); }); });
}

void ThumbnailStrip::AddItem(const QString& caption, const QImage& picture, const QString& icon)
{
    auto* item = new QListWidgetItem(caption);
    if (!picture.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(picture)));
    else
        item->setIcon(Icon(icon.isEmpty() ? "mail-attachment" : icon));
    item->setSizeHint({kPictureSize + 16, kPictureSize + fontMetrics().height() * 2 + 8});
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    item->setForeground(Qt::darkGray);
    addItem(item);
}

void ThumbnailStrip::SelectItem(int index)
{
    if (count() == 0)
        return;
    index = std::clamp(index, 0, count() - 1);
    // Setting the row that is already current emits no signal, so the event is fired by hand;
    // otherwise currentRowChanged fires it.
    if (index == currentRow())
        onSelect(index);
    else
        setCurrentRow(index);
}

QImage ThumbnailStrip::Thumbnail(const QByteArray& bytes)
{
    // The reader only points to the buffer, which must therefore outlive it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Decoded(reader);
}

QImage ThumbnailStrip::ThumbnailOfFile(const QString& path)
{
    QImageReader reader(path);
    return Decoded(reader);
}

void ThumbnailStrip::keyPressEvent(QKeyEvent* event)
{
    // Both the main Enter key and the one on the keypad count.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        Guarded([&] { onActivate(currentRow()); });
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ThumbnailStrip::paintEvent(QPaintEvent* event)
{
    if (count() > 0 || emptyText_.isEmpty())
        return QListWidget::paintEvent(event);
    // The list is a scroll area, so painting goes to its viewport and not to the widget itself.
    QPainter painter(viewport());
    painter.setPen(theme::kDisabledText);
    painter.drawText(viewport()->rect().adjusted(theme::kMargin, 0, -theme::kMargin, 0),
                     Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
}
