// The main window. It lives for one logon, so nothing of a user's work outlasts the logout.
#pragma once

#include "shell/flow/flow_control.h"

class TaskTabs;
class TfStartowa;

class TfMotherForm : public Window {
public:
    explicit TfMotherForm(const Program& program);
    ~TfMotherForm() override;

    enum class Ending { Exit, Logout };
    /// Shows the window, and returns when it has closed.
    Ending Execute();

    TTavrelFlowControl& FlowControl() { return flow_; }

protected:
    void Build() override;
    bool FormCloseQuery(ModalResult result) override;

private:
    using Task = TTavrelFlowControl::Task;

    QWidget* BuildTopBand();
    void ShowCurrentTask();
    void TurnTo(Task* task);
    void TurnToNeighbour(int step);

    const Program& program_;
    QWidget* pages_;
    TTavrelFlowControl flow_;
    TaskTabs* tabs_ = nullptr;
    TfStartowa* startPage_ = nullptr;
    /// The tasks that have a tab.
    std::vector<Task*> shownTasks_;
    QPointer<QWidget> shownPage_;
    Ending ending_ = Ending::Exit;
};
