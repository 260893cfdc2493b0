// The program's message boxes. Without a caption a box bears the application's title; fill a text with Format.
#pragma once

#include "platform/ui/outside/message_box.h"

namespace TMessageBox {

void Info(const QString& text, const QString& caption = {});
void Warning(const QString& text, const QString& caption = {});
void Error(const QString& text, const QString& caption = {});

/// Yes or No; Yes is the default.
bool Question(const QString& text, const QString& caption = {}, Message::Icon icon = Message::Icon::Question);
/// Yes or No under a warning icon; No is the default.
bool ConfirmWarning(const QString& text, const QString& caption = {});
/// Cancel is the default.
Answer YesNoCancel(const QString& text, const QString& caption = {});

} // namespace TMessageBox
