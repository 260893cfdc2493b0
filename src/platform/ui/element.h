// The description of a piece of a screen, and the base of the words in which screens are written.
//
// A new word is a class with a factory and a few modifiers, all defined in its source file:
//
//     class Date : public Word<Date, DatePicker> {
//     public:
//         explicit Date(QString field = {});
//         Date& NotBefore(QDate first);
//     };
//     Date::Date(QString field) : Word([](const BuildContext& context) {
//         return new DatePicker(context.source, context.field); }, std::move(field), ValueKind::Date) {}
//     Date& Date::NotBefore(QDate first) { return With([=](DatePicker& picker) { picker.SetMinimum(first); }); }
#pragma once

#include "platform/ui/action.h"
#include "platform/ui/control.h"

#include <optional>

class DataSource;
class QLabel;
class Window;

namespace ui {

/// What a control edits: a record that takes its fields from its controls (a filter) needs to know.
enum class ValueKind { Text, Integer, Decimal, Boolean, Date, Time, DateTime };

/// What any word can be told.
struct Traits {
    QString field;
    ValueKind kind = ValueKind::Text;
    DataSource* source = nullptr;
    std::optional<TCommonMode> mode;
    QString name;
    QString hint;
    QString where;
    bool required = false;
    int stretch = 0;
    int widthInChars = 0;
    int heightInLines = 0;
    std::vector<Condition> visibleWhen;
    std::vector<Condition> enabledWhen;
    std::vector<Condition> readOnlyWhen;
    std::vector<Action*> contextMenu;
    std::vector<std::function<void(QWidget&)>> setUp;
};

/// The most that the word's EnabledWhen and ReadOnlyWhen allow at present.
TCtrlMode AllowedMode(const Traits& traits);

/// What a word inherits from the words around it.
struct BuildContext {
    Window* window = nullptr;
    /// The word's own source, or else that of its surroundings.
    DataSource* source = nullptr;
    /// The field of the word being built; empty for a control that is bound to nothing.
    QString field = {};
    /// For bound controls that name no mode.
    std::optional<TCommonMode> mode = {};
    /// Called before a bound control is made, and after.
    Event<void(DataSource&, const Traits&)> beforeBinding = {};
    Event<void(QWidget&, DataSource&, const Traits&)> afterBinding = {};
};

/// A value that can be copied, kept and returned from functions. Every word is one, and adds no data to it.
class Element {
public:
    using Factory = std::function<QWidget*(const BuildContext&)>;

    /// Nothing: containers leave it out, so `offered ? Element(x) : Element()` makes a part optional.
    Element();
    /// A plain text. Before a control it is that control's caption, and "&" marks its Alt key.
    Element(const char* text);
    Element(const QString& text);
    /// The action's button.
    Element(Action& action);
    Element(const Element&);
    Element& operator=(const Element&);
    ~Element();

    bool IsEmpty() const { return !factory_; }
    bool IsCaption() const { return isCaption_; }
    const Traits& GetTraits() const { return *traits_; }

    /// Makes the widget, which has no parent yet, and registers it with the context's window (if there is one).
    QWidget* Build(const BuildContext& context) const;

protected:
    explicit Element(Factory factory, QString field = {}, ValueKind kind = ValueKind::Text);

    Traits& Edit();
    void AddVisibleWhen(Condition condition);
    void AddEnabledWhen(Condition condition);
    void AddReadOnlyWhen(Condition condition);
    void AddSetUp(std::function<void(QWidget&)> step);
    /// `store` is called with the widget and `place`.
    void AddHandle(void* place, void (*store)(QWidget&, void*));

private:
    Factory factory_;
    std::shared_ptr<Traits> traits_;
    bool isCaption_ = false;
};

/// The modifiers that all words share. `Widget` need only be declared, except where As or With is called.
template <class Self, class Widget = QWidget>
class Word : public Element {
public:
    /// Keeps the widget in a member of the form.
    template <class Base>
    Self& As(Base*& handle)
    {
        AddHandle(&handle, [](QWidget& built, void* to) { *static_cast<Base**>(to) = static_cast<Widget*>(&built); });
        return Me();
    }
    /// Runs `step(widget)` once the widget exists, in the order of the calls.
    template <class Step>
    Self& With(Step step)
    {
        AddSetUp([step](QWidget& built) { step(static_cast<Widget&>(built)); });
        return Me();
    }

    /// The name by which validation finds a control that has no field.
    Self& Named(const QString& name) { return Set(&Traits::name, name); }
    Self& Hint(const QString& markup) { return Set(&Traits::hint, markup); }
    /// Marks the caption with an asterisk; the check itself is the form's.
    Self& Required(bool required = true) { return Set(&Traits::required, required); }

    /// Takes the spare room of its row or column, in proportion to `share`.
    Self& Stretch(int share = 1) { return Set(&Traits::stretch, share); }
    /// Wide enough for so many characters, and no wider unless it stretches.
    Self& Width(int characters) { return Set(&Traits::widthInChars, characters); }
    /// High enough for so many lines, and no higher unless it stretches.
    Self& Height(int lines) { return Set(&Traits::heightInLines, lines); }

    /// On a container, Source and Mode hold for all the controls inside.
    Self& Source(DataSource& source) { return Set(&Traits::source, &source); }
    Self& Mode(TCommonMode mode) { return Set(&Traits::mode, mode); }
    Self& ReadOnly() { return Mode(cmmInactiveRO); }
    Self& InsertOnly() { return Mode(cmmKeyRO); }

    Self& VisibleWhen(Condition condition)
    {
        AddVisibleWhen(std::move(condition));
        return Me();
    }
    Self& EnabledWhen(Condition condition)
    {
        AddEnabledWhen(std::move(condition));
        return Me();
    }
    Self& ReadOnlyWhen(Condition condition)
    {
        AddReadOnlyWhen(std::move(condition));
        return Me();
    }

    /// A null entry is a separator.
    Self& ContextMenu(const std::vector<Action*>& actions) { return Set(&Traits::contextMenu, actions); }
    /// In a filter panel: the SQL condition that holds while the control is filled in or ticked.
    Self& Where(const QString& condition) { return Set(&Traits::where, condition); }

protected:
    explicit Word(Factory factory, QString field = {}, ValueKind kind = ValueKind::Text)
        : Element(std::move(factory), std::move(field), kind)
    {
    }

    Self& Me() { return static_cast<Self&>(*this); }

private:
    template <class Member, class Value>
    Self& Set(Member Traits::*member, const Value& value)
    {
        Edit().*member = value;
        return Me();
    }
};

/// A widget that has no word of its own: `Custom<TimeTable>(days).As(timeTable_)`. The arguments are copied.
template <class Widget>
class Custom : public Word<Custom<Widget>, Widget> {
public:
    template <class... Arguments>
    explicit Custom(Arguments... arguments)
        : Word<Custom, Widget>([=](const BuildContext&) { return new Widget(arguments...); })
    {
    }
};

} // namespace ui
