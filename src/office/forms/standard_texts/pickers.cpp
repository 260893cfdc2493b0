/*
 * Opens the standard texts window and returns the composed text, or writes it into a memo.
 */
#include "office/forms/standard_texts/pickers.h"

#include "forms/controls/edits.h"
#include "office/forms/standard_texts/standard_texts_window.h"

namespace TPF_Gabinet_FunDod {

std::optional<QString> PickStandardText(const QString& kind, const MemoEdit* target)
{
    TfTekstyStd window(kind, target);
    window.ShowModal();
    return window.ComposedText();
}

void PickStandardTextIntoMemo(const QString& kind, MemoEdit& memo)
{
    if (!memo.GetField())
        return;
    if (const auto text = PickStandardText(kind, &memo)) {
        // The record enters edit mode before the memo changes; without a composed text both stay
        // as they were.
        memo.GetField()->Owner().Edit();
        memo.SetValue(*text);
        memo.moveCursor(QTextCursor::End);
    }
}

} // namespace TPF_Gabinet_FunDod
