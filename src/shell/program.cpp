/*
 * Gathers what the packages contribute into one map of activities keyed by number. The constructor
 * hands the program to each package in turn, and the package calls back into Add, Extend and the
 * hook methods. The subscriptions that the hook methods make are kept in hooks_.
 */
#include "shell/program.h"

#include "core/session_events.h"
#include "platform/values/format.h"

namespace {

template <class Item>
void Append(std::vector<Item>& to, const std::vector<Item>& items)
{
    to.insert(to.end(), items.begin(), items.end());
}

} // namespace

Program::Program(const std::vector<Package>& packages)
{
    for (Package package : packages)
        package(*this);
    // Extensions wait until the packages have run, so a package may extend an activity that a
    // later one adds. Additions whose id is not in the map are passed over.
    for (const Activity& additions : std::exchange(additions_, {})) {
        if (const auto host = activities_.find(additions.id); host != activities_.end()) {
            Append(host->second.callables, additions.callables);
            Append(host->second.lowerCallables, additions.lowerCallables);
            Append(host->second.returns, additions.returns);
        }
    }
}

void Program::Add(Activities activities)
{
    // The number is copied out first, because the activity is moved from in the same expression
    // that uses the number as its key.
    for (Activity& activity : activities)
        if (const int id = activity.id; !activities_.emplace(id, std::move(activity)).second)
            throw Error(Format("Czynność %d została zdefiniowana dwukrotnie.", id));
}

void Program::Extend(Activity additions)
{
    additions_.push_back(std::move(additions));
}

void Program::AtLogon(Event<void()> hook)
{
    hooks_.push_back(LoggedOn().Subscribe(std::move(hook)));
}

void Program::AtLogout(Event<void()> hook)
{
    hooks_.push_back(LoggingOut().Subscribe(std::move(hook)));
}

void Program::Listen(Broadcast<>& broadcast, Event<void()> hook)
{
    hooks_.push_back(broadcast.Subscribe(std::move(hook)));
}

const Activity* Program::Find(int id) const
{
    const auto found = activities_.find(id);
    return found == activities_.end() ? nullptr : &found->second;
}
