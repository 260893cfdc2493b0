/*
 * Implements a combo box tied to a data field, whose items carry a value beside their text, and a
 * kind in which several items can be ticked. Code that needs the full list calls EnsureItems
 * before it counts, opens or searches it. Display goes from value to item and Value goes back,
 * with an empty value read as null. HandleKey gives true for a key that is used up. The ticked
 * kind keeps its choice in the check state of the items, so its value does not depend on which
 * item is current.
 */
#include "forms/controls/combo_box.h"

#include "forms/controls/delimited_text.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kVisibleItems = 16;
constexpr int kLeastColumns = 6;
constexpr int kListPadding = 32;

// The space bar counts as printable here, while Ctrl with a letter does not, since its text is a
// control character.
bool WorksTheList(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return !key.text().isEmpty() && key.text()[0].isPrint();
    }
}

} // namespace

void CheckListIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw Error(Format("Indeks listy poza zakresem (%d)", index));
}

TtvComboBox::TtvComboBox(const ListItems& items)
{
    immediateDataUpdate = true;
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(kVisibleItems);
    setInsertPolicy(NoInsert);
    for (const ListItem& item : items)
        AddItem(item);
    // Qt makes the first item added the current one; without this, a box with no value would look
    // as if that item were chosen.
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Qt reports a pick even when the same item is picked again, which a closed box ignores.
        // An editable box goes on regardless, since its text may have been changed since the item
        // was shown.
        if (std::exchange(shownIndex_, index) != index || isEditable())
            ItemChosen();
    });
}

Variant TtvComboBox::Value() const
{
    // Text that differs from the current item's is a value in itself. With an item "Open" of value
    // "O", leaving the text alone gives "O", and typing "Opened" gives "Opened".
    const bool typed = isEditable() && currentText() != itemText(currentIndex());
    const QString value = typed ? currentText() : currentData().toString();
    return value.isEmpty() ? Variant::Null() : value;
}

void TtvComboBox::SetItems(const ListItems& items)
{
    // Read before clear, which drops the items that the value is taken from.
    const Variant kept = Value();
    clear();
    for (const ListItem& item : items)
        AddItem(item);
    Display(kept);
    if (!IsModified())
        Refresh();
}

int TtvComboBox::ItemCount()
{
    EnsureItems();
    return count();
}

QString TtvComboBox::GetItemValue(int index)
{
    CheckListIndex(index, ItemCount());
    return itemData(index).toString();
}

int TtvComboBox::IndexOfValue(const QString& value)
{
    EnsureItems();
    return FindValue(value);
}

int TtvComboBox::ItemIndex()
{
    EnsureItems();
    return currentIndex();
}

void TtvComboBox::SetItemIndex(int index)
{
    // A negative index empties the box; one past the end throws in GetItemValue.
    SetValue(index < 0 ? QString() : GetItemValue(index));
}

// The line edit exists only after setEditable, so the completer, the signal and the read-only
// state are dealt with after it. The value is read before, because Value also looks at typed text
// once the box is editable.
void TtvComboBox::AllowEdit()
{
    const Variant kept = Value();
    setEditable(true);
    // Completing would change a text that merely begins like a suggestion.
    setCompleter(nullptr);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        // A field size of 0 means no limit; with a size of 10, a text of 12 characters keeps its
        // first 10. Setting the text from code does not raise textEdited, so this does not call
        // itself.
        if (const Field* field = GetField(); field && field->Size() > 0 && currentText().size() > field->Size())
            setEditText(currentText().left(field->Size()));
        // While the user types, TakeUserChange runs with immediateDataUpdate off, although the
        // constructor turned it on for the box.
        const ScopedValue typing(immediateDataUpdate, false);
        TakeUserChange();
    });
    Display(kept);
    ShowModifiable(CanModify());
    Refresh();
}

// AllowEdit must have been called before, as the button sits inside the line edit. HandleKey runs
// the same event on F2.
void TtvComboBox::ShowEditButton(const QString& hint, Event<void()> onClick)
{
    onEditButtonClick_ = std::move(onClick);
    QAction* button = lineEdit()->addAction(Icon("document-edit"), QLineEdit::TrailingPosition);
    button->setToolTip(hint + " (F2)");
    connect(button, &QAction::triggered, this, [this] { Guarded(onEditButtonClick_); });
}

void TtvComboBox::showPopup()
{
    if (!CanModify() || !Guarded([this] { EnsureItems(); }))
        return;
    // Measured after EnsureItems, so that the widest text counts. The list may be wider than the
    // box, but takes at most two thirds of the screen: 1280 of 1920.
    view()->setMinimumWidth(std::min(view()->sizeHintForColumn(0) + kListPadding, screen()->size().width() * 2 / 3));
    QComboBox::showPopup();
}

QSize TtvComboBox::minimumSizeHint() const
{
    const QSize hint = QComboBox::minimumSizeHint();
    // Long items do not force a form to be wide: with digits 8 wide, the box can shrink to 6 * 8 +
    // 32 = 80.
    return {std::min(hint.width(), kLeastColumns * fontMetrics().horizontalAdvance('0') + kListPadding), hint.height()};
}

