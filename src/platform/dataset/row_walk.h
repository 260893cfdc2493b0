// Scopes for working on a dataset behind the user's back: each puts things back when it ends, also on an exception.
#pragma once

#include "platform/dataset/dataset.h"

#include <exception>

/// Runs an action at the end of the scope. An error of the action is raised unless another is already on its way.
class ScopeEnd {
public:
    explicit ScopeEnd(std::function<void()> action) : action_(std::move(action)) {}
    ScopeEnd(const ScopeEnd&) = delete;
    ~ScopeEnd() noexcept(false);

private:
    std::function<void()> action_;
    int exceptions_ = std::uncaught_exceptions();
};

/// The controls hear nothing during the scope and are refreshed once at its end.
class ControlsOff : ScopeEnd {
public:
    explicit ControlsOff(Dataset& dataset);
};

/// The filter is off during the scope.
class FilterOff : ScopeEnd {
public:
    explicit FilterOff(Dataset& dataset);
};

/// Controls off, and the cursor returns to its row at the end (to the same place, if the row is gone).
class CursorGuard {
public:
    explicit CursorGuard(Dataset& dataset);

private:
    ControlsOff controlsOff_;
    ScopeEnd return_;
};

/// The given handlers are detached during the scope: `Suspend quiet(ds["kod"].onChange, ds.afterScroll);`
class Suspend {
public:
    template <typename... Events>
    explicit Suspend(Events&... events)
    {
        (restore_.push_back([&events, kept = std::exchange(events, {})] { events = kept; }), ...);
    }
    /// Detaches `onChange` of every field.
    explicit Suspend(Dataset& dataset);
    Suspend(const Suspend&) = delete;
    ~Suspend();

private:
    std::vector<std::function<void()>> restore_;
};

/// Makes each row current in turn under a `CursorGuard`. The body may edit the row (it is posted on the way on) or
/// delete it, even if that changes the order: `for (Dataset& row : Walk(positions)) row.Set({{"cena", 0}});`
class Walk {
public:
    class Iterator {
    public:
        explicit Iterator(Walk& walk) : walk_(&walk) {}
        Dataset& operator*() const { return walk_->dataset_; }
        void operator++() { walk_->Advance(); }
        bool operator==(std::nullptr_t) const { return walk_->done_; }

    private:
        Walk* walk_;
    };

    explicit Walk(Dataset& dataset);
    Iterator begin() { return Iterator(*this); }
    std::nullptr_t end() const { return nullptr; }

private:
    void Advance();

    Dataset& dataset_;
    CursorGuard guard_;
    std::vector<Bookmark> rows_;
    size_t next_ = 0;
    bool done_ = false;
};
