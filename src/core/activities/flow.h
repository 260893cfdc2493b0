// How any code starts and finishes activities: `Flow().StartActivity(1203)`. The shell implements it.
#pragma once

#include "core/activities/activity_data.h"
#include "core/activities/running_activity.h"
#include "platform/ui/outside/outside.h"

class IAppFlowControl {
public:
    virtual ~IAppFlowControl() = default;

    /// The activity has a row, and the user its rights.
    virtual bool CanStart(int id) const = 0;

    // These start a child of the current activity. A dialog that it opens is closed by the time they return; a screen
    // stays open in the main window. Without an input they collect one from the selection of the current forms.
    virtual void StartActivity(int id, std::optional<TStructuredData> input = {}) = 0;
    virtual void StartFromForm(int id, TfBFDSets& form) = 0;

    // These also wait until the child's screen is left, and give its output.
    virtual TStructuredData CallActivity(int id, std::optional<TStructuredData> input = {}) = 0;
    virtual TStructuredData CallFromForm(int id, TfBFDSets& form) = 0;

    /// While an activity is opening: it turns into activity `id`, with the same input.
    virtual void RunAs(int id) = 0;
    /// Does what the callable with that code does, for the form given or the main one.
    virtual void RunCallable(int code, TfBFDSets* form = nullptr) = 0;

    /// Null on the start page.
    virtual TBryRunningActivity* CurrentActivity() = 0;
    /// The activity that shows the form, or that is opening it as a dialog; null when there is none.
    virtual TBryRunningActivity* ActivityOf(const TfBFDSets& form) = 0;

    /// Closes the current activity's forms without asking, and hands its output (or this one) to its caller.
    /// The forms are destroyed later, so a form may call it from its own handler.
    virtual void FinishActivity(std::optional<TStructuredData> output = {}) = 0;
    /// Finishes it if its forms agree; they ask about unsaved changes.
    virtual bool CloseCurrent() = 0;
    virtual int LastFinishedId() const = 0;
    virtual const TStructuredData& LastFinishedOutput() const = 0;

    /// Hands `output` to the current activity's main form and refreshes it: on the row that "#LOCATE" names, else
    /// where it stood.
    virtual void RefreshCaller(const TStructuredData& output = {}) = 0;
    /// Hands the main form's selection to the lower forms, which reopen their data.
    virtual void HandBackSelection() = 0;
};

/// False in a program, or a test, without the main window.
inline bool HasFlow()
{
    return Outside<IAppFlowControl>::IsInstalled();
}

inline IAppFlowControl& Flow()
{
    return Outside<IAppFlowControl>::Get();
}
