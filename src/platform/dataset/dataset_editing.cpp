// Editing rows, and the log of what was changed.
#include "platform/dataset/data_source.h"
#include "platform/dataset/dataset_internals.h"
#include "platform/dataset/row_walk.h"
#include "platform/values/scoped.h"

// Carries a row through editing: Edit and BeginInsert fill editBuffer, Post hands it to the row
// store, and DropEdit throws it away. The store logs the changes, which can then be applied,
// reverted or merged. CheckBrowseMode is how other operations leave an open edit, posting it if
// modified and cancelling it if not. Event handlers can change the state at nearly every step, so
// the code tests it again after calling them. Snapshots copy the whole store, so that rows can be
// shown again or put back later.
void Dataset::Edit()
{
    if (Editing())
        return;
    if (IsEmpty())
        return Insert();
    d_->CheckCanModify();
    beforeEdit(*this);
    // The handler may have begun an edit itself or removed the rows.
    if (state_ != DatasetState::Browse || IsEmpty())
        return;
    d_->editBuffer = d_->store.Values(d_->CurrentId(), d_->slotCount);
    d_->SetState(DatasetState::Edit);
    d_->Notify(Notice::EditStart);
    afterEdit(*this);
}

void Dataset::Insert()
{
    d_->BeginInsert(false);
}

void Dataset::Append()
{
    d_->BeginInsert(true);
}

void Dataset::Post()
{
    if (!Editing())
        d_->Fail("Zbiór danych nie jest w trybie edycji ani dopisywania");
    // In this order, so that the handlers find the row modified when the only change was still in an editor.
    UpdateRecord();
    if (!ControlsDisabled())
        d_->ForEachSource([](DataSource& source) { source.onUpdateData(); });
    // The handler may cancel the edit, in which case there is nothing left to store.
    beforePost(*this);
    if (!Editing())
        return;
    // Throws before anything is stored, so the user is still in the edit and can fill the field.
    d_->CheckRequired();

    const bool inserted = state_ == DatasetState::Insert;
    if (inserted)
        d_->store.Insert(d_->CurrentId(), std::move(d_->editBuffer), d_->insertBeforeId);
    else if (modified_)
        d_->store.Modify(d_->CurrentId(), std::move(d_->editBuffer));
    // The buffer may have been moved into the store, so the state leaves editing before Reposition
    // runs; SetState follows once the row has its place.
    state_ = DatasetState::Browse;
    // These values were worked out from the buffer during the edit.
    d_->calculated.erase(d_->CurrentId());
    const bool moved = d_->Reposition();
    d_->SetState(DatasetState::Browse);
    d_->Notify(inserted || moved ? Notice::Rows : Notice::Record);
    afterPost(*this);
}

void Dataset::PostIfEditing()
{
    if (Editing())
        Post();
}

void Dataset::Cancel()
{
    if (!Editing())
        return;
    beforeCancel(*this);
    const bool inserting = state_ == DatasetState::Insert;
    // Dropping a new row puts the cursor on another one, so cancelling an insert counts as a
    // scroll too.
    if (inserting)
        beforeScroll(*this);
    d_->DropEdit();
    afterCancel(*this);
    if (inserting)
        afterScroll(*this);
}

// Leaves the dataset open and browsing, or throws, as when Post finds a required field blank.
// Editors are flushed before modified_ is read, since a pending change may still sit in one. An
// inserted row nobody touched is cancelled, not posted.
void Dataset::CheckBrowseMode()
{
    d_->CheckActive();
    if (!Editing())
        return;
    UpdateRecord();
    if (modified_)
        Post();
    else
        Cancel();
    // A handler may have started the next edit at once, as the filter record's does.
    d_->DropEdit();
    d_->CheckActive();
}

void Dataset::UpdateRecord()
{
    if (Editing() && !ControlsDisabled())
        d_->ForEachSource([](DataSource& source) { source.FlushLinks(); });
}

void Dataset::Delete()
{
    d_->CheckCanModify();
    // A new row is not in the store yet, so there is nothing to delete there.
    if (state_ == DatasetState::Insert)
        return Cancel();
    if (IsEmpty())
        d_->Fail("Nie można wykonać tej operacji na pustym zbiorze danych");
    beforeDelete(*this);
    beforeScroll(*this);
    if (IsEmpty())
        return;
    // Once the row is gone from the table, the later packets would start one row too far.
    FetchAll();
    // The store goes first: HideCurrentRow moves the cursor, after which CurrentId would name the
    // neighbour.
    d_->store.Delete(d_->CurrentId());
    d_->HideCurrentRow();
    d_->SetState(DatasetState::Browse);
    d_->Notify(Notice::Rows);
    afterDelete(*this);
    afterScroll(*this);
}

int Dataset::DeleteAll()
{
    d_->CheckActive();
    Cancel();
    int count = 0;
    for (Dataset& row : Walk(*this)) {
        row.Delete();
        ++count;
    }
    return count;
}

