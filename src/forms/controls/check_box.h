// The check box, and the group of radio buttons.
#pragma once

#include "forms/controls/data_control.h"
#include "forms/controls/list_item.h"

#include <QCheckBox>

class QGridLayout;
class QRadioButton;

/// A Boolean field gets the state itself, any other field one of two texts.
class TtvCheckBox : public QCheckBox, public DataControl {
public:
    explicit TtvCheckBox(const QString& caption = {});

    Variant Value() const override { return isChecked(); }
    /// Unchecking the checked box of a group is ignored, unless all may be unchecked.
    void SetChecked(bool checked);
    /// "1" and "0" at first. The box is checked when the field equals `checked`, ignoring case.
    void SetValues(const QString& checked, const QString& unchecked);
    void SetValueChecked(const QString& checked) { SetValues(checked, valueUnchecked_); }

    /// Boxes of one card (or, outside cards, one form) with the same index other than 0 exclude each other.
    int groupIndex = 0;
    bool allowAllUnchecked = false;

protected:
    void Display(const Variant& value) override { setChecked(value.AsBool()); }
    void ShowField(const Field& field) override;
    void WriteField(Field& field) override;
    bool HandleKey(QKeyEvent& key) override { return RestoresOnEscape(key); }

    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsExclusive() const { return groupIndex != 0 && !allowAllUnchecked; }
    void UncheckRestOfGroup();

    QString valueChecked_ = "1";
    QString valueUnchecked_ = "0";
};

class RadioGroup : public QWidget, public DataControl {
public:
    explicit RadioGroup(ListItems items);

    /// Null while nothing is chosen.
    Variant Value() const override;
    /// -1 while nothing is chosen.
    int ItemIndex() const { return index_; }
    void SetItemIndex(int index);
    QRadioButton& Button(int index) const { return *buttons_.at(size_t(index)); }
    /// The buttons fill one column after another; at first they stand in one row.
    void SetColumns(int columns);

protected:
    void Display(const Variant& value) override;

private:
    void Show(int index);

    ListItems items_;
    std::vector<QRadioButton*> buttons_;
    QGridLayout* grid_;
    int index_ = -1;
};
