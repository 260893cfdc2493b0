// One row of pictures with captions, such as the attachments of a result: the arrows and Enter work it, a double
// click or Enter activates an item.
#pragma once

#include "platform/values/event.h"

#include <QImage>
#include <QListWidget>

class ThumbnailStrip : public QListWidget {
public:
    /// The side of an item's picture, in pixels.
    static constexpr int kPictureSize = 138;

    ThumbnailStrip();

    /// A null image leaves the strip's default picture.
    void AddItem(const QString& caption, const QImage& picture = {}, const QString& icon = {});
    /// Clamped to the items; nothing when there are none. Fires onSelect.
    void SelectItem(int index);
    int SelectedIndex() const { return currentRow(); }
    /// Said in the middle of the strip while it holds no items.
    void SetEmptyText(const QString& text) { emptyText_ = text; }

    /// With the index of the item that became current.
    Event<void(int)> onSelect;
    Event<void(int)> onActivate;

    /// A picture fit for an item, decoded no larger than it will be shown; null when the bytes are no picture.
    static QImage Thumbnail(const QByteArray& bytes);
    static QImage ThumbnailOfFile(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString emptyText_;
};
