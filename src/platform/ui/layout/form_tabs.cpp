/*
 * Keeps a list of tabs, each with a page, a key and perhaps an embedded window, and mirrors it in
 * a tab widget once one attaches. Building the FormTabs word creates a SetTabs, whose constructor
 * attaches itself to the set and takes over its pages. From then on the widget holds the current
 * index; before that, current_ does. Structural changes alter tabs_ first and then the widget
 * inside Quietly, so OnChange does not report them, while turns by the user or through SetCurrent
 * are reported. Titles, close buttons and the adding button are refreshed from callbacks through
 * the window's Watch.
 */
#include "platform/ui/icons.h"
#include "platform/ui/layout/parts.h"
#include "platform/ui/tab_set.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"
#include "platform/values/scoped.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace ui {
namespace {

/// The tab widget of a TabSet, with the button that adds a tab at the end of the tabs' row. Changes made by the set
/// itself are quiet.
class SetTabs : public QTabWidget {
public:
    SetTabs(TabSet& set, Window* window) : set_(set), window_(window)
    {
        tabBar()->setFont([this] {
            QFont bold = font();
            bold.setBold(true);
            return bold;
        }());
        // Attached before currentChanged is connected, so filling the widget with the set's pages
        // is not taken for a turn. Attach already uses Quietly here, which works because the
        // member initialisers have run by now.
        set_.Attach(this);
        connect(this, &QTabWidget::currentChanged, this, [this](int index) { Turned(index); });
        connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) {
            // Asked again at the moment of the click, since the answer may have changed after the
            // button was last updated.
            if (index < set_.Count() && closable_ && closable_(index))
                Guarded([&] { onClose(index); });
        });
    }

    void SetTitles(std::function<QString(int)> titles)
    {
        titles_ = std::move(titles);
        Watch();
    }

    void SetClosable(std::function<bool(int)> closable, Event<void(int)> handler)
    {
        closable_ = std::move(closable);
        onClose = std::move(handler);
        setTabsClosable(true);
        Watch();
    }

    void SetAdding(const QString& caption, Event<void()> handler, Condition offered)
    {
        onAdd = std::move(handler);
        offered_ = std::move(offered);
        adder_ = new QToolButton;
        adder_->setText(caption);
        adder_->setIcon(Icon("list-add"));
        adder_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        adder_->setAutoRaise(true);
        setCornerWidget(adder_, Qt::TopRightCorner);
        connect(adder_, &QToolButton::clicked, this, [this] { Guarded([this] { onAdd(); }); });
        Watch();
    }

    /// Qt puts pages made late at the end of the Tab chain. Each belongs right after the tab bar (and its own buttons),
    /// before whatever follows the tabs, with its controls in the order that its form gave them.
    void ChainPages()
    {
        QWidget* anchor = tabBar();
        // The focus chain is a ring and a widget is not its own ancestor, so the walk ends at the
        // latest when it comes back to the bar.
        while (tabBar()->isAncestorOf(anchor->nextInFocusChain()))
            anchor = anchor->nextInFocusChain();
        for (int index = 0; index < count(); ++index)
            if (QWidget* page = widget(index)) {
                std::vector<QWidget*> stops{page};
                std::ranges::copy(TabStops(*page), std::back_inserter(stops));
                // The last widget chained becomes the anchor of the next page, which keeps the
                // pages in tab order.
                anchor = &ChainAfter(*anchor, stops);
            }
    }

    /// The set's own changes of the tabs run through here.
    template <class Work>
    void Quietly(Work work)
    {
        const ScopedValue quiet(quiet_, true);
        work();
        // Adding or removing pages can move the current index, so front_ is brought up to date
        // here; otherwise Turned would compare the next turn with a stale index.
        front_ = currentIndex();
    }

    Event<void(int)> onClose;
    Event<void()> onAdd;
    Event<void(int)> onChange;

