// A data form and its datasets: the queries, the modes that follow their state, and refreshing.
#include "data/db.h"
#include "forms/base/data_form_internals.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/leaving.h"
#include "platform/values/scoped.h"

using Mode = TDSetsMgr::Mode;

void TfBFDSets::SetUpData()
{
    dsMain.autoEdit = false;
    dsMain.onStateChange = [this] {
        const Finally remember([this] { d_->previousState = dsMain.State(); });
        dsMainStateChange();
    };
    dsMain.onDataChange = [this](::Field* field) { dsMainDataChange(field); };
    dsMain.onUpdateData = [this] {
        if (::Field* version = Master().FindField("rowver"); version && Master().Modified())
            *version = version->OldValue().AsInt() + 1;
    };

    datamgrMain.onFlushEditor = [this] { FlushFocusedEditor(this); };
    datamgrMain.onFocusControl = [](QWidget* control) { FocusControl(*control); };
    datamgrMain.onModeChanged = [this] { datamgrMainModeChanged(); };
    datamgrMain.onNewData = [this](TDSetsMgr::NewRow where) { StartNewRecord(where); };
    datamgrMain.onValidate = [this] {
        d_->saving = Master().UpdateStatus() == RowStatus::Inserted || IsInserting() ? Op::New : Op::Edit;
        Validate();
    };
    datamgrMain.onCorrect = [this] {
        DrawIds();
        Correct();
        datamgrMain.DoCorrect();
    };
    datamgrMain.afterAccept = [this] { Accepted(); };
    datamgrMain.onCancelData = [this] { CancelAll(); };
    datamgrMain.onCheckModified = [this] {
        return HoldsChanges() ||
               std::any_of(d_->joined.begin(), d_->joined.end(),
                           [](const QPointer<TfBFDSets>& inner) { return inner && inner->IsModified(); });
    };

    cmmgrMain.afterChangeFormMode = [this] {
        const TFormMode mode = cmmgrMain.FormMode();
        if (isVisible() && HasStarted() && (mode == fmodeInsert || (mode == fmodeEdit && !dsMain.autoEdit)))
            SettleFocus(mode == fmodeInsert);
    };
}

Dataset& TfBFDSets::Master() const
{
    Dataset* master = dsMain.GetDataset();
    return master ? *master : const_cast<Dataset&>(dsetMain);
}

Field& TfBFDSets::Field(const QString& name) const
{
    return Master()[name];
}

FormQuery TfBFDSets::Query(const QString& sql)
{
    dsetMain.SetCommandText(sql);
    for (TBrySQLQryBuilder* builder : d_->records) {
        builder->ResetSqlTemplate();
        builder->StartEdit();
    }
    return {*this, dsetMain};
}

FormQuery TfBFDSets::Query(Dataset& detail, const QString& sql)
{
    detail.SetCommandText(sql);
    const std::vector<Dataset*> known = datamgrMain.Details();
    if (std::find(known.begin(), known.end(), &detail) == known.end()) {
        datamgrMain.AddLink({.dataset = &detail});
        detail.beforeInsert = detail.beforeEdit = detail.beforeDelete = [this] { SlaveAutoEdit(); };
    }
    return {*this, detail};
}

void TfBFDSets::SlaveAutoEdit()
{
    if (datamgrMain.GetMode() == Mode::None && Master().State() == DatasetState::Browse && !IsViewOnly())
        datamgrMain.EditData();
}

/// A form of stored data that may only be refreshed, as opposed to one that merely collects some values.
bool TfBFDSets::IsViewOnly() const
{
    const bool stored = datamgrMain.masterExternal || !Master().CommandText().isEmpty();
    return stored && Allows(Op::Refresh) && !GetOperations().HasAny(Op::New | Op::Edit);
}

TFormMode TfBFDSets::GetFormMode() const
{
    switch (Master().State()) {
    case DatasetState::Browse: return dsMain.autoEdit && !IsViewOnly() ? fmodeEdit : fmodeView;
    case DatasetState::Edit: return Master().UpdateStatus() == RowStatus::Inserted ? fmodeInsert : fmodeEdit;
    case DatasetState::Insert: return fmodeInsert;
    default: return fmodeNone;
    }
}

void TfBFDSets::UpdateFormMode()
{
    cmmgrMain.SetFormMode(GetFormMode());
}

