// The words that arrange a screen: containers, labels and buttons. Editors and the grid bring their own.
#pragma once

#include "platform/ui/element.h"
#include "platform/ui/modal_result.h"

class QGroupBox;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;

namespace ui {

using Elements = std::vector<Element>;
/// Asked again after every batch of events, like a Condition.
using LiveText = std::function<QString()>;

/// Side by side, from the left.
class Row : public Word<Row> {
public:
    Row(std::initializer_list<Element> items);
    explicit Row(Elements items);
};

/// One under another, from the top.
class Column : public Word<Column> {
public:
    Column(std::initializer_list<Element> items);
    explicit Column(Elements items);
};

/// One line of a Form: `{"Od:", Date{"od"}, "Do:", Date{"do"}}`, or a lone element that takes the whole width.
struct FormLine {
    FormLine(std::initializer_list<Element> cells);
    FormLine(const Element& whole);
    Elements cells;
};

/// Captions and controls in aligned columns. The last control of a line takes the columns that remain.
class Form : public Word<Form> {
public:
    Form(std::initializer_list<FormLine> lines);
    explicit Form(std::vector<FormLine> lines);
    /// Tab goes down the first caption and control of every line, then down the next pair: for a form of two
    /// columns that reads column by column.
    Form& ByColumns();
};

/// Like a Form, but each caption stands above its control: for narrow panels.
class Fields : public Word<Fields> {
public:
    Fields(std::initializer_list<FormLine> lines);
};

/// A titled card.
class Group : public Word<Group, QGroupBox> {
public:
    Group(const QString& title, const Element& content);
    Group(LiveText title, const Element& content);
};

/// Panes with a handle between them, side by side unless Vertical. Their Stretch gives the first proportions.
class Split : public Word<Split, QSplitter> {
public:
    Split(std::initializer_list<Element> panes);
    Split& Vertical();
};

class Scroll : public Word<Scroll> {
public:
    explicit Scroll(const Element& content);
};

/// One page of Tabs.
struct Page {
    Page(QString title, const Element& content);
    Page& VisibleWhen(Condition condition);
    Page& EnabledWhen(Condition condition);
    Page& Titled(LiveText text);

    QString title;
    Element content;
    Condition visibleWhen;
    Condition enabledWhen;
    LiveText liveTitle;
};

class Tabs : public Word<Tabs, QTabWidget> {
public:
    Tabs(std::initializer_list<Page> pages);
    explicit Tabs(std::vector<Page> pages);
    /// Gets the page being left, which stays in front when the handler throws.
    Tabs& OnLeave(Event<void(int)> handler);
    /// Gets the page now in front.
    Tabs& OnChange(Event<void(int)> handler);
};

class TabSet;

/// The tabs of a TabSet (`platform/ui/tab_set.h`): one for each record that the form shows, each holding a form, added,
/// closed and moved while the form runs.
class FormTabs : public Word<FormTabs, QTabWidget> {
public:
    explicit FormTabs(TabSet& set);
    /// The caption of the tab at `index`, asked again after every batch of events: numbers follow the order.
    FormTabs& Titled(std::function<QString(int)> title);
    /// A tab shows a close button while `closable(index)` holds. Pressing it calls `onClose(index)`, which removes the
    /// tab from the set itself if it agrees.
    FormTabs& Closable(std::function<bool(int)> closable, Event<void(int)> onClose);
    /// A button at the end of the tabs' row, there while `offered` holds: `onAdd` adds a tab and brings it forward.
    FormTabs& Adding(const QString& caption, Event<void()> onAdd, Condition offered = {});
    /// Gets the tab that the user brought forward.
    FormTabs& OnChange(Event<void(int)> handler);
};

/// A panel that its caption folds away to the caption alone and opens again: the arrow at its right, or a double
/// click on the caption. Without Collapsed it starts open and keeps its state itself.
class Collapsible : public Word<Collapsible> {
public:
    Collapsible(const QString& title, const Element& content);
    /// Folded while the member holds, which the user's folding changes too.
    Collapsible& Collapsed(bool& collapsed);
};

/// Collapsible panels one under another, the open ones sharing the height. Where the height does not hold them all
/// open (a small screen), one is open at a time: opening a panel folds the others, and folding it opens its neighbour.
class Folds : public Word<Folds> {
public:
    Folds(std::initializer_list<Element> panels);
};

/// Pages without tabs, one shown at a time.
class Pages : public Word<Pages, QStackedWidget> {
public:
    /// Turns to page `current()` whenever that number changes.
    Pages(std::function<int()> current, Elements pages);
};

/// Room for another form, filled when it first comes into sight:
/// `Embedded{[this](QWidget& host) { history_ = &ShowEmbedded<TfTerHistoriaUslug>(host, {.start = Op::Refresh}); }}`.
class Embedded : public Word<Embedded> {
public:
    explicit Embedded(Event<void(QWidget&)> fill = {});
};

/// A text in markup.
class Label : public Word<Label, QLabel> {
public:
    explicit Label(const QString& markup);
    explicit Label(LiveText markup);
    Label& Wrapped();
    Label& Centered();
    Label& Bold();
    Label& Title();
    Label& Muted();
    Label& Warning();
    /// In the box of a read-only field.
    Label& Boxed();
    /// Gets the link's href.
    Label& OnLink(Event<void(const QString&)> handler);
};

/// An entry of a list that drops down from a button.
struct DropItem {
    int id = 0;
    QString name;
    /// Markup, shown as the entry's hint.
    QString hint;
    bool enabled = true;
};

class Button : public Word<Button, QPushButton> {
public:
    explicit Button(Action& action);
    Button(const QString& caption, Event<void()> onClick);
    /// Ends the window with this result. Enter presses an Ok button and Esc a Cancel button.
    Button(const QString& caption, ModalResult result);
    /// Drops down a menu; a null entry is a separator.
    Button(const QString& caption, const std::vector<Action*>& menu);
    /// Drops down `items`, asked each time that it opens, with a line that filters them by name when there are more
    /// than one; a click on one hands its id to `pick`. The caption follows `caption`, which must send no statement.
    Button(LiveText caption, std::function<std::vector<DropItem>()> items, Event<void(int)> pick);

    Button& Icon(const QString& name);
    /// Its menu stays open while ticks are set in it, and `onClose` is posted when it closes.
    Button& StickyMenu(Event<void()> onClose);
    /// The caption becomes the hint.
    Button& IconOnly();
    Button& Primary();
    Button& Flat();
    /// Enter presses it.
    Button& Default();
    /// Esc presses it, and a click does not leave the focused editor, so that wrong input can be abandoned.
    Button& Cancels();
};

/// Takes the spare room of a Row or Column.
class Spacer : public Word<Spacer> {
public:
    Spacer();
};

/// A thin horizontal line.
class Divider : public Word<Divider> {
public:
    Divider();
};

/// "OK" and "Anuluj" at the right.
Element OkCancel();

} // namespace ui
