// The place through which a memo of any module offers the standard texts of a kind. The library of standard texts is
// the office's; its package fills this hook at logon, so that screens of lower modules reach it too.
#pragma once

#include <QString>

#include <functional>

class MemoEdit;
class QKeyEvent;

/// Lets the user compose the memo's text and writes the result into its field, starting the edit.
using StandardTextPicker = std::function<void(const QString& kind, MemoEdit& memo)>;

/// An empty picker empties the hook.
void SetStandardTextPicker(StandardTextPicker picker);

/// For a memo's key handler: F2 opens the picker of `kind` for `memo`, and is swallowed, when the hook is filled and
/// `allowed` is true.
bool PickStandardTextOnF2(QKeyEvent& key, const QString& kind, MemoEdit& memo, bool allowed = true);
