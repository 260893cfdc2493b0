/*
 * Shows a list of ticked and unticked rows whose order is part of its value. Value is built
 * straight from the rows, so there is no second copy to keep in step, and Display turns such a
 * text back into order and ticks. Keys, clicks and drops end in ToggleCurrentItem or
 * MoveCurrentItem, which test their limits, ask BeginEdit, change the rows and then call Changed.
 */
#include "forms/controls/check_list.h"

#include "forms/controls/combo_box.h"
#include "forms/controls/delimited_text.h"
#include "platform/values/error.h"

#include <QDropEvent>

namespace {

constexpr int kCheckBoxWidth = 24;

} // namespace

TtvCheckList::TtvCheckList(const ListItems& items)
{
    SetAllowItemReorder(true);
    for (const ListItem& entry : items)
        AddItem(entry);
}

Variant TtvCheckList::Value() const
{
    QStringList entries;
    for (int index = 0; index < count(); ++index)
        entries.append(GetItemValue(index) + (GetChecked(index) ? "=1" : "=0"));
    return DelimitedText(entries, itemSeparator);
}

QStringList TtvCheckList::CheckedValues() const
{
    QStringList values;
    for (int index = 0; index < count(); ++index)
        if (GetChecked(index))
            values.append(GetItemValue(index));
    return values;
}

void TtvCheckList::AddItem(const ListItem& entry, bool checked)
{
    auto* added = new QListWidgetItem(entry.text, this);
    added->setData(Qt::UserRole, entry.value);
    // The list toggles the boxes itself, since it may have to refuse.
    added->setFlags(added->flags() & ~Qt::ItemIsUserCheckable);
    // Giving the list as parent has already appended the row, so it is the last one. The state is
    // set even when unchecked, because the view draws no box for a row without one.
    SetItemChecked(count() - 1, checked);
}

QString TtvCheckList::GetItemValue(int index) const
{
    CheckListIndex(index, count());
    return item(index)->data(Qt::UserRole).toString();
}

bool TtvCheckList::GetChecked(int index) const
{
    CheckListIndex(index, count());
    return item(index)->checkState() == Qt::Checked;
}

void TtvCheckList::SetItemChecked(int index, bool checked)
{
    CheckListIndex(index, count());
    item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TtvCheckList::SetDefaultValue(const QString& value)
{
    defaultValue_ = value;
    Refresh();
}

void TtvCheckList::SetAllowItemReorder(bool allowed)
{
    setDragDropMode(allowed ? InternalMove : NoDragDrop);
}

void TtvCheckList::Display(const Variant& value)
{
    // Kept as a pointer, since rows are taken out and put back below and its number may change.
    QListWidgetItem* current = currentItem();
    for (int index = 0; index < count(); ++index)
        SetItemChecked(index, false);
    // Rows before placed are settled, and each entry is looked for from there on. With rows A, B,
    // C and the value "C=1^A=0", C moves to row 0 and is ticked, A stays at row 1, and B is left
    // at the end unticked. An entry that matches no remaining row is skipped.
    int placed = 0;
    for (const QString& entry : ParseDelimitedText(value.IsBlank() ? defaultValue_ : value.AsString(), itemSeparator)) {
        for (int index = placed; index < count(); ++index) {
            if (GetItemValue(index).compare(entry.section('=', 0, 0), Qt::CaseInsensitive) != 0)
                continue;
            if (index != placed)
                insertItem(placed, takeItem(index));
            SetItemChecked(placed++, entry.section('=', 1) == "1");
            break;
        }
    }
    setCurrentItem(current);
}

bool TtvCheckList::HandleKey(QKeyEvent& key)
{
    const bool up = key.key() == Qt::Key_Up || key.key() == Qt::Key_Left;
    const bool down = key.key() == Qt::Key_Down || key.key() == Qt::Key_Right;
    if (key.key() == Qt::Key_Space)
        ToggleCurrentItem();
    else if ((up || down) && key.modifiers() & Qt::ControlModifier && dragDropMode() == InternalMove)
        MoveCurrentItem(currentRow() + (up ? -1 : 1));
    else
        return RestoresOnEscape(key);
    return true;
}

void TtvCheckList::keyPressEvent(QKeyEvent* event)
{
    if (!TakesKey(*event))
        QListWidget::keyPressEvent(event);
}

void TtvCheckList::mousePressEvent(QMouseEvent* event)
{
    // Qt's handling comes first because it makes the clicked row current, and ToggleCurrentItem
    // works on the current row.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->pos()) && event->pos().x() < kCheckBoxWidth)
        Guarded([this] { ToggleCurrentItem(); });
}

void TtvCheckList::dropEvent(QDropEvent* event)
{
    // A drop below the last row moves the item to the end.
    const QModelIndex target = indexAt(event->position().toPoint());
    Guarded([&] { MoveCurrentItem(target.isValid() ? target.row() : count() - 1); });
    // An accepted move would make the view remove the row that was dragged.
    event->setDropAction(Qt::IgnoreAction);
    // Qt's own drop handling is not called, so the dragging state has to be ended here.
    setState(NoState);
}

void TtvCheckList::ToggleCurrentItem()
{
    const int row = currentRow();
    // With requiredCheckCount at 2, unticking works while 3 are ticked and is refused at 2.
    // BeginEdit is asked last, so a refused toggle starts no edit.
    if (row < 0 || (GetChecked(row) && CheckedValues().size() <= requiredCheckCount) || !BeginEdit())
        return;
    SetItemChecked(row, !GetChecked(row));
    Changed();
}

// The target is the row's place after the move: in A B C, moving row 0 to 2 gives B C A.
void TtvCheckList::MoveCurrentItem(int to)
{
    const int from = currentRow();
    if (from < 0 || to < 0 || to >= count() || to == from || !BeginEdit())
        return;
    insertItem(to, takeItem(from));
    setCurrentRow(to);
    Changed();
}
