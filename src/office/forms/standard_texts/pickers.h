// Composing a text from the standard texts of a kind, such as "BADFIZ" or "ROZNE".
#pragma once

#include <QString>

#include <optional>

class MemoEdit;

namespace TPF_Gabinet_FunDod {

/// With a `target` the result is the whole of its text, with the picks in place of its selection. Nothing when the user
/// cancels.
std::optional<QString> PickStandardText(const QString& kind, const MemoEdit* target = nullptr);

/// Starts the edit and writes the result into the memo's field. Does nothing for a memo that has none.
void PickStandardTextIntoMemo(const QString& kind, MemoEdit& memo);

} // namespace TPF_Gabinet_FunDod