// Tries the exact case first, so that with the values "a" and "A" each finds its own item; only
// then is case ignored.
int TtvComboBox::FindValue(const QString& value) const
{
    const int exact = findData(value, Qt::UserRole, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return exact >= 0 ? exact : findData(value, Qt::UserRole, Qt::MatchFixedString);
}

void TtvComboBox::Display(const Variant& value)
{
    const QString code = value.AsString();
    // An editable box wants an exact match, so that a text differing from a value only in case is
    // shown as it stands and not replaced by the item's text.
    shownIndex_ = isEditable() ? findData(code) : FindValue(code);
    setCurrentIndex(shownIndex_);
    if (isEditable()) {
        setEditText(shownIndex_ < 0 ? code : itemText(shownIndex_));
        // A long text is read from its beginning until the user works in it.
        if (!lineEdit()->hasFocus())
            lineEdit()->setCursorPosition(0);
    }
}

void TtvComboBox::ShowModifiable(bool modifiable)
{
    if (isEditable())
        lineEdit()->setReadOnly(!modifiable);
    // paintEvent asks CanModify for its colours, so the box has to be drawn again.
    update();
}

bool TtvComboBox::HandleKey(QKeyEvent& key)
{
    if (key.key() == Qt::Key_F2 && onEditButtonClick_) {
        onEditButtonClick_();
        return true;
    }
    // A closed box has no selection to copy from, so its whole text is copied.
    if (key.matches(QKeySequence::Copy) && !isEditable()) {
        QApplication::clipboard()->setText(ClosedText());
        return true;
    }
    if (isEditable() && !allowedChars.isEmpty() && TakesOnlyAllowed(key))
        return true;
    if (!WorksTheList(key))
        return RestoresOnEscape(key);
    if (CanModify())
        EnsureItems();
    // When changes are allowed, false lets Qt move through the freshly ensured items. Otherwise
    // true uses the key up, so that it cannot change the choice.
    return !CanModify();
}

/// Drops a typed character that the box does not take, and pastes only those it takes.
bool TtvComboBox::TakesOnlyAllowed(const QKeyEvent& key)
{
    const auto allowed = [this](QChar character) { return allowedChars.contains(character); };
    if (key.matches(QKeySequence::Paste)) {
        const QString pasted = QApplication::clipboard()->text();
        // A text with nothing to drop is left to the line edit's own paste. Otherwise, with only
        // digits allowed, "12-34" goes in as "1234". If nothing remains, the paste is still used
        // up.
        if (std::all_of(pasted.cbegin(), pasted.cend(), allowed))
            return false;
        QString kept;
        std::copy_if(pasted.cbegin(), pasted.cend(), std::back_inserter(kept), allowed);
        if (CanModify() && !kept.isEmpty()) {
            lineEdit()->insert(kept);
            const ScopedValue typing(immediateDataUpdate, false);
            TakeUserChange();
        }
        return true;
    }
    const QString typed = key.text();
    // Keys without printable text, such as Backspace, and those pressed with Ctrl or Alt pass
    // through, so editing and shortcuts keep working.
    return !typed.isEmpty() && typed.at(0).isPrint() && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
           !std::all_of(typed.cbegin(), typed.cend(), allowed);
}

void TtvComboBox::keyPressEvent(QKeyEvent* event)
{
    if (TakesKey(*event))
        return;
    // F4 and Enter belong to the form; Alt+Down and the space bar open the list.
    if (event->key() == Qt::Key_F4 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->ignore();
    else
        QComboBox::keyPressEvent(event);
}

void TtvComboBox::wheelEvent(QWheelEvent* event)
{
    // Scrolling a page must not change the boxes that pass under the mouse.
    if (hasFocus() && CanModify() && Guarded([this] { EnsureItems(); }))
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void TtvComboBox::paintEvent(QPaintEvent*)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (!CanModify()) {
        option.state &= ~QStyle::State_MouseOver;
        option.state |= QStyle::State_ReadOnly;
        option.palette.setColor(QPalette::Base, theme::kReadOnly);
        option.palette.setColor(QPalette::Button, theme::kReadOnly);
    }
    const int room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
    // Replaces the current item's text, which would be wrong for a list with several ticks, and
    // shortens it to the room beside the arrow.
    option.currentText = fontMetrics().elidedText(ClosedText(), Qt::ElideRight, room + 2);
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

TtvCustomComboCheckList::TtvCustomComboCheckList(const ListItems& items) : TtvComboBox(items)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setItemDelegate(new QStyledItemDelegate(this));
    // Keys arrive at the view and mouse events at its viewport, so both are filtered. Qt asks the
    // filter installed last first, which puts this one ahead of the combo box's own, where a click
    // would choose an item and close the list.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
}

Variant TtvCustomComboCheckList::Value() const
{
    const QStringList values = CheckedValues();
    if (values.isEmpty())
        return Variant::Null();
    if (!sumValues)
        return DelimitedText(values, valueSeparator);
    // Ticked values 1 and 4 give 5. Display can take a sum apart again only if the values are
    // different powers of two.
    int sum = 0;
    for (const QString& value : values)
        sum += value.toInt();
    return sum;
}

QStringList TtvCustomComboCheckList::CheckedValues() const
{
    QStringList values;
    for (int index = 0; index < count(); ++index)
        if (IsTicked(index))
            values.append(itemData(index).toString());
    return values;
}

bool TtvCustomComboCheckList::GetChecked(int index)
{
    CheckListIndex(index, ItemCount());
    return IsTicked(index);
}

void TtvCustomComboCheckList::SetChecked(int index, bool checked)
{
    // GetChecked also ensures the items and throws for an index out of range. Setting the state an
    // item already has starts no edit.
    if (GetChecked(index) == checked || !BeginEdit())
        return;
    Tick(index, checked);
    Changed();
}

QString TtvCustomComboCheckList::GetDisplayText() const
{
    QStringList texts;
    for (int index = 0; index < count(); ++index)
        if (IsTicked(index))
            texts.append(displayValues ? itemData(index).toString() : itemText(index));
    return texts.join(displaySeparator);
}

void TtvCustomComboCheckList::showPopup()
{
    if (!CanModify() || !Guarded([this] { EnsureItems(); }))
        return;
    for (int index = 0; index < count(); ++index)
        Tick(index, IsTicked(index));
    // Opens the list at the first ticked item, or at the top when none is ticked. Value reads only
    // the ticks, so moving the current item does not alter it.
    setCurrentIndex(std::max(findData(Qt::Checked, Qt::CheckStateRole), 0));
    TtvComboBox::showPopup();
}

void TtvCustomComboCheckList::Display(const Variant& value)
{
    // A blank value ticks nothing, so the items need not be there yet.
    if (!value.IsBlank())
        EnsureItems();
    const QStringList parts = ParseDelimitedText(value.AsString(), valueSeparator);
    const int bits = value.AsString().toInt();
    for (int index = 0; index < count(); ++index) {
        const QString own = itemData(index).toString();
        // A sum of 5 ticks the items 1 and 4 but not 2, as 5 & 2 is 0. A text that is not a number
        // counts as 0 and ticks nothing.
        Tick(index, sumValues ? (bits & own.toInt()) > 0 : parts.contains(own, Qt::CaseInsensitive));
    }
    update();
}

bool TtvCustomComboCheckList::HandleKey(QKeyEvent& key)
{
    if (!WorksTheList(key))
        return TtvComboBox::HandleKey(key);
    if (ToggleByLetter(key.text()))
        return true;
    if (key.key() == Qt::Key_Down || !key.text().isEmpty()) {
        showPopup();
        if (!key.text().trimmed().isEmpty())
            view()->keyboardSearch(key.text());
    }
    // Keys that do nothing here, such as Page Up, are used up as well, so that Qt does not move
    // the current item behind the ticks.
    return true;
}

/// A click or the space bar toggles an item, and the list stays open.
bool TtvCustomComboCheckList::eventFilter(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        Toggle(view()->currentIndex().row());
        return true;
    }
    if (event->type() == QEvent::KeyPress && ToggleByLetter(static_cast<QKeyEvent*>(event)->text()))
        return true;
    if (target != view()->viewport())
        return false;
    // The second press of a quick pair arrives as a double click; counting it too makes fast
    // clicking toggle each time.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto* click = static_cast<QMouseEvent*>(event);
        if (click->button() == Qt::LeftButton)
            Toggle(view()->indexAt(click->pos()).row());
        return true;
    }
    // Qt closes the list when the button is released, so the release is held back as well.
    return event->type() == QEvent::MouseButtonRelease;
}

// Only stores the tick and redraws. It reports no change, which is why Display can use it too.
void TtvCustomComboCheckList::Tick(int index, bool ticked)
{
    setItemData(index, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    update();
}

// False means that the key is not meant for this. Once it is, true is given even if no item
// matches or nothing may be changed, so the letter does not go on to open or search the list.
bool TtvCustomComboCheckList::ToggleByLetter(const QString& typed)
{
    if (!togglesByLetter || typed.size() != 1 || !typed[0].isLetterOrNumber())
        return false;
    if (!CanModify() || !Guarded([this] { EnsureItems(); }))
        return true;
    // The first item that begins with the character is toggled: with "Apple" and "Avocado", "a"
    // works on "Apple" each time.
    for (int index = 0; index < count(); ++index)
        if (itemText(index).startsWith(typed, Qt::CaseInsensitive)) {
            Toggle(index);
            setCurrentIndex(index);
            break;
        }
    return true;
}

void TtvCustomComboCheckList::Toggle(int index)
{
    // A click below the last item, or a list without a current one, gives row -1.
    if (index < 0)
        return;
    Tick(index, !IsTicked(index));
    TakeUserChange();
}