/// Turns what happened behind the manager's back, such as typing into a control, into its operations.
void TfBFDSets::dsMainStateChange()
{
    // A rolled-back transaction that the accept had joined puts its rows back: that is neither a post nor an edit.
    if (datamgrMain.GetMode() != Mode::None || Master().Restoring())
        return;
    const DatasetState now = dsMain.State();
    const DatasetState before = d_->previousState;
    const bool ownPendingInsert = Master().UpdateStatus() == RowStatus::Inserted && !datamgrMain.masterExternal;
    if (before == DatasetState::Browse && now == DatasetState::Edit && !ownPendingInsert)
        datamgrMain.EditData();
    else if (before == DatasetState::Browse && now == DatasetState::Insert)
        datamgrMain.NewData(TDSetsMgr::NewRow::AtEnd);
    else if (now == DatasetState::Browse && (before == DatasetState::Edit || before == DatasetState::Insert))
        SaveChangesQuery();
}

void TfBFDSets::dsMainDataChange(::Field* field)
{
    if (field || !Master().Active())
        return;
    const Mode mode = datamgrMain.GetMode();
    // An accept that reads everything again once it is stored need not read the details first.
    const bool applying = mode == Mode::Reediting ||
                          (mode == Mode::Accepting && (db::IsTransactionOpen() || datamgrMain.RereadsAfterAccept()));
    if (Master().State() == DatasetState::Browse && Master().UpdateStatus() == RowStatus::Unmodified && !applying &&
        !IsModified()) {
        const ScopeEnd showMode([this] { UpdateFormMode(); });
        datamgrMain.CloseDetails();
        datamgrMain.OpenDetails();
    }
    SetCaption(GetFormCaption());
    NotifySelectionChanged();
}

void TfBFDSets::datamgrMainModeChanged()
{
    UpdateFormMode();
    if (datamgrMain.GetMode() == Mode::Cancelling)
        d_->done = ModalResult::Cancel;
    NotifyModeChanged();
    CloseIfDone();
}

void TfBFDSets::StartNewRecord(TDSetsMgr::NewRow where)
{
    datamgrMain.DoNewData(where);
    const bool modified = Master().Modified();
    try {
        InitNewRecord();
    } catch (...) {
        Master().Cancel();
        throw;
    }
    if (Master().State() == DatasetState::Insert)
        Master().SetModified(modified);
}

void TfBFDSets::CancelAll()
{
    for (const QPointer<TfBFDSets>& inner : d_->joined)
        if (inner && inner->Master().Active())
            inner->datamgrMain.CancelData();
    datamgrMain.DoCancelData();
}

void TfBFDSets::DrawIds()
{
    for (const Internals::RowId& id : d_->ids) {
        if (id.sequence.isEmpty())
            continue;
        Dataset& dataset = id.dataset == &dsetMain ? Master() : *id.dataset;
        datamgrMain.ForEachRecordUnfiltered(dataset, [&id](Dataset& row) {
            if (!row.IsEmpty() && row[id.field].IsNull())
                row.Set({{id.field, db::NextId(id.sequence)}});
        });
    }
}

void TfBFDSets::Accepted()
{
    for (const Internals::RowId& id : d_->ids)
        if (id.dataset == &dsetMain)
            resultValue = datamgrMain.applyDeferred ? Field(id.field).Value() : GetKeyValue(0);
    resultMask |= d_->saving;
    AfterAccept();
    d_->done = ModalResult::Ok;
}

void TfBFDSets::PostRefresh(Position position)
{
    if (position == Position::Reset || !IsPosted(&d_->refreshPosition))
        d_->refreshPosition = position;
    Post(&d_->refreshPosition, [this] { RefreshData(d_->refreshPosition); });
}

void TfBFDSets::RefreshData(Position position)
{
    if (IsPosted(&d_->refreshPosition) && d_->refreshPosition == Position::Reset)
        position = Position::Reset;
    const Finally dropRequests([this] { Withdraw(&d_->refreshPosition); });
    datamgrMain.RefreshData(position);
    SetCaption(GetFormCaption());
}

bool TfBFDSets::RefreshAndLocate(const QString& keyFields, const std::vector<Variant>& values)
{
    const ControlsOff quiet(Master());
    RefreshData(Position::Reset);
    return Master().Active() && Master().Locate(keyFields, values, LetterCase::Ignore);
}
