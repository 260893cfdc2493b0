/*
 * Keeps a control in step with one field or a whole dataset. State and data notices arrive from
 * the source and become callbacks; input goes the other way, from Edit through SetModified to
 * UpdateRecord, which has the control write its value. A link registers itself with its source,
 * and both ends clear the tie when they are destroyed.
 */
#include "platform/dataset/data_link.h"

#include "platform/values/scoped.h"

DataLink::~DataLink()
{
    if (source_)
        std::erase(source_->links_, this);
}

void DataLink::Bind(DataSource* source, const QString& fieldName)
{
    if (source_)
        std::erase(source_->links_, this);
    source_ = source;
    fieldName_ = fieldName;
    if (source_)
        source_->links_.push_back(this);
    UpdateState();
    // Moving between two open sources leaves the active flag unchanged, so UpdateState alone would
    // not make the control show the new rows.
    if (active_) {
        onLayoutChange();
        onRowsChange();
        Reset();
    }
}

Field* DataLink::GetField() const
{
    const Dataset* dataset = GetDataset();
    return dataset && dataset->Active() && !fieldName_.isEmpty() ? dataset->FindField(fieldName_) : nullptr;
}

void DataLink::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    UpdateState();
}

bool DataLink::CanModify() const
{
    if (readOnly_ || !active_)
        return false;
    if (fieldName_.isEmpty())
        return GetDataset()->CanModify();
    const Field* field = GetField();
    return field && field->CanModify();
}

bool DataLink::Edit()
{
    if (!CanModify())
        return false;
    source_->Edit();
    // The source's edit comes back through UpdateState, which sets this flag; it stays false if
    // the source does not start one.
    return editing_;
}

void DataLink::UpdateRecord()
{
    if (!modified_ || updating_ || !GetDataset() || !GetDataset()->Editing())
        return;
    // Guards against a second entry while the control is writing, since its write may cause
    // another flush.
    const ScopedValue updating(updating_, true);
    const ScopedValue expected(ownWriteExpected_, true);
    onUpdateData();
    modified_ = false;
}

void DataLink::Reset()
{
    modified_ = false;
    onDataChange();
}

void DataLink::UpdateState()
{
    const DatasetState state = source_ && source_->GetDataset() ? source_->State() : DatasetState::Inactive;
    const bool wasActive = std::exchange(active_, state != DatasetState::Inactive);
    // Active is assigned first because CanModify reads it.
    const bool wasEditing = std::exchange(editing_, active_ && state != DatasetState::Browse && CanModify());
    if (!editing_)
        modified_ = false;
    if (active_ != wasActive)
        onActiveChange();
    if (editing_ != wasEditing)
        onEditingChange();
    // When the dataset opens, the notice of its fields and rows follows by itself.
    if (wasActive && !active_) {
        onRowsChange();
        Reset();
    }
}

void DataLink::DataChanged(const Field* field)
{
    if (field && !fieldName_.isEmpty() && field != GetField())
        return;
    // Echoing the control's own write would move its caret; a handler that then rewrites the value is shown.
    if (field && std::exchange(ownWriteExpected_, false))
        return;
    // A write to one field leaves a grid's pending input alone; a change of the whole row drops
    // it.
    if (field && fieldName_.isEmpty())
        onDataChange();
    else
        Reset();
}
