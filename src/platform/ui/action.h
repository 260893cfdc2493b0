// A command that buttons, menus and shortcuts share, and a list of such commands.
#pragma once

#include "platform/values/event.h"

#include <QKeySequence>
#include <QString>

/// Asked again after every batch of events, so it must be cheap: no statements.
using Condition = std::function<bool()>;

/// Its state is polled: whatever shows it calls Update and reads the members.
class Action {
public:
    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    Action& Named(const QString& text);
    /// "F5", "Shift+F9", "Ctrl+P"; empty for none.
    Action& Shortcut(const QString& keys);
    Action& Hint(const QString& text);
    Action& Icon(const QString& iconName);
    Action& Tag(int number);
    Action& EnabledWhen(Condition condition);
    Action& VisibleWhen(Condition condition);
    Action& CheckedWhen(Condition condition);

    void Update();
    /// Updates, then runs the handler unless disabled. Says whether it ran.
    bool Execute();
    /// The caption, followed by the shortcut unless it names it already.
    QString CaptionWithShortcut() const;

    QString name;
    QString caption;
    QString hint;
    QString icon;
    QKeySequence shortcut;
    int tag = 0;
    bool enabled = true;
    bool visible = true;
    bool checked = false;

    Event<void()> onExecute;
    /// Runs after the conditions.
    Event<void()> onUpdate;

private:
    Condition enabledWhen_;
    Condition visibleWhen_;
    Condition checkedWhen_;
};

class ActionList {
public:
    Action& Add(const QString& caption, Event<void()> onExecute = {});
    void Clear() { actions_.clear(); }

    std::vector<Action*> All() const;
    /// Ignores case. Null when there is none.
    Action* FindByName(const QString& name) const;
    Action* FindByTag(int tag) const;
    /// The first enabled action with this shortcut.
    Action* FindByShortcut(const QKeySequence& keys) const;

private:
    std::vector<std::unique_ptr<Action>> actions_;
};
