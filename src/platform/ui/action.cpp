/*
 * Keeps commands whose state is worked out on demand rather than pushed to the widgets that show
 * them. The setters return the action itself, so a command is described in one chain after Add.
 * Update asks the stored conditions and fills the public members, and Execute and FindByShortcut
 * call it first so as not to act on stale state.
 */
#include "platform/ui/action.h"

namespace {

Condition Both(Condition first, Condition second)
{
    // The first condition given is stored as it is; later ones are joined by "and", so
    // EnabledWhen(a).EnabledWhen(b) asks b only when a holds.
    if (!first)
        return second;
    return [first = std::move(first), second = std::move(second)] { return first() && second(); };
}

} // namespace

Action& Action::Named(const QString& text)
{
    name = text;
    return *this;
}

Action& Action::Shortcut(const QString& keys)
{
    shortcut = QKeySequence(keys, QKeySequence::PortableText);
    return *this;
}

Action& Action::Hint(const QString& text)
{
    hint = text;
    return *this;
}

Action& Action::Icon(const QString& iconName)
{
    icon = iconName;
    return *this;
}

Action& Action::Tag(int number)
{
    tag = number;
    return *this;
}

Action& Action::EnabledWhen(Condition condition)
{
    enabledWhen_ = Both(enabledWhen_, std::move(condition));
    return *this;
}

Action& Action::VisibleWhen(Condition condition)
{
    visibleWhen_ = Both(visibleWhen_, std::move(condition));
    return *this;
}

Action& Action::CheckedWhen(Condition condition)
{
    // Unlike the two setters above, this replaces an earlier condition.
    checkedWhen_ = std::move(condition);
    return *this;
}

void Action::Update()
{
    // Without a condition the member keeps whatever was assigned to it directly.
    if (enabledWhen_)
        enabled = enabledWhen_();
    if (visibleWhen_)
        visible = visibleWhen_();
    if (checkedWhen_)
        checked = checkedWhen_();
    onUpdate();
}

bool Action::Execute()
{
    Update();
    // Visibility is not tested: a hidden action that is enabled still runs.
    if (!enabled)
        return false;
    onExecute();
    return true;
}

QString Action::CaptionWithShortcut() const
{
    const QString keys = shortcut.toString(QKeySequence::PortableText);
    // Only the last key is looked for: "Shift+F9" gives "F9)", so "Print (Shift+F9)" stays as it
    // is and "Print" becomes "Print (Shift+F9)".
    const QString mainKey = keys.section('+', -1) + ')';
    return keys.isEmpty() || caption.contains(mainKey) ? caption : QString("%1 (%2)").arg(caption, keys);
}

Action& ActionList::Add(const QString& caption, Event<void()> onExecute)
{
    // Each action has its own allocation, so the returned reference stays valid while the list
    // grows, until Clear or the list's end.
    Action& action = *actions_.emplace_back(std::make_unique<Action>());
    action.caption = caption;
    action.onExecute = std::move(onExecute);
    return action;
}

std::vector<Action*> ActionList::All() const
{
    std::vector<Action*> all;
    for (const auto& action : actions_)
        all.push_back(action.get());
    return all;
}

Action* ActionList::FindByName(const QString& name) const
{
    for (const auto& action : actions_)
        if (action->name.compare(name, Qt::CaseInsensitive) == 0)
            return action.get();
    return nullptr;
}

// Untagged actions have tag 0, so asking for 0 finds the first of those.
Action* ActionList::FindByTag(int tag) const
{
    for (const auto& action : actions_)
        if (action->tag == tag)
            return action.get();
    return nullptr;
}

Action* ActionList::FindByShortcut(const QKeySequence& keys) const
{
    for (const auto& action : actions_) {
        if (action->shortcut != keys)
            continue;
        // Actions may share a shortcut; a disabled or hidden one is passed over in favour of a
        // later match.
        action->Update();
        if (action->enabled && action->visible)
            return action.get();
    }
    return nullptr;
}
