// How the logic of positions puts a question or a refusal to the user. A screen lets the user answer; a bulk run or a
// test answers for itself, so that the same rules run without a screen.
#pragma once

#include "platform/ui/outside/message_box.h"

#include <functional>

struct PositionAnswers {
    /// The answer to the message; a message of one button only tells.
    std::function<Answer(const Message&)> answer = {};

    /// The message boxes of the screen.
    static PositionAnswers User();
    /// Shows nothing and takes the last button of each message, which declines: what needs a person's word is not
    /// done.
    static PositionAnswers Declining() { return {}; }

    Answer operator()(const Message& message) const
    {
        return answer ? answer(message) : message.buttons.empty() ? Answer::Ok : message.buttons.back();
    }
};
