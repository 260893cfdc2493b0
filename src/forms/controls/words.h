// The controls as words of the layout. The first argument names the field; without one the control is unbound and is
// read through its handle: `Date{}.Initial(Today()).As(from_)`. Those that need a dictionary are in
// dictionaries/controls/words.h.
#pragma once

#include "forms/controls/button_bar.h"
#include "forms/controls/check_box.h"
#include "forms/controls/check_list.h"
#include "forms/controls/combo_box.h"
#include "forms/controls/date_time_picker.h"
#include "forms/controls/numeric_edit.h"
#include "forms/controls/page_view.h"
#include "forms/controls/touch_button.h"
#include "platform/ui/layout.h"

class TIPAddressControl;

namespace ui {

/// The modifiers of every word that takes input.
template <class Self, class Widget>
class InputWord : public Word<Self, Widget> {
public:
    /// After a change by the user or by code, never for showing another row. The field reads as the change leaves it,
    /// although what is typed is written into it only when the control is left, unless the control is Immediate.
    Self& OnChange(Event<void()> handler) { return Assign(&DataControl::onChange, std::move(handler)); }
    Self& OnEnter(Event<void()> handler) { return Assign(&DataControl::onEnter, std::move(handler)); }
    /// Runs after the field was written; raising keeps the focus.
    Self& OnExit(Event<void()> handler) { return Assign(&DataControl::onExit, std::move(handler)); }
    /// Sees each key first; true swallows it.
    Self& OnKey(Event<bool(QKeyEvent&)> handler) { return Assign(&DataControl::onKey, std::move(handler)); }
    /// Whether each change goes into the field at once, or only when the control is left.
    Self& Immediate(bool atOnce = true) { return Assign(&DataControl::immediateDataUpdate, atOnce); }
    /// The value with which an unbound control starts; fires nothing.
    Self& Initial(const Variant& value)
    {
        return this->With([value](DataControl& control) { control.ShowValue(value); });
    }

protected:
    /// The widget is made from `arguments` and bound.
    template <class... Arguments>
    InputWord(QString field, ValueKind kind, Arguments... arguments)
        : Word<Self, Widget>(
              [=](const BuildContext& context) {
                  auto widget = std::make_unique<Widget>(arguments...);
                  widget->Bind(context.source, context.field);
                  return widget.release();
              },
              std::move(field), kind)
    {
    }

