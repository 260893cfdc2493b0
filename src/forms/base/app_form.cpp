/*
 * Answers whether an activity code is enabled, and passes selection and mode changes to listeners.
 */
#include "forms/base/app_form.h"

#include "core/activities/callable.h"
#include "platform/values/error.h"

namespace {

// The listener is copied into the wrapper, which therefore outlives this call.
Event<void()> Contained(Event<void()> listener)
{
    return [listener] { Guarded(listener); };
}

} // namespace

bool IBryAppForm::IsActivityCallEnabled(int code)
{
    if (!call::IsStandard(code) && !call::IsTagged(code))
        return true;
    // Updates the action first, so that its state is current; a code without an action counts as
    // disabled.
    Action* action = ActionOfCall(code);
    if (action)
        action->Update();
    return action && action->enabled;
}

void IBryAppForm::NotifySelectionChanged()
{
    if (!selectionSuspended)
        selectionListeners_();
}

Subscription IBryAppForm::AddSelectionListener(Event<void()> listener)
{
    return selectionListeners_.Subscribe(Contained(std::move(listener)));
}

Subscription IBryAppForm::AddModeListener(Event<void()> listener)
{
    return modeListeners_.Subscribe(Contained(std::move(listener)));
}
