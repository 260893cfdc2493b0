/*
 * Hands each message to ShowMessage and returns the user's answer.
 */
#include "settlement/logic/positions/position_answers.h"

PositionAnswers PositionAnswers::User()
{
    return {.answer = [](const Message& message) { return ShowMessage(message); }};
}
