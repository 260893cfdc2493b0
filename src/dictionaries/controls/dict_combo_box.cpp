/*
 * Fills combo boxes late, since reading a dictionary or a text is put off until EnsureItems runs.
 * In the single-choice box Display may have to show a code that no line holds; it then inserts one
 * stray line, after the empty line if there is one, and strayCode_ remembers it. Forget drops
 * lines and flags together, so its callers save the value first. The check list and the suggestion
 * box keep just a loaded_ flag.
 */
#include "dictionaries/controls/dict_combo_box.h"

#include "data/dictionaries/standard_texts.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

/// The items are not known when the form is laid out, so they cannot give the width.
void SizeWithoutItems(QComboBox& box)
{
    constexpr int kColumns = 12;
    box.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box.setMinimumContentsLength(kColumns);
    box.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace

TtvSluComboBox::TtvSluComboBox()
{
    SizeWithoutItems(*this);
}

void TtvSluComboBox::SetAllowEmpty(bool allowed)
{
    const Variant kept = Value();
    allowEmpty_ = allowed;
    Forget();
    Display(kept);
}

void TtvSluComboBox::SetDisplayDataField(const QString& fieldName)
{
    Follow(displayLink_, fieldName);
}

void TtvSluComboBox::DictionaryChanged()
{
    const QString kept = GetCode();
    Forget();
    if (IsBound() && !IsModified())
        return Refresh();
    // A choice that no row holds lasts only while it is on offer.
    Display(kept.isEmpty() || IndexOfValue(kept) < 0 ? QString() : kept);
}

void TtvSluComboBox::EnsureItems()
{
    if (loaded_)
        return;
    // Read before anything is cleared: if ReadItems raises, the lines shown and loaded_ stay as
    // they were.
    const TDictItemArray items = ReadItems();
    const QString kept = GetCode();
    const QString keptText = currentText();
    Forget();
    for (const TDictItem& item : items)
        if (!item.code.isEmpty())
            AddItem({ItemText(item), item.code});
    // Set after Forget, which resets it.
    loaded_ = true;
    // A code the list lacks keeps the text it was shown with. With an empty line at 0 it goes to
    // 1, otherwise to 0.
    if (!kept.isEmpty() && FindValue(kept) < 0) {
        insertItem(StrayIndex(), keptText, kept);
        strayCode_ = kept;
    }
    TtvComboBox::Display(kept);
}

QString TtvSluComboBox::ClosedText() const
{
    return shortEditDisplayFormat ? GetCode() : currentText();
}

void TtvSluComboBox::Display(const Variant& value)
{
    const QString code = value.AsString();
    // The old stray line goes first, so there is at most one, and StrayIndex is enough to find it.
    if (!strayCode_.isEmpty() && code != strayCode_) {
        removeItem(StrayIndex());
        strayCode_.clear();
    }
    if (!code.isEmpty() && FindValue(code) < 0) {
        const TDictItem item = FindItem(code);
        const bool known = item.Found() || item.status == DictStatus::Added;
        insertItem(StrayIndex(), known && !item.name.isEmpty() ? ItemText(item) : code, code);
        strayCode_ = code;
    }
    TtvComboBox::Display(code);
}

void TtvSluComboBox::ShowField(const Field& field)
{
    Display(field.Value());
    // Only a stray line takes its text from the second field; lines read from the dictionary keep
    // the dictionary's wording.
    if (const Field* shown = displayLink_.GetField(); shown && !shown->IsBlank() && !strayCode_.isEmpty())
        setItemText(StrayIndex(), shown->DisplayText());
}

void TtvSluComboBox::WriteField(Field& field)
{
    // Taken before either field is assigned, so nothing that the assignments set off can change
    // the text stored.
    const QString shown = currentText();
    field = Value();
    if (Field* display = displayLink_.GetField())
        *display = shown;
}

bool TtvSluComboBox::HandleKey(QKeyEvent& key)
{
    if ((key.key() != Qt::Key_Delete && key.key() != Qt::Key_Backspace) || !HasEmptyLine())
        return TtvComboBox::HandleKey(key);
    // The key counts as handled even when the box is already empty or the edit is refused.
    if (Value().HasValue() && BeginEdit()) {
        Display({});
        Changed();
    }
    return true;
}

void TtvSluComboBox::Forget()
{
    clear();
    loaded_ = false;
    strayCode_.clear();
    // An extra item without a code, such as "(wszystkie)", is the empty line.
    if (const TDictItem empty = FindItem({}); allowEmpty_ || empty.status == DictStatus::Added)
        AddItem({empty.name, {}});
}

TtvSluComboCheckList::TtvSluComboCheckList()
{
    SizeWithoutItems(*this);
}

void TtvSluComboCheckList::DictionaryChanged()
{
    // Taken first, because clear() drops the lines that the value is shown by.
    const Variant kept = Value();
    clear();
    loaded_ = false;
    if (IsBound() && !IsModified())
        Refresh();
    else
        Display(kept);
}

void TtvSluComboCheckList::EnsureItems()
{
    if (loaded_)
        return;
    for (const TDictItem& item : ReadItems())
        AddItem({ItemText(item), item.code});
    loaded_ = true;
}

TtvSimpleSluComboBox::TtvSimpleSluComboBox(const QString& textId) : textId_(textId.trimmed())
{
    SizeWithoutItems(*this);
    AllowEdit();
    ShowEditButton("Edytuj listę podpowiedzi", [this] { EditItems(); });
}

void TtvSimpleSluComboBox::SetTextId(const QString& textId)
{
    textId_ = textId.trimmed();
    LoadItems();
}

void TtvSimpleSluComboBox::EnsureItems()
{
    if (loaded_)
        return;
    QString text = textId_.isEmpty() ? QString() : TSluSimpleText::GetStandardText(textId_);
    // A line end of "\r\n" turns into two "\n", and the empty part between them is skipped, as
    // blank lines are.
    const QStringList lines = text.replace('\r', '\n').split('\n', Qt::SkipEmptyParts);
    loaded_ = true;
    // The list may be read at the first key, which is to replace the selected text.
    const int caret = lineEdit()->cursorPosition();
    const int selectionStart = lineEdit()->selectionStart();
    const int selectionLength = lineEdit()->selectionLength();
    SetItems({lines.begin(), lines.end()});
    // Without a selection selectionStart() is -1, so the caret's position is used with length 0,
    // which only puts the caret back.
    lineEdit()->setSelection(selectionLength > 0 ? selectionStart : caret, selectionLength);
}

void TtvSimpleSluComboBox::EditItems()
{
    if (textId_.isEmpty() || !TSluSimpleText::EditStandardText(textId_))
        return;
    LoadItems();
    onEditButtonClick();
}
