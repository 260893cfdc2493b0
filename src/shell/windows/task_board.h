// The tasks of the start page: a row of tiles, then a card for each section, in as many columns as fit.
#pragma once

#include "shell/program.h"

class TaskButton;

class TaskBoard : public QWidget {
public:
    /// Shows the tasks that the user has the rights to.
    explicit TaskBoard(const Program& program);

    /// Leaves the tasks whose caption, hint or section holds every word of `text`, with or without Polish letters.
    void Filter(const QString& text);
    /// Null when none is left.
    TaskButton* FirstTask() const;

    Event<void(int activity)> onStart;
    /// The up arrow was pressed in the top row.
    Event<void()> onLeaveUpwards;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Task {
        TaskButton* button;
        QString words;
    };

    TaskButton* AddTask(const Activity& activity, const QString& section);
    void Arrange();
    void MoveFocus(const TaskButton& from, QPoint direction);

    std::vector<Task> tasks_;
    std::vector<QWidget*> tiles_;
    std::vector<QWidget*> cards_;
};
