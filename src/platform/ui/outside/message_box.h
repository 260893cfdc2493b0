// Telling the user something, or asking. Modules use TMessageBox, which stands on this.
#pragma once

#include "platform/ui/outside/outside.h"

#include <vector>

enum class Answer { Ok, Cancel, Yes, No, Retry, Ignore };

struct Message {
    enum class Icon { None, Information, Question, Warning, Error };

    /// Plain text, in which CR, LF, CR LF and LF CR each break a line.
    QString text;
    /// Empty for the application's title.
    QString caption = {};
    Icon icon = Icon::Information;
    std::vector<Answer> buttons = {Answer::Ok};
    /// Counted from 0.
    int defaultButton = 0;
    /// Captions of the buttons, in their order, in place of the standard ones; one missing or empty keeps its own.
    std::vector<QString> captions = {};
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual Answer Show(const Message& message) = 0;
};

inline Answer ShowMessage(const Message& message)
{
    return Outside<MessageBoxes>::Get().Show(message);
}
