// Events as plain callbacks. Unlike Qt's signals they can be replaced, tested for and left by an exception.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class Signature>
class Event;

/// Holds one handler. Raising an event without one does nothing and gives a default result.
template <class Result, class... Args>
class Event<Result(Args...)> {
public:
    Event() = default;
    Event(std::nullptr_t) {}

    /// The handler takes either all of the event's arguments or none of them.
    template <class Handler>
    requires(!std::is_same_v<Handler, Event> &&
             (std::is_invocable_v<Handler&, Args...> || std::is_invocable_v<Handler&>)) Event(Handler handler)
    {
        if constexpr (std::is_invocable_v<Handler&, Args...>) {
            if (Function function(std::move(handler)); function)
                handler_ = std::make_shared<Function>(std::move(function));
        } else {
            handler_ = std::make_shared<Function>([handler](Args...) mutable { return handler(); });
        }
    }

    explicit operator bool() const { return handler_ != nullptr; }

    Result operator()(Args... args) const
    {
        // The copy keeps alive a handler that replaces itself or destroys the event's owner.
        if (const auto handler = handler_)
            return (*handler)(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }

private:
    using Function = std::function<Result(Args...)>;
    std::shared_ptr<Function> handler_;
};

/// Keeps a listener of a Broadcast attached for as long as it lives.
using Subscription = std::shared_ptr<void>;

/// An event with any number of listeners, called in the order in which they subscribed.
template <class... Args>
class Broadcast {
public:
    using Listener = Event<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Listener listener)
    {
        std::erase_if(listeners_, [](const auto& entry) { return entry.expired(); });
        auto kept = std::make_shared<Listener>(std::move(listener));
        listeners_.push_back(kept);
        return kept;
    }

    void operator()(Args... args) const
    {
        for (const auto& entry : std::vector(listeners_))
            if (const auto listener = entry.lock())
                (*listener)(args...);
    }

private:
    std::vector<std::weak_ptr<Listener>> listeners_;
};
