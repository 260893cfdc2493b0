// A list of check boxes that the user may also put in order, by dragging or with Ctrl and the arrows.
#pragma once

#include "forms/controls/data_control.h"
#include "forms/controls/list_item.h"

#include <QListWidget>

/// Its value holds both the order and the ticks: "C=1^A=0^B=0".
class TtvCheckList : public QListWidget, public DataControl {
public:
    explicit TtvCheckList(const ListItems& items = {});

    Variant Value() const override;
    QStringList CheckedValues() const;
    void AddItem(const ListItem& entry, bool checked = false);
    QString GetItemValue(int index) const;
    bool GetChecked(int index) const;
    void SetItemChecked(int index, bool checked);
    /// Stands in for an empty field.
    void SetDefaultValue(const QString& value);
    void SetAllowItemReorder(bool allowed);

    QChar itemSeparator = '^';
    /// The user cannot uncheck below this many.
    int requiredCheckCount = 0;

protected:
    void Display(const Variant& value) override;
    bool HandleKey(QKeyEvent& key) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void dropEvent(QDropEvent* event) override;

private:
    void ToggleCurrentItem();
    void MoveCurrentItem(int to);

    QString defaultValue_;
};
