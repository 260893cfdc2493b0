// Accepting: validation, the link fields, and applying in the order of the keys.
#include "data/datasets/dataset_manager.h"
#include "platform/dataset/row_walk.h"
#include "platform/postgres/connection.h"
#include "platform/postgres/db.h"
#include "platform/values/scoped.h"

#include <algorithm>

namespace {

bool FillsItsField(const TDSetLink& link)
{
    return !link.field.isEmpty() && !link.fieldReverse && (link.master.key || !link.master.field.isEmpty());
}

bool FillsMasterField(const TDSetLink& link)
{
    return link.dataset && !link.field.isEmpty() && link.fieldReverse && !link.master.field.isEmpty();
}

/// The changes have been committed, and only reading them back has failed: they must not be typed or stored again.
class StoredButNotRead : public db::ConnectionError {
public:
    StoredButNotRead()
        : ConnectionError("Zmiany zostały zapisane, lecz utracono połączenie z serwerem bazy danych, zanim zostały "
                          "odczytane ponownie. Nie trzeba ich powtarzać.")
    {
    }
};

/// Passing on a key in the middle of an apply is no edit of the user's, so the form must not react to it.
Suspend Unnoticed(Dataset& dataset)
{
    return Suspend(dataset.beforeEdit, dataset.afterEdit, dataset.beforePost, dataset.afterPost);
}

} // namespace

void TDSetsMgr::AcceptData()
{
    onFlushEditor();
    onAcceptData ? onAcceptData() : DoAcceptData();
}

void TDSetsMgr::DoAcceptData()
{
    {
        const ScopedValue mode(mode_, Mode::Accepting);
        const ScopedValue within(withinAnotherSave_, db::HasDefaultConnection() && db::IsTransactionOpen());
        committed_ = false;
        try {
            Master().UpdateRecord();
            Validate();
            Correct();
            PostAndApply();
        } catch (const EAcceptAbort& abort) {
            if (abort.refresh)
                RefreshData();
            else if (DoCheckModified())
                Reedit();
            return;
        } catch (const EValidateError& error) {
            Refuse(error);
        } catch (const Abort&) {
            Reedit();
            throw;
        } catch (const std::exception& error) {
            // Lost once the changes were committed: editing them again would store them twice.
            if (committed_ && dynamic_cast<const db::ConnectionError*>(&error)) {
                CopyKeysBack();
                throw StoredButNotRead();
            }
            if (!canReedit)
                throw EReeditError("W trakcie zatwierdzania danych wystąpił błąd:\r\r" + ErrorText(error) +
                                   "\r\rUWAGA! Powrót do edycji już wpisanych danych jest obecnie niemożliwy. "
                                   "\rWpisane dane zostaną anulowane.");
            Reedit();
            throw;
        }
    }
    afterAccept();
    ModeChanged();
}

void TDSetsMgr::PostAndApply()
{
    for (Dataset* detail : Details())
        detail->PostIfEditing();
    Master().PostIfEditing();
    if (applyDeferred)
        return;
    ApplyData();
    CopyKeysBack();
    if (RereadsAfterAccept())
        RefreshData();
}

/// Called while `error` is being handled.
void TDSetsMgr::Refuse(const EValidateError& error)
{
    if (DoCheckModified())
        Reedit();
    // The message waits for the rollback: a box left open must not keep rows locked. The refusal undoes the other
    // save, whose accept tells it once the transaction is gone and turns to what is wrong.
    if (withinAnotherSave_)
        throw;
    Guarded([] { throw; });
    if (error.control)
        onFocusControl(error.control);
    else if (error.field)
        error.field->FocusControl();
    throw EAcceptAbort();
}

void TDSetsMgr::Reedit()
{
    if (!canReedit || Master().IsEmpty() || !Master().CanModify())
        return;
    const ScopedValue mode(mode_, Mode::Reediting);
    Master().Edit();
}

void TDSetsMgr::Validate()
{
    const ScopedValue phase(checkPhase_, CheckPhase::Validating);
    try {
        onValidate ? onValidate() : DoValidate();
    } catch (const ERetry& retry) {
        if (!retry.passed)
            throw;
    }
}

void TDSetsMgr::DoValidate()
{
    for (Dataset* dataset : WalkedDatasets()) {
        std::vector<Field*> checked = dataset->Fields();
        std::erase_if(checked, [](const Field* field) { return !field->onValidate; });
        if (checked.empty())
            continue;
        ForEachRecord(*dataset, [&checked](Dataset&) {
            for (Field* field : checked)
                field->onValidate(*field);
        });
    }
}

void TDSetsMgr::Correct()
{
    const ScopedValue phase(checkPhase_, CheckPhase::Correcting);
    onCorrect ? onCorrect() : DoCorrect();
}

void TDSetsMgr::DoCorrect()
{
    for (Dataset* dataset : WalkedDatasets())
        CopyLinkFields(*dataset, links_);
    for (const TDSetLink& link : links_)
        if (FillsMasterField(link))
            CopyIntoMaster(link);
}

std::vector<Dataset*> TDSetsMgr::WalkedDatasets() const
{
    std::vector<Dataset*> datasets;
    for (const TDSetLink& link : links_)
        datasets.push_back(link.dataset ? link.dataset : &Master());
    datasets.erase(std::unique(datasets.begin(), datasets.end()), datasets.end());
    std::erase_if(datasets, [](const Dataset* dataset) { return !dataset->Active(); });
    return datasets;
}

