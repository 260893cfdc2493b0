// What the modules have added to the shell: their activities, and what they do at logon and logout.
#pragma once

#include "shell/activity.h"

#include <map>

class Program;

/// The one function of a module's package.cpp.
using Package = void (*)(Program&);

class Program {
public:
    explicit Program(const std::vector<Package>& packages);

    /// Raises when a number is taken.
    void Add(Activities activities);
    /// Gives further callables and returns to the activity `additions.id` of a lower module.
    void Extend(Activity additions);
    /// Dictionaries are forgotten at logout, so a module attaches its own here.
    void AtLogon(Event<void()> hook);
    void AtLogout(Event<void()> hook);
    /// For as long as the program lives.
    void Listen(Broadcast<>& broadcast, Event<void()> hook);

    /// Null when there is none.
    const Activity* Find(int id) const;
    /// By number.
    const std::map<int, Activity>& All() const { return activities_; }

private:
    std::map<int, Activity> activities_;
    Activities additions_;
    std::vector<Subscription> hooks_;
};