// Clears store and view in one go, without the delete and scroll events. PlaceCursor finds an
// empty view and sets cursor_ to -1 and both end flags to true.
void Dataset::EmptyDataset()
{
    d_->CheckActive();
    d_->store.Empty();
    d_->view.clear();
    d_->ViewChanged();
    d_->PlaceCursor(0);
    d_->SetState(DatasetState::Browse);
    d_->Notify(Notice::Rows);
}

// Fills the buffer directly instead of through Write, so neither Validate nor onChange runs for
// the single fields, and one notice covers the row.
void Dataset::ClearFields()
{
    if (!Editing())
        d_->Fail("Zbiór danych nie jest w trybie edycji ani dopisywania");
    d_->editBuffer.assign(d_->slotCount, Variant::Null());
    d_->calculated.erase(d_->CurrentId());
    modified_ = true;
    if (onCalcFields)
        d_->Calculate(d_->CurrentId());
    d_->Notify(Notice::Record);
}

// Leaves the edit open for the caller to post. On an empty dataset Edit turns into an insert.
void Dataset::Set(const NamedValues& values)
{
    Edit();
    for (const NamedValue& entry : values)
        (*this)[entry.name] = entry.value;
}

void Dataset::AppendRow(const NamedValues& values)
{
    Append();
    try {
        Set(values);
        Post();
    } catch (...) {
        // Otherwise a half-filled row would stay open after the failure.
        Cancel();
        throw;
    }
}

void Dataset::CopyRow(const DataRow& row)
{
    for (const NamedValue& entry : row.Values())
        if (Field* field = FindField(entry.name); field && field->Kind() != FieldKind::Calculated)
            *field = entry.value;
}

void Dataset::CopyFrom(Dataset& source)
{
    const ControlsOff controlsOff(*this);
    Close();
    SetCommandText({});
    std::vector<std::pair<const Field*, const Field*>> copies;
    for (const Field* original : source.Fields()) {
        // Asked before Enlist, which would make the field known. A field already given a type here
        // keeps its own definition.
        const bool known = FindField(original->Name());
        Field& field = d_->Enlist(original->Name());
        if (!known || field.Type() == FieldType::Any)
            field.CopyDefinition(*original);
        if (field.Kind() != FieldKind::Calculated)
            copies.emplace_back(original, &field);
    }
    Open();
    d_->DropEdit();
    for (const DataRow row : source) {
        RowStore::Cells cells(d_->slotCount);
        for (const auto& [from, to] : copies)
            cells[to->slot_] = row.Value(*from);
        // Goes straight to the store, so no handlers or required-field checks run for the copied
        // rows; the view is built once at the end.
        d_->store.Insert(d_->store.Reserve(), std::move(cells), Internals::kNoRow);
    }
    // Copied rows are not to count as pending changes.
    d_->store.MergeAll();
    d_->Rebuild(Internals::kNoRow, 0);
}

void Dataset::SetReadOnly(bool readOnly)
{
    if (std::exchange(readOnly_, readOnly) != readOnly)
        d_->Notify(Notice::Looks);
}

int Dataset::ChangeCount() const
{
    return static_cast<int>(d_->store.Log().size());
}

RowStatus Dataset::UpdateStatus() const
{
    return d_->Status(d_->ActiveId());
}

bool Dataset::ApplyUpdates()
{
    // Posts an open edit first, so that it is among the changes applied.
    CheckBrowseMode();
    if (ChangeCount() == 0)
        return true;
    beforeApplyUpdates(*this);
    const bool applied = provider.Apply();
    afterApplyUpdates(*this);
    return applied;
}

void Dataset::CancelUpdates()
{
    Cancel();
    if (ChangeCount() == 0)
        return;
    // A handler called by Cancel may have started another edit.
    d_->DropEdit();
    // Newest first, so that a later change is undone before those it followed. The loop relies on
    // Revert shortening the log.
    while (ChangeCount() > 0)
        d_->store.Revert(d_->store.Log().back());
    d_->Rebuild(d_->CurrentId(), cursor_);
}

void Dataset::RevertRecord()
{
    // Noted before Cancel resets the state. Cancelling a new row is the whole revert; going on
    // would revert the neighbour the cursor landed on.
    const bool inserting = state_ == DatasetState::Insert;
    Cancel();
    if (inserting || UpdateStatus() == RowStatus::Unmodified)
        return;
    d_->DropEdit();
    d_->store.Revert(d_->CurrentId());
    d_->Rebuild(d_->CurrentId(), cursor_);
}

void Dataset::MergeChangeLog()
{
    CheckBrowseMode();
    d_->store.MergeAll();
}

// An open edit is not included, as the buffer stays outside the store. The opening's number goes
// along so that Restore can tell whether the rows still belong to it.
Dataset::Snapshot Dataset::TakeSnapshot() const
{
    Snapshot snapshot;
    snapshot.rows_ = std::make_shared<const RowStore>(d_->store);
    snapshot.current_ = {d_->CurrentId()};
    snapshot.openNumber_ = d_->openNumber;
    snapshot.query_ = std::make_shared<const db::Statement>(d_->openedQuery);
    return snapshot;
}

