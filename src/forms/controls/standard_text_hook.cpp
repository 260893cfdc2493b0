/*
 * Keeps one picker for the whole program and calls it on a plain F2; while it is empty, the key is
 * left unhandled.
 */
#include "forms/controls/standard_text_hook.h"

#include <QKeyEvent>

namespace {

StandardTextPicker picker;

} // namespace

void SetStandardTextPicker(StandardTextPicker given)
{
    picker = std::move(given);
}

bool PickStandardTextOnF2(QKeyEvent& key, const QString& kind, MemoEdit& memo, bool allowed)
{
    if (key.key() != Qt::Key_F2 || key.modifiers() != Qt::NoModifier || !allowed || !picker)
        return false;
    picker(kind, memo);
    return true;
}
