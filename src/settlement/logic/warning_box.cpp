/*
 * Turns a warning kind into the icon and buttons of a message box, either returned to the caller
 * or shown at once.
 */
#include "settlement/logic/warning_box.h"

namespace TRNFun {

Message WarningMessage(WarningKind kind, const QString& text)
{
    // YesNo and Confirmation keep these defaults; the branches below change only the other three
    // kinds.
    Message message{text, "Uwaga", Message::Icon::Question, {Answer::Yes, Answer::No}};
    if (kind == WarningKind::Information || kind == WarningKind::Warning) {
        message.icon = kind == WarningKind::Information ? Message::Icon::Information : Message::Icon::Warning;
        message.buttons = {Answer::Ok};
    } else if (kind == WarningKind::YesNoCancel) {
        message.buttons = {Answer::Yes, Answer::No, Answer::Cancel};
    }
    return message;
}

Answer ShowWarningBox(WarningKind kind, const QString& text)
{
    return ShowMessage(WarningMessage(kind, text));
}

} // namespace TRNFun
