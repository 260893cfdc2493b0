/*
 * Passes a dataset's notices on to the bound links and keeps the state they last heard. Notify
 * turns each kind of notice into link callbacks in a fixed order, layout, rows, scroll, then data,
 * and informs the source's own listeners last. Replacing the dataset first takes the links through
 * the inactive state.
 */
#include "platform/dataset/data_source.h"

#include "platform/dataset/data_link.h"
#include "platform/dataset/dataset_internals.h"

#include <algorithm>

DataSource::DataSource(Dataset* dataset)
{
    SetDataset(dataset);
}

DataSource::~DataSource()
{
    if (dataset_)
        std::erase(dataset_->d_->sources, this);
    ForgetDataset();
    for (DataLink* link : links_)
        link->source_ = nullptr;
}

void DataSource::SetDataset(Dataset* dataset)
{
    if (dataset == dataset_)
        return;
    if (dataset_)
        std::erase(std::exchange(dataset_, nullptr)->d_->sources, this);
    // With the old dataset already detached, the links hear Inactive and drop its rows and input
    // before the new one is attached.
    UpdateState();
    dataset_ = dataset;
    if (!dataset_)
        return;
    dataset_->d_->sources.push_back(this);
    UpdateState();
    // If the new dataset is closed, Notify returns at once and its later open informs the links.
    Notify(Dataset::Notice::Layout, nullptr);
}

void DataSource::Edit()
{
    if (autoEdit && dataset_ && dataset_->State() == DatasetState::Browse)
        dataset_->Edit();
}

void DataSource::Notify(Dataset::Notice notice, Field* field)
{
    using enum Dataset::Notice;
    if (notice == State)
        return UpdateState();
    if (state_ == DatasetState::Inactive)
        return;
    ForEachLink([&](DataLink& link) {
        if (notice == Layout || notice == Looks) {
            link.UpdateState();
            link.onLayoutChange();
        }
        if (notice == Layout || notice == Rows || notice == Fetch)
            link.onRowsChange();
        if (notice == Scroll)
            link.onScroll();
        // More fetched rows or the start of an edit change no value, and new looks must not wipe
        // out unsaved typing.
        const bool undisturbed = notice == Fetch || notice == EditStart || (notice == Looks && link.Modified());
        if (!undisturbed)
            link.DataChanged(field);
    });
    if (notice != Looks && notice != Fetch)
        onDataChange(field);
}

void DataSource::UpdateState()
{
    const DatasetState state = dataset_ ? dataset_->State() : DatasetState::Inactive;
    // Only a real change goes further, so repeated state notices are harmless to the links.
    if (std::exchange(state_, state) == state)
        return;
    ForEachLink([](DataLink& link) { link.UpdateState(); });
    onStateChange();
}

void DataSource::FlushLinks()
{
    ForEachLink([](DataLink& link) { link.UpdateRecord(); });
}

void DataSource::ForgetDataset()
{
    dataset_ = nullptr;
    state_ = DatasetState::Inactive;
    // The flags are cleared directly, without callbacks, because this also runs while a dataset is
    // being destroyed.
    for (DataLink* link : links_)
        link->active_ = link->editing_ = link->modified_ = false;
}

bool DataSource::FocusControl(Field& field)
{
    bool focused = false;
    ForEachLink([&](DataLink& link) {
        // The first link that takes the focus wins; later ones are not asked.
        if (!focused && (link.FieldName().isEmpty() || link.GetField() == &field))
            focused = link.onFocusRequest(field);
    });
    return focused;
}

// Walks a copy and checks each link against the live list: one removed by an earlier callback is
// skipped, one bound meanwhile is not visited.
void DataSource::ForEachLink(const std::function<void(DataLink&)>& visit)
{
    // A callback may bind or destroy links.
    for (DataLink* link : std::vector(links_))
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            visit(*link);
}