private:
    void Turned(int index)
    {
        if (quiet_ || index == front_)
            return;
        front_ = index;
        Guarded([&] { onChange(index); });
    }

    /// Titles, close buttons and the adding tab follow the form after every batch of events.
    void Watch()
    {
        // SetTitles, SetClosable and SetAdding each end here, but one registration serves them
        // all. Without a window nothing is followed.
        if (watching_ || !window_)
            return;
        watching_ = true;
        window_->Watch(*this, [this] { Update(); });
    }

    void Update()
    {
        const int count = set_.Count();
        for (int index = 0; index < count; ++index) {
            // Written only when it differs, so that an unchanged title does not make the tab bar
            // lay itself out again after each batch.
            if (titles_)
                if (const QString title = titles_(index); tabText(index) != title)
                    setTabText(index, title);
            if (tabsClosable())
                ShowCloseButton(index, closable_ && closable_(index));
        }
        // Without a condition the button stays visible.
        if (adder_)
            adder_->setVisible(!offered_ || offered_());
    }

    // The style decides on which side the close button sits, so both are tried. isVisibleTo gives
    // the button's own state even while the whole tab widget is hidden.
    void ShowCloseButton(int index, bool shown)
    {
        for (auto side : {QTabBar::LeftSide, QTabBar::RightSide})
            if (QWidget* button = tabBar()->tabButton(index, side); button && button->isVisibleTo(this) != shown)
                button->setVisible(shown);
    }

    TabSet& set_;
    Window* window_;
    std::function<QString(int)> titles_;
    std::function<bool(int)> closable_;
    Condition offered_;
    QToolButton* adder_ = nullptr;
    // The index last reported or settled quietly; -1 until the set attaches.
    int front_ = -1;
    bool quiet_ = false;
    bool watching_ = false;
};

// The cast holds because SetTabs passes itself to Attach; a plain QTabWidget must not be attached
// to a set.
SetTabs* TabsOf(const QPointer<QTabWidget>& widget)
{
    return static_cast<SetTabs*>(widget.data());
}

} // namespace

// --- The set

TabSet::TabSet() = default;

TabSet::~TabSet()
{
    // The widget turns to the next page as each one goes: no form should hear of it while it is being destroyed.
    const auto drop = [this] {
        for (Tab& tab : tabs_)
            delete tab.page.data();
    };
    if (widget_)
        TabsOf(widget_)->Quietly(drop);
    else
        drop();
}

// Pages get their numbers as provisional titles, so index 0 shows "1" until a title callback
// replaces it. The pages become children of the widget.
void TabSet::Attach(QTabWidget* widget)
{
    if (widget_ == widget)
        return;
    widget_ = widget;
    TabsOf(widget_)->Quietly([this] {
        for (int index = 0; index < Count(); ++index)
            widget_->insertTab(index, tabs_[size_t(index)].page, QString::number(index + 1));
        if (current_ >= 0 && current_ < Count())
            widget_->setCurrentIndex(current_);
    });
    TabsOf(widget_)->ChainPages();
}

Window& TabSet::Append(std::unique_ptr<Window> window, const Variant& key)
{
    return Insert(Count(), std::move(window), key);
}

Window& TabSet::Insert(int index, std::unique_ptr<Window> window, const Variant& key)
{
    // Settled here as well as in InsertEmpty, because Fill needs the index at which the tab really
    // landed.
    if (index < 0 || index > Count())
        index = Count();
    InsertEmpty(index, key);
    return Fill(index, std::move(window));
}

// Adds a tab with a blank page that Fill can give a window later. The tab in front stays in front,
// except that the first tab of a set without a current one becomes current.
void TabSet::InsertEmpty(int index, const Variant& key)
{
    if (index < 0 || index > Count())
        index = Count();
    auto* page = new QWidget;
    (new QVBoxLayout(page))->setContentsMargins(theme::kMargin, theme::kMargin, theme::kMargin, theme::kMargin);
    const int before = Current();
    tabs_.insert(tabs_.begin() + index, Tab{page, nullptr, key});
    if (widget_)
        TabsOf(widget_)->Quietly([&] {
            widget_->insertTab(index, page, QString::number(index + 1));
            // With tab 2 in front, inserting at 1 moves it to 3, while inserting at 3 leaves it at
            // 2.
            widget_->setCurrentIndex(before < 0 ? index : before + (index <= before ? 1 : 0));
        });
    else if (before < 0 || index <= before)
        current_ = before < 0 ? index : before + 1;
}

// The window must not be null, and a tab takes one only once. An index out of range makes at()
// throw.
Window& TabSet::Fill(int index, std::unique_ptr<Window> window)
{
    Tab& tab = tabs_.at(size_t(index));
    if (tab.window)
        throw Error("Zakładka ma już swoje okno.");
    tab.window = window.get();
    window->EmbedInto(tab.page);
    if (widget_)
        TabsOf(widget_)->ChainPages();
    return *window.release();
}

