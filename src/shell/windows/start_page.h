// The first page of the main window: the tasks that the user may start.
#pragma once

#include "platform/ui/window.h"

class Program;
class SearchBox;
class TaskBoard;

class TfStartowa : public Window {
public:
    explicit TfStartowa(const Program& program) : program_(program) {}

    /// Each time that the page comes to the front.
    void Present();

    Event<void(int activity)> onStart;

protected:
    void Build() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLayout* BuildGreeting();

    const Program& program_;
    QWidget* sheet_ = nullptr;
    SearchBox* search_ = nullptr;
    TaskBoard* board_ = nullptr;
};
