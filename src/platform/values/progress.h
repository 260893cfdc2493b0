// How long work reports to whoever watches it (the lines of its report, a status text, the position of a bar) and
// learns that the user has asked it to stop. Every export, import, dictionary package and grouping run speaks it.
#pragma once

#include <QString>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

enum class ProgressKind {
    Error = 0,
    Warning = 1,
    Information = 2,
    Plain = 3,
    Status = 4,
    /// The bar of the whole work, in per cent.
    Percent = 5,
    /// The bar of one file's download, in per cent.
    Download = 8,
};

/// A watcher that only looks may be a callable that returns nothing; one that can stop the work answers True to stop.
class Progress {
public:
    Progress() = default;
    Progress(std::nullptr_t) {}
    template <class Watcher>
    requires(!std::same_as<std::remove_cvref_t<Watcher>, Progress> &&
             std::invocable<Watcher&, ProgressKind, const QString&, int>) Progress(Watcher watcher)
    {
        if constexpr (std::is_convertible_v<std::invoke_result_t<Watcher&, ProgressKind, const QString&, int>, bool>)
            tell_ = std::move(watcher);
        else
            tell_ = [watcher = std::move(watcher)](ProgressKind kind, const QString& text, int value) mutable {
                watcher(kind, text, value);
                return false;
            };
    }

    /// True when the watcher asks the work to stop.
    bool operator()(ProgressKind kind, const QString& text = {}, int value = 0) const
    {
        return tell_ && tell_(kind, text, value);
    }
    explicit operator bool() const { return static_cast<bool>(tell_); }

private:
    std::function<bool(ProgressKind, const QString&, int)> tell_;
};

/// The name that the payer's formats have always used.
using TProgressCallback = Progress;