void TDSetsMgr::CopyLinkFields(Dataset& dataset, const std::vector<TDSetLink>& links)
{
    struct Fill {
        NamedValue value;
        const std::function<bool(Dataset&)>& fillsRow;
    };
    std::vector<Fill> fills;
    for (const TDSetLink& link : links)
        if ((link.dataset ? link.dataset : &Master()) == &dataset && FillsItsField(link))
            fills.push_back({{link.field, ValueOf(link.master)}, link.fillsRow});
    if (fills.empty() || !dataset.Active() || (&dataset == &Master() && dataset.IsEmpty()))
        return;
    ForEachRecordUnfiltered(dataset, [&fills](Dataset& row) {
        for (const Fill& fill : fills)
            if (!fill.fillsRow || fill.fillsRow(row))
                row[fill.value.name].SetIfChanged(fill.value.value);
    });
}

void TDSetsMgr::CopyIntoMaster(const TDSetLink& link)
{
    Dataset& linked = *link.dataset;
    if (linked.RowCount() > 1)
        throw Error("Niemożliwe przepisanie do głównego zbioru danych \rwartości pól z podrzędnego zbioru (" +
                    linked.name + ").\rPodrzędny zbiór zawiera więcej niż jeden rekord");
    if (!linked.IsEmpty())
        Master()[link.master.field].SetIfChanged(linked[link.field]);
}

void TDSetsMgr::CopyKeysBack()
{
    if (masterExternal)
        return;
    for (const TDSetLink& link : links_)
        if (!link.dataset && link.fieldReverse && !link.field.isEmpty() && link.master.key && !Master().IsEmpty())
            dataParams[*link.master.key] = Master()[link.field].Value();
}

void TDSetsMgr::ApplyData()
{
    canReedit = true;
    onApplyData ? onApplyData() : DoApplyData();
}

void TDSetsMgr::DoApplyData()
{
    Master().CheckBrowseMode();
    const std::vector<Dataset*> parents = Linked(true);
    const std::vector<Dataset*> children = Linked(false);
    Atomically([&] {
        if (mode_ == Mode::Deleting) {
            std::for_each(children.rbegin(), children.rend(), [this](Dataset* child) { ApplyLinked(*child); });
            ApplyDataSet(Master());
            std::for_each(parents.rbegin(), parents.rend(), [this](Dataset* parent) { ApplyLinked(*parent); });
            return;
        }
        for (Dataset* parent : parents)
            ApplyParent(*parent);
        ApplyMaster();
        for (Dataset* child : children)
            ApplyLinked(*child);
    });
}

std::vector<Dataset*> TDSetsMgr::Linked(bool keyReverse) const
{
    std::vector<Dataset*> datasets;
    for (const TDSetLink& link : links_)
        if (link.dataset && link.dataset != &Master() && link.dataset->Active() && link.keyReverse == keyReverse)
            datasets.push_back(link.dataset);
    datasets.erase(std::unique(datasets.begin(), datasets.end()), datasets.end());
    return datasets;
}

void TDSetsMgr::ApplyLinked(Dataset& dataset)
{
    dataset.PostIfEditing();
    const FilterOff filterOff(dataset);
    ApplyDataSet(dataset);
}

/// A key that the parent gets only as it is stored still has to reach the master.
void TDSetsMgr::ApplyParent(Dataset& parent)
{
    const bool hadChanges = parent.Editing() || parent.ChangeCount() > 0;
    ApplyLinked(parent);
    if (!hadChanges || parent.RowCount() != 1 || Master().IsEmpty())
        return;
    const Suspend quiet = Unnoticed(Master());
    for (const TDSetLink& link : links_)
        if (link.dataset == &parent && FillsMasterField(link))
            CopyIntoMaster(link);
    Master().PostIfEditing();
}

/// Likewise, a key that the master gets only as it is stored has to reach its children.
void TDSetsMgr::ApplyMaster()
{
    std::vector<std::pair<TDSetLink, Variant>> before;
    for (const TDSetLink& link : links_)
        if (link.dataset && !link.keyReverse && FillsItsField(link))
            before.emplace_back(link, ValueOf(link.master));
    ApplyDataSet(Master());
    for (const auto& [link, value] : before) {
        if (ValueOf(link.master) == value)
            continue;
        const Suspend quiet = Unnoticed(*link.dataset);
        CopyLinkFields(*link.dataset, {link});
    }
}

void TDSetsMgr::ApplyDataSet(Dataset& dataset)
{
    onApplyDSet ? onApplyDSet(dataset) : DoApplyDSet(dataset);
    if (&dataset == GetMasterDataSet() && dataset.UpdateStatus() == RowStatus::Inserted)
        canReedit = false;
}

void TDSetsMgr::DoApplyDSet(Dataset& dataset)
{
    // The provider's handler has dealt with the error, but the other datasets must not be stored without this one.
    if (!dataset.ApplyUpdates())
        throw Abort();
}

void TDSetsMgr::Atomically(const std::function<void()>& work)
{
    struct Pending {
        Dataset* dataset;
        int changeCount;
        Dataset::Snapshot rows;
    };
    std::vector<Dataset*> datasets = Details();
    datasets.push_back(&Master());
    std::vector<Pending> pending;
    for (Dataset* dataset : datasets)
        pending.push_back({dataset, dataset->ChangeCount(), dataset->TakeSnapshot()});

    // Hearing of an applied master, the form would reload the details, whose changes a failure must bring back.
    const ControlsOff controlsOff(Master());
    try {
        if (!db::HasDefaultConnection())
            work();
        else if (db::IsTransactionOpen())
            db::UnderSavepoint(work);
        else {
            db::InTransaction(work);
            committed_ = true;
        }
    } catch (...) {
        // Providers restore what they applied; this is for datasets that a handler stored in its own way.
        for (const Pending& entry : pending)
            if (entry.dataset->ChangeCount() < entry.changeCount)
                entry.dataset->Restore(entry.rows);
        canReedit = true;
        throw;
    }
}
