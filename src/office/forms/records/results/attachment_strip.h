// The attachments of one result as a strip of pictures, item i being row i of their dataset (wyniki_zalaczniki).
#pragma once

#include "office/logic/attachments.h"
#include "platform/ui/element.h"

class Dataset;
class ThumbnailStrip;

class AttachmentStrip {
public:
    /// The dataset's `zawartosc` may be left out for what is no picture: Current then reads it when it is needed.
    explicit AttachmentStrip(Dataset& attachments) : attachments_(attachments) {}

    /// The strip, to be placed in a layout.
    ui::Element View();
    /// Fills the strip afresh from the dataset and goes to the first row.
    void Load();
    /// Appends the current row's item and selects it.
    void AddCurrent();
    /// Takes away the current row's item and selects the one at its place.
    void RemoveAt(int index);
    /// Clamped; nothing without items.
    void Select(int index);
    int SelectedIndex() const;
    int Count() const;

    /// The current row, with its content.
    Attachment Current() const;
    void OpenCurrent() const;
    void SaveCurrent() const;

    static bool IsPicture(const QString& kind);
    static bool IsMultimedia(const QString& kind);

private:
    ui::Element Strip();
    void AddItem();

    Dataset& attachments_;
    ThumbnailStrip* strip_ = nullptr;
};
