// Runs the activities. Each task is a stack of them: the one started from the start page, its child, and so on.
#pragma once

#include "shell/program.h"

class ActivityPage;

class TTavrelFlowControl : public IAppFlowControl {
public:
    struct Task {
        /// The number that it was started by, and its caption.
        int id = 0;
        QString caption;
        /// The current activity is the last.
        std::vector<std::shared_ptr<ActivityPage>> stack;

        /// That of the last activity with a screen; null while there is only a dialog.
        ActivityPage* VisiblePage() const;
    };

    /// The pages of the activities become children of `host`.
    TTavrelFlowControl(const Program& program, QWidget& host);
    ~TTavrelFlowControl() override;

    /// Turns to the task if it is running already. Its first activity starts with an empty input.
    void StartTask(int id);
    /// Null turns to the start page.
    void SwitchTo(Task* task);
    /// These close activities from the top down, and stop at the first that refuses.
    bool CloseTask(Task& task);
    bool CloseAllTasks();
    /// Without asking.
    void DropAllTasks();
    /// False while an activity is waited for, or a form is at work that must not be left.
    bool CanSwitchTasks() const;

    const std::vector<std::shared_ptr<Task>>& Tasks() const { return tasks_; }
    Task* CurrentTask() const { return current_; }
    /// The tasks, or the page to be shown, have changed.
    Event<void()> onChange;
    /// A caller is about to wait for the user to leave the current activity's screen.
    Event<void()> onWait;

    bool CanStart(int id) const override;
    void StartActivity(int id, std::optional<TStructuredData> input = {}) override;
    void StartFromForm(int id, TfBFDSets& form) override;
    TStructuredData CallActivity(int id, std::optional<TStructuredData> input = {}) override;
    TStructuredData CallFromForm(int id, TfBFDSets& form) override;
    void RunAs(int id) override;
    void RunCallable(int code, TfBFDSets* form = nullptr) override;
    TBryRunningActivity* CurrentActivity() override;
    TBryRunningActivity* ActivityOf(const TfBFDSets& form) override;
    void FinishActivity(std::optional<TStructuredData> output = {}) override;
    bool CloseCurrent() override;
    int LastFinishedId() const override { return lastFinishedId_; }
    const TStructuredData& LastFinishedOutput() const override { return lastFinishedOutput_; }
    void RefreshCaller(const TStructuredData& output = {}) override;
    void HandBackSelection() override;

private:
    /// Whoever is in the middle of work on a page holds one, for the activity may finish meanwhile.
    using PagePtr = std::shared_ptr<ActivityPage>;

    PagePtr Top() const;
    const Activity& RowOf(int id) const;
    TStructuredData CollectInput(int id, TfBFDSets* source);

    PagePtr Start(int id, TStructuredData input);
    PagePtr Push(int id, TStructuredData input);
    void Open(TBryRunningActivity& activity);
    void AddCallables(TBryRunningActivity& activity) const;
    void Show(const PagePtr& page);

    enum class Caller { Told, NotTold };
    void Finish(ActivityPage& page, Caller caller = Caller::Told);
    void Pop(Task& task);
    void TellCaller(const PagePtr& caller);

    const Program& program_;
    QWidget& host_;
    std::vector<std::shared_ptr<Task>> tasks_;
    Task* current_ = nullptr;
    int waitingCalls_ = 0;
    int lastFinishedId_ = 0;
    TStructuredData lastFinishedOutput_;
    Outside<IAppFlowControl> inUse_{*this};
};
