// Combo boxes with items of their own: one to choose or type, and one whose items are ticked.
#pragma once

#include "forms/controls/data_control.h"
#include "forms/controls/list_item.h"

#include <QComboBox>

class TtvComboBox : public QComboBox, public DataControl {
public:
    explicit TtvComboBox(const ListItems& items = {});

    /// The value of the chosen item, else what was typed; null when that is empty.
    Variant Value() const override;
    QString GetCode() const { return Value().AsString(); }
    void SetCode(const QString& code) { SetValue(code); }

    /// Keeps the value when it is among the new items.
    void SetItems(const ListItems& items);
    void AddItem(const ListItem& item) { addItem(item.text, item.value); }
    void ClearItems() { SetItems({}); }
    // Use these rather than Qt's own: a list that is read on demand is read first.
    int ItemCount();
    QString GetItemValue(int index);
    /// Ignores case; -1 when there is none.
    int IndexOfValue(const QString& value);
    int ItemIndex();
    void SetItemIndex(int index);

    /// The items become suggestions, and any text may be typed.
    void AllowEdit();
    /// What a box that takes typing takes; empty: any character.
    QString allowedChars;
    /// Adds a button to a box that takes typing; F2 presses it.
    void ShowEditButton(const QString& hint, Event<void()> onClick);

    void showPopup() override;
    QSize minimumSizeHint() const override;

protected:
    /// Called whenever the whole list is needed.
    virtual void EnsureItems() {}
    /// What the closed box shows.
    virtual QString ClosedText() const { return currentText(); }
    virtual void ItemChosen() { TakeUserChange(); }
    int FindValue(const QString& value) const;

    void Display(const Variant& value) override;
    void ShowModifiable(bool modifiable) override;
    bool HandleKey(QKeyEvent& key) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool TakesOnlyAllowed(const QKeyEvent& key);
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Event<void()> onEditButtonClick_;
    int shownIndex_ = -1;
};

/// Its value is the values of the ticked items in the order of the list, such as "A,C".
class TtvCustomComboCheckList : public TtvComboBox {
public:
    explicit TtvCustomComboCheckList(const ListItems& items = {});

    Variant Value() const override;
    QStringList CheckedValues() const;
    int SelectedCount() const { return int(CheckedValues().size()); }
    bool GetChecked(int index);
    /// Does nothing while the control cannot be modified.
    void SetChecked(int index, bool checked);
    QString GetDisplayText() const;

    void showPopup() override;

    QChar valueSeparator = ',';
    QString displaySeparator = ", ";
    /// The closed box shows the values in place of the texts.
    bool displayValues = false;
    /// The values are bits, and their sum is stored.
    bool sumValues = false;
    /// A typed character toggles the first item whose text begins with it, in either case, without opening the list.
    bool togglesByLetter = false;

protected:
    QString ClosedText() const override { return GetDisplayText(); }
    void ItemChosen() override {}
    void Display(const Variant& value) override;
    bool HandleKey(QKeyEvent& key) override;
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    bool IsTicked(int index) const { return itemData(index, Qt::CheckStateRole) == Qt::Checked; }
    void Tick(int index, bool ticked);
    void Toggle(int index);
    /// False when the character is no letter to toggle by.
    bool ToggleByLetter(const QString& typed);
};

using TCheckComboBox = TtvCustomComboCheckList;
using TDBCheckComboBox = TtvCustomComboCheckList;

/// Raises "Indeks listy poza zakresem".
void CheckListIndex(int index, int count);