void Dataset::Reshow(const Snapshot& snapshot)
{
    if (Active() || !snapshot.rows_ || !snapshot.query_)
        return;
    d_->store = *snapshot.rows_;
    d_->openedQuery = *snapshot.query_;
    // With the old number back, snapshots from that opening can be restored again.
    d_->openNumber = snapshot.openNumber_;
    state_ = DatasetState::Browse;
    d_->BuildView();
    // A row that is no longer in view gives -1, which becomes the first row.
    d_->PlaceCursor(std::max(IndexOf(snapshot.current_), 0));
    d_->Notify(Notice::State);
    d_->Notify(Notice::Layout);
}

void Dataset::Restore(const Snapshot& snapshot)
{
    if (!Active() || snapshot.openNumber_ != d_->openNumber)
        return;
    // Nobody may look until the view suits the rows again; the controls then hear of it as a restore.
    const ScopedValue restoring(restoring_, true);
    const ControlsOff controlsOff(*this);
    // Must come before the store is replaced, because dropping an insert releases its id in the
    // store that reserved it.
    d_->DropEdit();
    d_->store = *snapshot.rows_;
    d_->Rebuild(snapshot.current_.id, cursor_);
}

void Dataset::Internals::CheckCanModify() const
{
    CheckActive();
    if (!owner.CanModify())
        Fail("Nie można zmieniać zbioru danych tylko do odczytu");
}

void Dataset::Internals::BeginInsert(bool atEnd)
{
    owner.CheckBrowseMode();
    CheckCanModify();
    owner.beforeInsert(owner);
    owner.beforeScroll(owner);
    // Either handler may have started an edit.
    owner.CheckBrowseMode();
    Fetch(true);

    insertBeforeId = atEnd ? kNoRow : CurrentId();
    // With the cursor at 2 of 5 rows, Insert puts the new row at 2 and pushes the old one to 3,
    // while Append puts it at 5.
    const int index = insertBeforeId == kNoRow ? owner.RowCount() : owner.cursor_;
    // The id is merely reserved: the row stands in the view, its values in editBuffer, and the
    // store receives it in Post. DropEdit releases the id.
    const int id = store.Reserve();
    view.insert(view.begin() + index, id);
    ViewChanged();
    PlaceCursor(index);
    editBuffer.assign(slotCount, Variant::Null());
    SetState(DatasetState::Insert);
    try {
        if (IsEdited(id))
            owner.onNewRecord(owner);
    } catch (...) {
        DropEdit();
        throw;
    }
    // Defaults set by onNewRecord do not count as changes, so CheckBrowseMode drops a row left as
    // it came.
    owner.modified_ = false;
    Notify(Notice::Rows);
    owner.afterInsert(owner);
    owner.afterScroll(owner);
}

// Ends the edit without the cancel events, which Cancel adds around it. Does nothing when no edit
// is open, so it can be called as a precaution.
void Dataset::Internals::DropEdit()
{
    if (!owner.Editing())
        return;
    // Read before HideCurrentRow puts the cursor on another row.
    const int id = CurrentId();
    const bool inserting = owner.state_ == DatasetState::Insert;
    calculated.erase(id);
    if (inserting) {
        HideCurrentRow();
        store.Release(id);
    }
    SetState(DatasetState::Browse);
    Notify(inserting ? Notice::Rows : Notice::Record);
}

void Dataset::Internals::CheckRequired()
{
    for (Field* field : owner.fields_) {
        if (field->Required() && field->Value().IsBlank()) {
            field->FocusControl();
            throw Error("Pole '" + QString(field->Label()).replace('~', ' ') + "' musi mieć wartość");
        }
    }
}

// Copies kinds and slots as well as definitions, so that MirrorRow can take over cells by slot.
// The formulas hold references to source and sourceId and read them at each calculation, so both
// must outlive this dataset's use of them.
void Dataset::Internals::MirrorStructure(Dataset& source, const int& sourceId)
{
    owner.name = source.name;
    for (const Field* original : source.Fields()) {
        Field& field = Enlist(original->Name());
        field.CopyDefinition(*original);
        field.kind_ = original->kind_;
        field.slot_ = original->slot_;
        if (field.kind_ == FieldKind::Calculated)
            formulas[&field] = [&source, &sourceId, original](auto&) { return source.d_->Value(sourceId, *original); };
    }
    slotCount = source.d_->slotCount;
    calculatedCount = source.d_->calculatedCount;
}

void Dataset::Internals::MirrorRow(const RowStore& source, int id)
{
    store = {};
    view = {store.Reserve()};
    ViewChanged();
    PlaceCursor(0);
    editBuffer = source.Values(id, slotCount);
    // The old values go to the store and the current ones to the buffer, so OldValue and Value
    // both answer as they do in the source.
    store.Insert(CurrentId(), source.OldValues(id, slotCount), kNoRow);
    // Merging makes the stored row count as unmodified; a row new in the source stays an inserted
    // one.
    if (source.Status(id) != RowStatus::Inserted)
        store.MergeAll();
    owner.state_ = DatasetState::Edit;
}