    template <class Owner, class Member, class Value>
    Self& Assign(Member Owner::*member, Value value)
    {
        return this->With([=](Owner& control) { control.*member = value; });
    }
};

class Text : public InputWord<Text, TtvCustomEdit> {
public:
    explicit Text(QString field = {});
    Text& UpperCase();
    /// For names: each word gets a capital letter, unless the installation has switched that off.
    Text& Capitalized();
    /// A bound edit is limited by its field anyway.
    Text& MaxLength(int characters);
    Text& Only(const QString& characters);
    Text& Digits() { return Only("0123456789"); }
    Text& Password();
    Text& Placeholder(const QString& text);
};

/// A text with a button.
class ButtonText : public InputWord<ButtonText, TtvButtonEdit> {
public:
    ButtonText(QString field, Event<void()> onButtonClick);
};

class Memo : public InputWord<Memo, MemoEdit> {
public:
    explicit Memo(QString field = {});
    /// The height that it asks for (4 at first); unlike Height, it still grows with the room.
    Memo& Lines(int lines);
    Memo& MaxLength(int characters);
    Memo& NoWrap();
};

/// Not negative, and with the decimal places of its field (unbound: none), unless told otherwise.
class Number : public InputWord<Number, TtvNumericEdit> {
public:
    explicit Number(QString field = {});
    Number& Decimals(int places);
    /// As many places as the value has.
    Number& Fractional();
    Number& Negative();
    Number& Min(const Decimal& least);
    Number& Max(const Decimal& most);
    Number& Range(const Decimal& least, const Decimal& most) { return Min(least).Max(most); }
    Number& NotEmpty();
    /// Spin buttons, and the Up and Down keys.
    Number& Spin(const Decimal& increment = 1);
};

class Date : public InputWord<Date, TtvDateTimePicker> {
public:
    explicit Date(QString field = {});
    Date& NotBefore(QDate first);
    Date& NotAfter(QDate last);
};

class Time : public InputWord<Time, TtvDateTimePicker> {
public:
    explicit Time(QString field = {});
};

class DateTime : public InputWord<DateTime, TtvDateTimePicker> {
public:
    explicit DateTime(QString field = {});
};

class Check : public InputWord<Check, TtvCheckBox> {
public:
    /// Unbound.
    explicit Check(const QString& caption);
    Check(QString field, const QString& caption);
    /// What a field that is no Boolean gets; "1" and "0" at first.
    Check& Values(const QString& checked, const QString& unchecked = {});
    /// The boxes of one card with this index exclude each other.
    Check& InGroup(int index);
    Check& AllowAllUnchecked();
};

/// `Radio{"plec", {{"kobieta", "K"}, {"mężczyzna", "M"}}}`, in one row unless told otherwise.
class Radio : public InputWord<Radio, RadioGroup> {
public:
    Radio(QString field, const ListItems& items);
    /// Unbound, with the first one chosen: `Radio{"tydzień", "miesiąc"}`.
    Radio(std::initializer_list<const char*> captions);
    Radio& Columns(int columns);
    Radio& Vertical() { return Columns(1); }
};

/// A combo box with fixed items: `Choice{"tryb", {{"pilny", "P"}, {"stabilny", "S"}}}`.
class Choice : public InputWord<Choice, TtvComboBox> {
public:
    explicit Choice(QString field = {}, const ListItems& items = {});
    /// The items are mere suggestions.
    Choice& Editable();
    /// Typing and pasting into an editable box keep to these characters.
    Choice& Only(const QString& characters);
};

/// A combo box with fixed items to tick; stores "A,C".
class CheckChoice : public InputWord<CheckChoice, TtvCustomComboCheckList> {
public:
    explicit CheckChoice(QString field = {}, const ListItems& items = {});
    /// The values are bits, and their sum is stored.
    CheckChoice& SumValues();
};

/// Items to tick and to put in order; stores "C=1^A=0".
class CheckList : public InputWord<CheckList, TtvCheckList> {
public:
    explicit CheckList(QString field = {}, const ListItems& items = {});
    CheckList& Default(const QString& stored);
    CheckList& AtLeast(int checked);
    CheckList& FixedOrder();
};

class IpAddress : public Word<IpAddress, TIPAddressControl> {
public:
    explicit IpAddress(QString field = {});
};

/// The display text of a field, as a label.
class FieldText : public Word<FieldText, FieldLabel> {
public:
    explicit FieldText(QString field);
    FieldText& Bold();
    FieldText& Wrapped();
    /// In the box of a read-only field, so that an empty value is seen to be one.
    FieldText& Boxed();
};

/// The heading of a section: a caption and a line.
class Heading : public Word<Heading, TtvLineLabel> {
public:
    explicit Heading(const QString& caption);
};

struct BarItem {
    QString caption;
    QString icon = {};
    int tag = 0;
};

class ButtonBar : public Word<ButtonBar, TtvButtonBar> {
public:
    /// The handler gets the index of the button.
    ButtonBar(Qt::Orientation orientation, const std::vector<BarItem>& items, Event<void(int)> onItemClick);
};

/// A button that drops down a list of items.
class TouchButton : public Word<TouchButton, TtvTouchComboGlowButton> {
public:
    using Item = TtvTouchComboButtonItem;

    TouchButton(const QString& caption, const std::vector<Item>& items, Event<void(const Item&)> onItemClick);
    TouchButton& Icon(const QString& name);
    /// The main part runs the default item, or else `onClick`; the caption stays.
    TouchButton& Split(Event<void()> onClick = {});
    TouchButton& FixedCaption();
    TouchButton& Filtered();
};

/// Pages that code turns through the handle; for pages that follow a number, Pages is shorter.
class PageView : public Word<PageView, TtvPageView> {
public:
    explicit PageView(Elements pages);
};

} // namespace ui
