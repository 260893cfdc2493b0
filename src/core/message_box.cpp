#include "core/message_box.h"

void TMessageBox::Info(const QString& text, const QString& caption)
{
    ShowMessage({text, caption, Message::Icon::Information});
}

void TMessageBox::Warning(const QString& text, const QString& caption)
{
    ShowMessage({text, caption, Message::Icon::Warning});
}

void TMessageBox::Error(const QString& text, const QString& caption)
{
    ShowMessage({text, caption, Message::Icon::Error});
}

bool TMessageBox::Question(const QString& text, const QString& caption, Message::Icon icon)
{
    return ShowMessage({text, caption, icon, {Answer::Yes, Answer::No}}) == Answer::Yes;
}

bool TMessageBox::ConfirmWarning(const QString& text, const QString& caption)
{
    return ShowMessage({text, caption, Message::Icon::Warning, {Answer::Yes, Answer::No}, 1}) == Answer::Yes;
}

Answer TMessageBox::YesNoCancel(const QString& text, const QString& caption)
{
    return ShowMessage({text, caption, Message::Icon::Warning, {Answer::Yes, Answer::No, Answer::Cancel}, 2});
}
