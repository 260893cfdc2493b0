/*
 * Restores a dataset's state through actions run by destructors, and walks its rows on top of
 * that. `Walk` first collects the bookmarks of all rows and then visits them one by one, so edits
 * that reorder or remove rows do not upset it.
 */
#include "platform/dataset/row_walk.h"

namespace {

/// What was typed must reach its field while the controls still listen.
Dataset& Flushed(Dataset& dataset)
{
    dataset.UpdateRecord();
    return dataset;
}

Dataset& Browsing(Dataset& dataset)
{
    if (dataset.Active())
        dataset.CheckBrowseMode();
    return dataset;
}

std::function<void()> WayBack(Dataset& dataset)
{
    return [&dataset, row = dataset.GetBookmark(), index = dataset.CurrentIndex(),
            exceptions = std::uncaught_exceptions()] {
        // Nothing to do when the dataset was closed or the cursor never left.
        if (!dataset.Active() || (row == dataset.GetBookmark() && !dataset.Eof()))
            return;
        // Moving would post a row that the failure left half written.
        if (std::uncaught_exceptions() > exceptions)
            dataset.Cancel();
        if (!dataset.GotoBookmark(row))
            dataset.MoveTo(index);
    };
}

} // namespace

ScopeEnd::~ScopeEnd() noexcept(false)
{
    // A second exception during unwinding would end the program, hence `Guarded` in that case.
    if (std::uncaught_exceptions() > exceptions_)
        Guarded(action_);
    else
        action_();
}

ControlsOff::ControlsOff(Dataset& dataset) : ScopeEnd([&dataset] { dataset.EnableControls(); })
{
    dataset.DisableControls();
}

FilterOff::FilterOff(Dataset& dataset)
    : ScopeEnd([&dataset, filtered = dataset.Filtered()] { dataset.SetFiltered(filtered); })
{
    dataset.SetFiltered(false);
}

// Members end in reverse order, so the cursor returns while the controls are still off.
CursorGuard::CursorGuard(Dataset& dataset) : controlsOff_(Flushed(dataset)), return_(WayBack(dataset)) {}

Suspend::Suspend(Dataset& dataset)
{
    for (Field* field : dataset.Fields())
        restore_.push_back([field, kept = std::exchange(field->onChange, {})] { field->onChange = kept; });
}

Suspend::~Suspend()
{
    for (const auto& restore : restore_)
        restore();
}

Walk::Walk(Dataset& dataset) : dataset_(dataset), guard_(Browsing(dataset))
{
    for (const DataRow row : dataset)
        rows_.push_back(row.GetBookmark());
    Advance();
}

void Walk::Advance()
{
    Browsing(dataset_);
    // Rows that are gone are passed over: if B of A, B, C was deleted, C follows A.
    while (next_ < rows_.size())
        if (dataset_.GotoBookmark(rows_[next_++]))
            return;
    done_ = true;
}
