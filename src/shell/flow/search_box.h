// The line in which the user types what to look for.
#pragma once

#include "platform/values/event.h"

#include <QLineEdit>

class SearchBox : public QLineEdit {
public:
    explicit SearchBox(const QString& prompt);

    Event<void()> onTyped;
    Event<void()> onEnter;
    /// The down arrow: on to what was found.
    Event<void()> onDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