// Takes the tab out of the list before dismissing its window, so Count and IndexOf no longer see
// it during Dismiss. An index out of range is ignored.
void TabSet::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    const int before = Current();
    Tab tab = tabs_[size_t(index)];
    tabs_.erase(tabs_.begin() + index);
    if (tab.window)
        tab.window->Dismiss();
    // Of three tabs with 2 in front, removing 0 gives 1, and removing 2 gives min(2, 1) = 1.
    // Removing the only tab gives -1.
    const int after = before < index ? before : before > index ? before - 1 : std::min(index, Count() - 1);
    if (widget_)
        TabsOf(widget_)->Quietly([&] {
            widget_->removeTab(index);
            if (after >= 0)
                widget_->setCurrentIndex(after);
        });
    current_ = after;
    // removeTab takes the page out of the widget without deleting it, so it is deleted here.
    delete tab.page.data();
}

void TabSet::Clear()
{
    // Going from the end leaves the indices of the remaining tabs unchanged.
    while (!IsEmpty())
        Remove(Count() - 1);
    current_ = -1;
}

void TabSet::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    const Tab tab = tabs_[size_t(from)];
    tabs_.erase(tabs_.begin() + from);
    tabs_.insert(tabs_.begin() + to, tab);
    if (widget_)
        TabsOf(widget_)->Quietly([&] {
            // The tab widget moves the page along with its tab and keeps the same page current, so
            // only the case without a widget has to work out the index. There, with 1 current,
            // moving 0 to 2 makes it 0, and moving 3 to 1 makes it 2.
            widget_->tabBar()->moveTab(from, to);
            TabsOf(widget_)->ChainPages();
        });
    else if (current_ == from)
        current_ = to;
    else if (from < current_ && to >= current_)
        --current_;
    else if (from > current_ && to <= current_)
        ++current_;
}

// Null also for a tab whose page has not been filled yet.
Window* TabSet::At(int index) const
{
    return index >= 0 && index < Count() ? tabs_[size_t(index)].window : nullptr;
}

QWidget* TabSet::PageOf(int index) const
{
    return index >= 0 && index < Count() ? tabs_[size_t(index)].page.data() : nullptr;
}

Variant TabSet::KeyOf(int index) const
{
    return index >= 0 && index < Count() ? tabs_[size_t(index)].key : Variant();
}

void TabSet::SetKey(int index, const Variant& key)
{
    if (index >= 0 && index < Count())
        tabs_[size_t(index)].key = key;
}

int TabSet::IndexOf(const Window* window) const
{
    for (int index = 0; index < Count(); ++index)
        if (tabs_[size_t(index)].window == window)
            return index;
    return -1;
}

// A key without a value matches nothing, so tabs without keys are not found by it. Of equal keys
// the first wins.
int TabSet::IndexOf(const Variant& key) const
{
    if (!key.HasValue())
        return -1;
    for (int index = 0; index < Count(); ++index)
        if (tabs_[size_t(index)].key == key)
            return index;
    return -1;
}

int TabSet::Current() const
{
    if (!widget_)
        return current_ < Count() ? current_ : -1;
    const int index = widget_->currentIndex();
    // The widget can briefly hold more tabs than the list: when the last of three is being removed
    // while in front, its index 2 is already outside a Count of 2, and the answer is -1.
    return index >= 0 && index < Count() ? index : -1;
}

// Deliberately not run through Quietly: with a widget attached, a real change of page reaches the
// OnChange handler.
void TabSet::SetCurrent(int index)
{
    if (index < 0 || index >= Count())
        return;
    current_ = index;
    if (widget_)
        widget_->setCurrentIndex(index);
}

bool TabSet::ShowKey(const Variant& key)
{
    const int index = IndexOf(key);
    // For an unknown key this is -1, which SetCurrent ignores, so the front tab stays.
    SetCurrent(index);
    return index >= 0;
}

// --- The word

FormTabs::FormTabs(TabSet& set)
    : Word([&set](const BuildContext& context) { return AsContainer(new SetTabs(set, context.window)); })
{
    Stretch();
}

FormTabs& FormTabs::Titled(std::function<QString(int)> title)
{
    return With([title](QTabWidget& tabs) { static_cast<SetTabs&>(tabs).SetTitles(title); });
}

FormTabs& FormTabs::Closable(std::function<bool(int)> closable, Event<void(int)> onClose)
{
    return With([closable, onClose](QTabWidget& tabs) { static_cast<SetTabs&>(tabs).SetClosable(closable, onClose); });
}

FormTabs& FormTabs::Adding(const QString& caption, Event<void()> onAdd, Condition offered)
{
    return With([caption, onAdd, offered](QTabWidget& tabs) {
        static_cast<SetTabs&>(tabs).SetAdding(caption, onAdd, offered);
    });
}

FormTabs& FormTabs::OnChange(Event<void(int)> handler)
{
    return With([handler](QTabWidget& tabs) { static_cast<SetTabs&>(tabs).onChange = handler; });
}

} // namespace ui
