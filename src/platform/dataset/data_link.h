// A control's tie to a data source: to one field for an editor, or to the whole dataset for a grid.
#pragma once

#include "platform/dataset/data_source.h"

class DataLink {
public:
    DataLink() = default;
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;
    ~DataLink();

    /// Fires the callbacks if the source is active, so set them first. Without a field name it follows all fields.
    void Bind(DataSource* source, const QString& fieldName = {});
    /// Null when unbound or the source was destroyed.
    DataSource* Source() const { return source_; }
    Dataset* GetDataset() const { return source_ ? source_->GetDataset() : nullptr; }
    const QString& FieldName() const { return fieldName_; }
    /// Null while the dataset is closed or has no such field.
    Field* GetField() const;

    bool Active() const { return active_; }
    /// The dataset is being edited and this link may write to it.
    bool Editing() const { return editing_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool CanModify() const;
    /// Call before taking the user's input: starts the edit if the source allows, and tells whether the link is
    /// editing.
    bool Edit();

    /// The control holds input that the field does not have yet.
    void SetModified() { modified_ = true; }
    bool Modified() const { return modified_; }
    /// Fires `onUpdateData` if modified; when that raises, the link stays modified.
    void UpdateRecord();
    /// Drops the input and shows the field again.
    void Reset();

    /// Show the value again: the field was written, another row is current, or the dataset opened or closed.
    Event<void()> onDataChange;
    /// Write the control's value into the field.
    Event<void()> onUpdateData;
    Event<void()> onEditingChange;
    Event<void()> onActiveChange;
    /// Take the focus if the control shows this field, and say so. A link with a field name is asked only for its own.
    Event<bool(Field&)> onFocusRequest;

    // For grids; each comes before the `onDataChange` of the same cause. A mere `onDataChange` means that values of
    // the current row changed.
    /// Rows came, went or moved, or many changed.
    Event<void()> onRowsChange;
    /// Only the cursor moved.
    Event<void()> onScroll;
    /// Fields were added, moved, hidden or retitled.
    Event<void()> onLayoutChange;

private:
    friend class DataSource;

    void UpdateState();
    void DataChanged(const Field* field);

    DataSource* source_ = nullptr;
    QString fieldName_;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool modified_ = false;
    bool updating_ = false;
    bool ownWriteExpected_ = false;
};
