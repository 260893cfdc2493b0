// Opening, editing, cancelling and deleting. Accepting is in dataset_manager_accept.cpp.
#include "data/datasets/dataset_manager.h"

#include "platform/dataset/row_walk.h"
#include "platform/values/scoped.h"

#include <algorithm>

void TDSetsMgr::AddLink(const TDSetLink& link)
{
    // ValueOf and CopyKeysBack index dataParams with this number unchecked, so a bad one has to be
    // stopped here: 9 is the last accepted, 10 raises.
    if (link.master.key && (*link.master.key < 0 || *link.master.key >= kKeyCount))
        throw Error("Niewłaściwy numer składnika klucza formatki: " + QString::number(*link.master.key));
    links_.push_back(link);
}

std::vector<Dataset*> TDSetsMgr::Details() const
{
    std::vector<Dataset*> details;
    for (const TDSetLink& link : links_)
        if (link.dataset && link.dataset != GetMasterDataSet() &&
            !std::count(details.begin(), details.end(), link.dataset))
            details.push_back(link.dataset);
    return details;
}

void TDSetsMgr::OpenData()
{
    const ScopedValue mode(mode_, Mode::Opening);
    // A master that is already open is not read again; only when it belongs to another form are
    // the details still opened here, and then without calling onOpenData.
    if (Master().Active()) {
        if (masterExternal)
            OpenDetails();
    } else if (onOpenData) {
        onOpenData();
    } else {
        DoOpenData();
    }
}

void TDSetsMgr::DoOpenData()
{
    if (!masterExternal && !Master().Active()) {
        AssignMasterParams();
        Master().Open();
    }
    OpenDetails();
}

void TDSetsMgr::CloseData()
{
    if (!Master().Active() && !masterExternal)
        return;
    const ScopedValue mode(mode_, Mode::Closing);
    onCloseData ? onCloseData() : DoCloseData();
}

void TDSetsMgr::DoCloseData()
{
    CloseDetails();
    if (!masterExternal)
        Master().Close();
}

void TDSetsMgr::ReopenData()
{
    CloseData();
    OpenData();
    ModeChanged();
}

void TDSetsMgr::RefreshData(Position position)
{
    const Bookmark previous = Master().GetBookmark();
    // What cannot be read again stays on the screen as it was.
    std::vector<std::pair<Dataset*, Dataset::Snapshot>> shown;
    // The snapshots must precede ReopenData, which closes datasets before reading them; after a
    // failure they are shown again and the error still reaches the caller.
    for (Dataset* dataset : Details())
        shown.emplace_back(dataset, dataset->TakeSnapshot());
    shown.emplace_back(&Master(), Master().TakeSnapshot());
    try {
        ReopenData();
    } catch (...) {
        for (auto& [dataset, rows] : shown)
            dataset->Reshow(rows);
        throw;
    }
    if (position == Position::Keep && previous != Master().GetBookmark())
        Master().GotoBookmark(previous);
}

void TDSetsMgr::OpenDetails()
{
    AssignDetailParams();
    for (Dataset* detail : Details())
        HasMasterValues(*detail) ? detail->Open() : detail->OpenEmpty();
}

bool TDSetsMgr::ShowsRowsFor(Dataset& detail) const
{
    if (!detail.Active() || detail.Modified() || detail.ChangeCount() > 0)
        return false;
    // Compares what the detail was read with against the link values of the moment. A parameter
    // still at 7 fails once a new master row makes its field null, while one tied to an unchanged
    // key passes.
    for (const TDSetLink& link : links_)
        if (link.dataset == &detail && !link.param.isEmpty() &&
            (!detail.HasParam(link.param) || !(detail.Param(link.param) == ValueOf(link.master))))
            return false;
    return true;
}

bool TDSetsMgr::HasMasterValues(const Dataset& detail) const
{
    // One link value that is not blank is enough: null and 5 give true, null and null give false.
    // A detail without link parameters leaves `linked` false and so counts as having values, which
    // opens it normally.
    bool linked = false;
    for (const TDSetLink& link : links_)
        if (link.dataset == &detail && !link.param.isEmpty()) {
            if (!ValueOf(link.master).IsBlank())
                return true;
            linked = true;
        }
    return !linked;
}

void TDSetsMgr::CloseDetails()
{
    for (Dataset* detail : Details())
        detail->Close();
}

void TDSetsMgr::AssignMasterParams()
{
    if (masterExternal)
        return;
    // Only keys can feed the master's own parameters, since ValueOf gives null for a field while
    // the master is closed.
    for (const TDSetLink& link : links_)
        if (!link.dataset && !link.param.isEmpty() && link.master.key)
            Master().Param(link.param) = ValueOf(link.master);
}

void TDSetsMgr::AssignDetailParams()
{
    for (const TDSetLink& link : links_)
        if (link.dataset && link.dataset != GetMasterDataSet() && !link.param.isEmpty())
            link.dataset->Param(link.param) = ValueOf(link.master);
}

