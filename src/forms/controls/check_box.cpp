/*
 * Ties a check box and a group of radio buttons to a data field. A user's change is first tested
 * with BeginEdit or CanModify, then shown, then handed on by TakeUserChange, while a change from
 * code goes through SetValue. Check boxes with a common groupIndex exclude one another by clearing
 * the others before one is checked. RadioGroup holds its choice in index_, and Show makes the
 * buttons follow it.
 */
#include "forms/controls/check_box.h"

#include "platform/ui/theme.h"
#include "platform/ui/window.h"
#include "platform/values/error.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Climbs to the nearest group box or Window, or to the topmost parent if there is neither. Two
// boxes belong to one group only if this gives the same widget for both.
QWidget* PanelOf(QWidget* widget)
{
    while (widget->parentWidget() && !qobject_cast<QGroupBox*>(widget) && !dynamic_cast<Window*>(widget))
        widget = widget->parentWidget();
    return widget;
}

} // namespace

TtvCheckBox::TtvCheckBox(const QString& caption) : QCheckBox(caption)
{
    immediateDataUpdate = true;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TtvCheckBox::SetChecked(bool checked)
{
    if (checked)
        UncheckRestOfGroup();
    if (checked || !IsExclusive())
        SetValue(checked);
}

void TtvCheckBox::SetValues(const QString& checked, const QString& unchecked)
{
    valueChecked_ = checked;
    valueUnchecked_ = unchecked;
    Refresh();
}

// A text field that holds neither of the two texts shows as unchecked; with "1" and "0", so does
// "X". WriteField would replace it with one of the two.
void TtvCheckBox::ShowField(const Field& field)
{
    setChecked(field.Type() == FieldType::Boolean ? field.AsBool()
                                                  : field.AsString().compare(valueChecked_, Qt::CaseInsensitive) == 0);
}

void TtvCheckBox::WriteField(Field& field)
{
    if (field.Type() == FieldType::Boolean)
        field = isChecked();
    else
        field.SetText(isChecked() ? valueChecked_ : valueUnchecked_);
}

// Stands in for Qt's own toggling on a click, so returning early leaves the box as it was. An
// exclusive box refuses to be unchecked before BeginEdit is asked, so such a click starts no edit,
// and the rest of the group is cleared only once editing is allowed.
void TtvCheckBox::nextCheckState()
{
    const bool checking = !isChecked();
    Guarded([&] {
        if ((!checking && IsExclusive()) || !BeginEdit())
            return;
        if (checking)
            UncheckRestOfGroup();
        setChecked(checking);
        TakeUserChange();
    });
}

void TtvCheckBox::keyPressEvent(QKeyEvent* event)
{
    if (!TakesKey(*event))
        QCheckBox::keyPressEvent(event);
}

void TtvCheckBox::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // A grouped box looks like a radio button, though it remains a check box that may be cleared
    // when allowAllUnchecked is set.
    QStylePainter(this).drawControl(groupIndex != 0 ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, option);
}

void TtvCheckBox::UncheckRestOfGroup()
{
    if (groupIndex == 0)
        return;
    QWidget* panel = PanelOf(this);
    for (QCheckBox* candidate : panel->findChildren<QCheckBox*>()) {
        auto* box = dynamic_cast<TtvCheckBox*>(candidate);
        // findChildren also goes into nested group boxes, whose boxes form groups of their own;
        // comparing the panels leaves them out.
        if (!box || box == this || box->groupIndex != groupIndex || PanelOf(box) != panel)
            continue;
        // A field that the two share must not be blank in between.
        if (GetField() && box->GetField() == GetField())
            box->setChecked(false);
        else
            box->SetValue(false);
    }
}

RadioGroup::RadioGroup(ListItems items) : items_(std::move(items)), grid_(new QGridLayout(this))
{
    immediateDataUpdate = true;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid_->setContentsMargins({});
    grid_->setHorizontalSpacing(2 * theme::kSpacing);
    grid_->setVerticalSpacing(theme::kSpacing);
    for (const ListItem& item : items_) {
        auto* button = new QRadioButton(item.text, this);
        connect(button, &QRadioButton::toggled, this, [this, index = int(buttons_.size())](bool chosen) {
            // Show sets index_ before it touches the buttons, so the signals it causes stop here
            // and are not taken for a choice by the user.
            if (!chosen || index == index_)
                return;
            // Qt has moved the mark by the time this runs, so refusing means putting the old
            // choice back.
            if (!CanModify())
                return Show(index_);
            Show(index);
            TakeUserChange();
        });
        buttons_.push_back(button);
    }
    SetColumns(int(items_.size()));
    Show(-1);
}

Variant RadioGroup::Value() const
{
    return index_ < 0 ? Variant::Null() : items_[size_t(index_)].value;
}

void RadioGroup::SetItemIndex(int index)
{
    SetValue(index < 0 ? Variant::Null() : items_.at(size_t(index)).value);
}

void RadioGroup::SetColumns(int columns)
{
    const int count = int(buttons_.size());
    // Rounds up, so that the last column may be shorter: 5 buttons in 2 columns give 3 rows, and
    // button 3 goes to row 0 of column 1.
    const int rows = (count + columns - 1) / std::max(columns, 1);
    for (int index = 0; index < count; ++index) {
        grid_->removeWidget(&Button(index));
        grid_->addWidget(&Button(index), index % rows, index / rows);
    }
}

// Picks the first item with that value, ignoring case. A value that no item has leaves nothing
// chosen, and Value then gives null.
void RadioGroup::Display(const Variant& value)
{
    const auto found = std::find_if(items_.begin(), items_.end(), [wanted = value.AsString()](const ListItem& item) {
        return item.value.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    Show(found == items_.end() ? -1 : int(found - items_.begin()));
}

void RadioGroup::Show(int index)
{
    index_ = index;
    for (int each = 0; each < int(buttons_.size()); ++each) {
        // Qt never unchecks the last of an exclusive group.
        Button(each).setAutoExclusive(false);
        Button(each).setChecked(each == index);
        // The Tab key stops only at the chosen button, or at the first when none is chosen.
        Button(each).setFocusPolicy(each == std::max(index, 0) ? Qt::StrongFocus : Qt::ClickFocus);
    }
    for (QRadioButton* button : buttons_)
        button->setAutoExclusive(true);
    // Focus given to the group as a whole lands on the same button as the Tab key.
    if (!buttons_.empty())
        setFocusProxy(&Button(std::max(index, 0)));
}
