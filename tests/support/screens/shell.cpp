/*
 * Runs the main window for a logged-on user and drives activities through its flow control. When a
 * caller waits for an activity, onWait leads to WorkCalledScreen, which runs the next work queued
 * by ExpectCalledScreen. Works must therefore be queued before the step that calls their screens,
 * and in the order these come; one left over fails the test in the destructor.
 */
#include "support/screens/shell.h"

#include "forms/base/browse_form.h"

LoggedOnWindow::LoggedOnWindow(const std::vector<Package>& packages, const QString& user)
    : LoggedOnUser(packages, user)
{
    window.ShowWindow();
    // The smallest screen that Tavrel must fit, less a title bar and a task bar.
    window.resize(1366, 700);
}

RunningShell::RunningShell(const std::vector<Package>& packages, const QString& user)
    : LoggedOnWindow(packages, user), FormDriver(window)
{
    window.FlowControl().onWait = [this] { WorkCalledScreen(); };
}

RunningShell::~RunningShell()
{
    EXPECT_EQ(calledScreens_.size(), 0u) << "An expected screen never came.";
}

RunningShell& RunningShell::Start(int activity, const std::vector<PathValue>& selection)
{
    Flow().StartActivity(activity, CreateActivityInput(selection));
    Settle();
    return *this;
}

void RunningShell::ExpectCalledScreen(std::function<void()> work)
{
    calledScreens_.push_back(std::move(work));
}

void RunningShell::WorkCalledScreen()
{
    const TBryRunningActivity* called = Flow().CurrentActivity();
    // Looks for the called activity from the current one up through its callers, since it may have
    // opened others. The pointer is only compared, never read, as the activity may be gone by
    // then.
    const auto isRunning = [called] {
        const TBryRunningActivity* activity = Flow().CurrentActivity();
        while (activity && activity != called)
            activity = activity->caller;
        return activity != nullptr;
    };
    Settle();
    if (!calledScreens_.empty()) {
        // Taken off the queue before it runs, so that a screen called from within this work gets
        // the next one.
        const std::function<void()> work = std::move(calledScreens_.front());
        calledScreens_.pop_front();
        Guarded(work);
    }
    // Fails the test but still closes activities until the called one is gone, so that its caller
    // stops waiting.
    while (isRunning()) {
        ADD_FAILURE() << "Activity " << ActivityId() << " is waited for, and the test has not left it.";
        Flow().FinishActivity();
    }
}

int RunningShell::ActivityId()
{
    const TBryRunningActivity* current = Flow().CurrentActivity();
    return current ? current->id : 0;
}

TfBFDSets& RunningShell::CurrentMainForm()
{
    const TBryRunningActivity* current = Flow().CurrentActivity();
    if (!current || !current->mainForm)
        throw Error("No activity has a screen open.");
    return *current->mainForm;
}

FormDriver RunningShell::LowerForm()
{
    // Called for its check: it throws when no screen is open, so the current activity can be used
    // below.
    CurrentMainForm();
    return FormDriver(*Flow().CurrentActivity()->extraForms.at(0)->parentWidget());
}

void RunningShell::ExhibitActivity(int activity, const std::vector<PathValue>& selection)
{
    const QString name = QString("activity-%1").arg(activity);
    SCOPED_TRACE(name.toStdString());
    // Set before the start, as the activity may open a dialog instead of a screen.
    AllowDialogs([name](FormDriver& dialog) {
        Exhibit(dialog.Widget(), name);
        dialog.Widget().hide();
    });
    Start(activity, selection);
    // A list that waits for its filter is shown as its user sees it once the filter is applied.
    if (const TBryRunningActivity* current = Flow().CurrentActivity(); ActivityId() != 0 && current->mainForm)
        if (auto* list = dynamic_cast<TfBFDSetsBrw*>(current->mainForm.get()); list && list->WaitsForFilter()) {
            list->ApplyFilter();
            Settle();
        }
    if (ActivityId() != 0)
        Exhibit(window, name);
    window.FlowControl().DropAllTasks();
    Settle();
}