void TDSetsMgr::EditData()
{
    const ScopedValue mode(mode_, Mode::Editing);
    // ApplyDataSet clears this flag once an inserted master is stored, so a new edit has to set it
    // again.
    canReedit = true;
    if (Master().State() == DatasetState::Browse)
        Master().Edit();
    ModeChanged();
}

void TDSetsMgr::NewData(NewRow where)
{
    const ScopedValue mode(mode_, Mode::Inserting);
    canReedit = true;
    onNewData ? onNewData(where) : DoNewData(where);
    ModeChanged();
}

void TDSetsMgr::DoNewData(NewRow where)
{
    Dataset& master = Master();
    try {
        if (master.State() == DatasetState::Browse)
            where == NewRow::AtCursor ? master.Insert() : master.Append();
        // A detail linked to the form's keys alone shows the same rows for the new master row.
        for (Dataset* detail : Details())
            if (!ShowsRowsFor(*detail))
                detail->Close();
        OpenDetails();
    } catch (...) {
        // An insert whose details cannot be opened is withdrawn before the error goes on, so the
        // form is not left on a half-opened new row.
        if (master.State() == DatasetState::Insert)
            master.Cancel();
        throw;
    }
}

void TDSetsMgr::CancelData()
{
    onCancelData ? onCancelData() : DoCancelData();
}

void TDSetsMgr::DoCancelData()
{
    const ScopedValue mode(mode_, Mode::Cancelling);
    // Details first: a form reloads them for the row that the master returns to only if nothing is pending.
    for (Dataset* detail : Details())
        detail->CancelUpdates();
    // An external master only drops the edit in progress, because its change log may also hold
    // changes made by the form that owns it.
    masterExternal ? Master().Cancel() : Master().CancelUpdates();
    ModeChanged();
}

void TDSetsMgr::DeleteData()
{
    const ScopedValue mode(mode_, Mode::Deleting);
    onDeleteData ? onDeleteData() : DoDeleteData();
}

void TDSetsMgr::DoDeleteData()
{
    // Set again because a caller may come here directly; DoApplyData reads this mode to store
    // children before the master and parents after it.
    const ScopedValue mode(mode_, Mode::Deleting);
    Dataset& master = Master();
    const ControlsOff controlsOff(master);
    const Dataset::Snapshot before = master.TakeSnapshot();
    try {
        master.Delete();
        try {
            if (!applyDeferred)
                ApplyData();
        } catch (...) {
            // The snapshot brings the deleted row back; the form's own master then drops its
            // remaining pending changes, while an external one keeps those it had before.
            master.Restore(before);
            if (!masterExternal)
                master.CancelUpdates();
            throw;
        }
    } catch (const EAcceptAbort&) {
        // Whoever raised it has told the user why.
    }
}

bool TDSetsMgr::IsModified()
{
    return onCheckModified ? onCheckModified() : DoCheckModified();
}

bool TDSetsMgr::DoCheckModified() const
{
    const Dataset* master = GetMasterDataSet();
    // Pending changes of an external master are left out, since they are its owner's to apply; an
    // open edit in it still counts.
    if (master && (master->Modified() || (!masterExternal && master->ChangeCount() > 0)))
        return true;
    const std::vector<Dataset*> details = Details();
    return std::any_of(details.begin(), details.end(),
                       [](const Dataset* detail) { return detail->Modified() || detail->ChangeCount() > 0; });
}

void TDSetsMgr::ModeChanged()
{
    onModeChanged();
}

void TDSetsMgr::ForEachRecord(Dataset& dataset, const std::function<void(Dataset&)>& action)
{
    if (&dataset == GetMasterDataSet())
        return action(dataset);
    // The walk moves off the current row, so an edit there is posted first.
    dataset.PostIfEditing();
    for (Dataset& row : Walk(dataset))
        action(row);
}

void TDSetsMgr::ForEachRecordUnfiltered(Dataset& dataset, const std::function<void(Dataset&)>& action)
{
    if (&dataset == GetMasterDataSet())
        return action(dataset);
    dataset.PostIfEditing();
    // Link fields have to reach rows that a filter hides as well, which is why CopyLinkFields
    // walks the dataset this way.
    const ControlsOff controlsOff(dataset);
    const FilterOff filterOff(dataset);
    ForEachRecord(dataset, action);
}

Dataset& TDSetsMgr::Master() const
{
    if (!GetMasterDataSet())
        throw Error("Nie określono głównego zbioru danych");
    return *GetMasterDataSet();
}

Variant TDSetsMgr::ValueOf(const MasterValue& source) const
{
    if (source.key)
        return dataParams[*source.key];
    // A closed master yields null, so HasMasterValues is false for details linked to its fields
    // alone and they open empty.
    return Master().Active() ? Master()[source.field].Value() : Variant::Null();
}
