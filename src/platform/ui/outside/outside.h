// The world outside the program (message boxes, file dialogs, printers, devices) is reached through interfaces.
// The program installs the real ones when it starts; tests put their own in place.
#pragma once

#include "platform/values/error.h"

template <class Interface>
class Outside {
public:
    static bool IsInstalled() { return current_ != nullptr; }

    static Interface& Get()
    {
        if (!current_)
            throw Error("Ta funkcja nie jest dostępna na tym stanowisku.");
        return *current_;
    }

    /// Makes `implementation` the one in use for as long as this object lives.
    explicit Outside(Interface& implementation) : previous_(current_) { current_ = &implementation; }
    Outside(const Outside&) = delete;
    Outside& operator=(const Outside&) = delete;
    ~Outside() { current_ = previous_; }

private:
    static inline Interface* current_ = nullptr;
    Interface* previous_;
};
