/*
 * Gives the words of a layout their constructors and modifiers. A constructor hands its base class
 * a function that makes the widget, and a modifier passes With or Assign a change that receives
 * the widget as its argument. Both capture by value, so the caller's strings and lists need not
 * stay alive. Assign, which input words have, sets one data member, and With covers the rest.
 * Where a modifier alters the type of the value, it also sets Edit().kind on the word itself.
 */
#include "forms/controls/words.h"

#include "core/text/characters.h"
#include "data/settings/setting.h"
#include "forms/controls/ip_address_edit.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme.h"

namespace ui {

namespace {

constexpr Switch CapitalizesNames{"SYSTEM.PAC_AUTO_LITERY", "X", true};

// Does for classes derived straight from Word what InputWord's constructor does for the others.
// The unique_ptr deletes the widget if Bind throws; after that, release() leaves it to the caller.
template <class Widget>
QWidget* NewBound(const BuildContext& context)
{
    auto widget = std::make_unique<Widget>();
    widget->Bind(context.source, context.field);
    return widget.release();
}

} // namespace

Text::Text(QString field) : InputWord(std::move(field), ValueKind::Text) {}

Text& Text::UpperCase()
{
    return Assign(&TtvCustomEdit::recase, [](const QString& text) { return text.toUpper(); });
}

Text& Text::Capitalized()
{
    // The switch is asked each time the function runs, and when it is off the text comes back
    // unchanged.
    return Assign(&TtvCustomEdit::recase,
                  [](const QString& text) { return CapitalizesNames() ? CapitalizeName(text) : text; });
}

Text& Text::MaxLength(int characters)
{
    return With([=](TtvCustomEdit& edit) { edit.setMaxLength(characters); });
}

Text& Text::Only(const QString& characters)
{
    return Assign(&TtvCustomEdit::allowedChars, characters);
}

Text& Text::Password()
{
    return With([=](TtvCustomEdit& edit) { edit.setEchoMode(QLineEdit::Password); });
}

Text& Text::Placeholder(const QString& text)
{
    return With([=](TtvCustomEdit& edit) { edit.setPlaceholderText(text); });
}

ButtonText::ButtonText(QString field, Event<void()> onButtonClick) : InputWord(std::move(field), ValueKind::Text)
{
    Assign(&TtvButtonEdit::onButtonClick, std::move(onButtonClick));
}

Memo::Memo(QString field) : InputWord(std::move(field), ValueKind::Text) {}

Memo& Memo::Lines(int lines)
{
    return With([=](MemoEdit& memo) { memo.SetLines(lines); });
}

Memo& Memo::MaxLength(int characters)
{
    // QPlainTextEdit has no length limit of its own, so this one is a member of MemoEdit.
    return Assign(&MemoEdit::maxLength, characters);
}

Memo& Memo::NoWrap()
{
    return With([=](MemoEdit& memo) { memo.setLineWrapMode(QPlainTextEdit::NoWrap); });
}

Number::Number(QString field) : InputWord(std::move(field), ValueKind::Integer) {}

Number& Number::Decimals(int places)
{
    // The kind has to follow the places: Decimals(2) makes it Decimal, and Decimals(0) puts back
    // the Integer that the constructor set. Fractional() writes the same kind, so the later of the
    // two calls decides.
    Edit().kind = places > 0 ? ValueKind::Decimal : ValueKind::Integer;
    return With([=](TtvNumericEdit& edit) { edit.SetDecimalPlaces(places); });
}

Number& Number::Fractional()
{
    Edit().kind = ValueKind::Decimal;
    return Assign(&TtvNumericEdit::allowFractional, true);
}

Number& Number::Negative()
{
    return Assign(&TtvNumericEdit::allowNegative, true);
}

Number& Number::Min(const Decimal& least)
{
    return Assign(&TtvNumericEdit::minValue, least);
}

Number& Number::Max(const Decimal& most)
{
    return Assign(&TtvNumericEdit::maxValue, most);
}

Number& Number::NotEmpty()
{
    return Assign(&TtvNumericEdit::allowEmpty, false);
}

Number& Number::Spin(const Decimal& increment)
{
    // The captured copy matters: the default increment is a temporary Decimal, gone once the
    // caller's expression ends.
    return With([=](TtvNumericEdit& edit) {
        edit.increment = increment;
        edit.SetShowSpinButtons(true);
    });
}

// Date, Time and DateTime share one picker: ValueKind goes to the word, DateKind to the picker's
// constructor.
Date::Date(QString field) : InputWord(std::move(field), ValueKind::Date, DateKind::Date) {}

Date& Date::NotBefore(QDate first)
{
    return Assign(&TtvDateTimePicker::minDate, first);
}

Date& Date::NotAfter(QDate last)
{
    return Assign(&TtvDateTimePicker::maxDate, last);
}

Time::Time(QString field) : InputWord(std::move(field), ValueKind::Time, DateKind::Time) {}

DateTime::DateTime(QString field) : InputWord(std::move(field), ValueKind::DateTime, DateKind::DateTime) {}

// A single argument is the caption here, not the field as in Text or Date.
Check::Check(const QString& caption) : Check({}, caption) {}

Check::Check(QString field, const QString& caption) : InputWord(std::move(field), ValueKind::Boolean, caption) {}

Check& Check::Values(const QString& checked, const QString& unchecked)
{
    // A Boolean cannot hold two strings such as "T" and "N", so the kind changes together with the
    // values.
    Edit().kind = ValueKind::Text;
    return With([=](TtvCheckBox& box) { box.SetValues(checked, unchecked); });
}

Check& Check::InGroup(int index)
{
    return Assign(&TtvCheckBox::groupIndex, index);
}

Check& Check::AllowAllUnchecked()
{
    return Assign(&TtvCheckBox::allowAllUnchecked, true);
}

Radio::Radio(QString field, const ListItems& items) : InputWord(std::move(field), ValueKind::Text, items) {}

Radio::Radio(std::initializer_list<const char*> captions)
    : Radio(QString(), ListItems(captions.begin(), captions.end()))
{
    // Reads the first element, so the list must hold at least one caption.
    Initial(*captions.begin());
}

Radio& Radio::Columns(int columns)
{
    return With([=](RadioGroup& group) { group.SetColumns(columns); });
}

Choice::Choice(QString field, const ListItems& items) : InputWord(std::move(field), ValueKind::Text, items) {}

Choice& Choice::Editable()
{
    return With([=](TtvComboBox& box) { box.AllowEdit(); });
}

Choice& Choice::Only(const QString& characters)
{
    return Assign(&TtvComboBox::allowedChars, characters);
}

CheckChoice::CheckChoice(QString field, const ListItems& items) : InputWord(std::move(field), ValueKind::Text, items) {}

CheckChoice& CheckChoice::SumValues()
{
    return With([=](TtvCustomComboCheckList& box) {
        box.sumValues = true;
        // sumValues is a plain member and setting it triggers nothing, so Refresh has to come
        // after it. With the values 1 and 4 ticked, the stored sum is 5.
        box.Refresh();
    });
}

CheckList::CheckList(QString field, const ListItems& items) : InputWord(std::move(field), ValueKind::Text, items) {}

CheckList& CheckList::Default(const QString& stored)
{
    return With([=](TtvCheckList& list) { list.SetDefaultValue(stored); });
}

CheckList& CheckList::AtLeast(int checked)
{
    return Assign(&TtvCheckList::requiredCheckCount, checked);
}

CheckList& CheckList::FixedOrder()
{
    return With([=](TtvCheckList& list) { list.SetAllowItemReorder(false); });
}

// The header only declares TIPAddressControl; NewBound creates one and needs the full class, which
// is included here.
IpAddress::IpAddress(QString field) : Word(NewBound<TIPAddressControl>, std::move(field)) {}

FieldText::FieldText(QString field) : Word(NewBound<FieldLabel>, std::move(field))
{
    Mode(cmmNormalAE);
}

FieldText& FieldText::Boxed()
{
    return With([](FieldLabel& label) { theme::SetRole(&label, theme::Role::Value); });
}

FieldText& FieldText::Bold()
{
    return With([=](FieldLabel& label) {
        // Works on a copy of the label's font, so it has to be set back; family and size stay.
        QFont font = label.font();
        font.setBold(true);
        label.setFont(font);
    });
}

FieldText& FieldText::Wrapped()
{
    return With([=](FieldLabel& label) { label.setWordWrap(true); });
}

Heading::Heading(const QString& caption) : Word([caption](const BuildContext&) { return new TtvLineLabel(caption); }) {}

ButtonBar::ButtonBar(Qt::Orientation orientation, const std::vector<BarItem>& items, Event<void(int)> onItemClick)
    : Word([orientation](const BuildContext&) { return new TtvButtonBar(orientation); })
{
    With([=](TtvButtonBar& bar) {
        for (const BarItem& item : items)
            bar.AddItem(item.caption, item.icon, item.tag);
        bar.onItemClick = onItemClick;
    });
}

TouchButton::TouchButton(const QString& caption, const std::vector<Item>& items, Event<void(const Item&)> onItemClick)
    : Word([caption](const BuildContext&) { return new TtvTouchComboGlowButton(caption); })
{
    With([=](TtvTouchComboGlowButton& button) {
        button.items = items;
        button.onItemButtonClick = onItemClick;
    });
}

TouchButton& TouchButton::Icon(const QString& name)
{
    // The :: picks the global function, since Icon alone means this method.
    return With([=](TtvTouchComboGlowButton& button) { button.setIcon(::Icon(name)); });
}

TouchButton& TouchButton::Split(Event<void()> onClick)
{
    return With([=](TtvTouchComboGlowButton& button) {
        button.SetDropDownSplit(true);
        // Otherwise an item chosen from the list would put its name on the main part.
        button.fixedCaption = true;
        button.onClick = onClick;
    });
}

TouchButton& TouchButton::FixedCaption()
{
    return With([=](TtvTouchComboGlowButton& button) { button.fixedCaption = true; });
}

TouchButton& TouchButton::Filtered()
{
    return With([=](TtvTouchComboGlowButton& button) { button.showFilter = true; });
}

PageView::PageView(Elements pages)
    : Word([pages = std::move(pages)](const BuildContext& context) {
          // Pages get the same context as the view and are added in the order given; if building
          // one throws, the unique_ptr deletes the view.
          auto view = std::make_unique<TtvPageView>();
          for (const Element& page : pages)
              view->addWidget(page.Build(context));
          return view.release();
      })
{
}

} // namespace ui
