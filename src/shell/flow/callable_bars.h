// Turns an activity's callables into buttons, menus and shortcuts.
#pragma once

#include "core/activities/running_activity.h"
#include "platform/ui/window.h"

class CallableBars {
public:
    CallableBars(Window& page, const TBryRunningActivity& activity);

    /// Each hides itself while it has no button to show.
    QWidget* BuildMainBar();
    QWidget* BuildLowerBar();

    Action* FindByShortcut(const QKeySequence& keys) const { return actions_.FindByShortcut(keys); }

private:
    /// A null entry is a separator.
    using Actions = std::vector<Action*>;

    Action& AddAction(const TBryCallableActivity& callable, TfBFDSets& form);
    void AddAcceptButtons(TfBFDSets& form, Place bar);
    QWidget* BuildBar(const std::vector<ui::Element>& left, Place bar);
    std::vector<ui::Element> Buttons(const Actions& actions) const;

    Window& page_;
    const TBryRunningActivity& activity_;
    ActionList actions_;
    std::map<Place, Actions> placed_;
    std::map<Place, Actions> accepting_;
};
