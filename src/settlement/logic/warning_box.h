// The settlement's own message box, captioned "Uwaga", in the kinds that its screens and routines use.
#pragma once

#include "platform/ui/outside/message_box.h"

namespace TRNFun {

enum class WarningKind { Information = 1, Warning = 2, YesNo = 3, YesNoCancel = 4, Confirmation = 5 };

/// The box, for a caller that puts it to the user in its own way.
Message WarningMessage(WarningKind kind, const QString& text);
Answer ShowWarningBox(WarningKind kind, const QString& text);

} // namespace TRNFun
