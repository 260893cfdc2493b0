/*
 * Builds tabbed pages whose turns can be refused, and a stack whose page is chosen by a function.
 * TabPages lets Qt switch first, then returns to the old page, asks onLeave and repeats the switch
 * if that succeeds. Each page's visibility, enabled state and title follow their own conditions
 * through the window.
 */
#include "platform/ui/layout/parts.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"
#include "platform/values/scoped.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace ui {
namespace {

/// Qt cannot refuse a page switch, so a refused one is taken back before anything is painted.
class TabPages : public QTabWidget {
public:
    void StartWatching()
    {
        // Called after the pages are added, so the first page becoming current is not reported as
        // a turn.
        front_ = currentIndex();
        connect(this, &QTabWidget::currentChanged, this, [this](int index) { Turned(index); });
    }

    Event<void(int)> onLeave;
    Event<void(int)> onChange;

private:
    void Turned(int index)
    {
        if (turning_ || index == front_)
            return;
        // A front page that has just been hidden cannot be returned to, so the turn is accepted
        // without asking.
        if (onLeave && isVisible() && isTabVisible(front_)) {
            // Both switches inside this block emit currentChanged again, and the flag makes Turned
            // ignore them. Going from 0 to 2 shows 0, runs onLeave(0), then shows 2. The flag is
            // dropped before onChange, so a turn made by that handler counts as a new one.
            const ScopedValue turning(turning_, true);
            setCurrentIndex(front_);
            if (!Guarded([this] { onLeave(front_); }))
                return;
            setCurrentIndex(index);
        }
        front_ = index;
        Guarded([&] { onChange(index); });
    }

    int front_ = 0;
    bool turning_ = false;
};

void AddPage(TabPages& tabs, const Page& page, const BuildContext& context)
{
    // The callbacks below keep this index, so tabs must not be removed or reordered later. Pages
    // without content are skipped by the caller and get no number: if the second of three is
    // empty, the third has index 1.
    const int index = tabs.addTab(Fill(new QWidget, page.content, context, theme::kMargin), page.title);
    if (page.visibleWhen)
        Follow(context.window, tabs, page.visibleWhen, [&tabs, index](bool on) { tabs.setTabVisible(index, on); });
    if (page.enabledWhen)
        Follow(context.window, tabs, page.enabledWhen, [&tabs, index](bool on) { tabs.setTabEnabled(index, on); });
    if (page.liveTitle)
        Follow(context.window, tabs, page.liveTitle,
               [&tabs, index](const QString& title) { tabs.setTabText(index, title); });
}

} // namespace

Page::Page(QString pageTitle, const Element& pageContent) : title(std::move(pageTitle)), content(pageContent) {}

Page& Page::VisibleWhen(Condition condition)
{
    visibleWhen = std::move(condition);
    return *this;
}

Page& Page::EnabledWhen(Condition condition)
{
    enabledWhen = std::move(condition);
    return *this;
}

Page& Page::Titled(LiveText text)
{
    liveTitle = std::move(text);
    return *this;
}

Tabs::Tabs(std::initializer_list<Page> pages) : Tabs(std::vector(pages)) {}

Tabs::Tabs(std::vector<Page> pages)
    : Word([pages = std::move(pages)](const BuildContext& context) {
          auto tabs = std::make_unique<TabPages>();
          for (const Page& page : pages)
              if (!page.content.IsEmpty())
                  AddPage(*tabs, page, context);
          tabs->StartWatching();
          return AsContainer(tabs.release());
      })
{
}

Tabs& Tabs::OnLeave(Event<void(int)> handler)
{
    return With([handler](QTabWidget& tabs) { static_cast<TabPages&>(tabs).onLeave = handler; });
}

Tabs& Tabs::OnChange(Event<void(int)> handler)
{
    return With([handler](QTabWidget& tabs) { static_cast<TabPages&>(tabs).onChange = handler; });
}

// Unlike Tabs, no entry is skipped, so the number returned by the function is the position in the
// list.
Pages::Pages(std::function<int()> current, Elements pages)
    : Word([current = std::move(current), pages = std::move(pages)](const BuildContext& context) {
          auto stack = std::make_unique<QStackedWidget>();
          for (const Element& page : pages)
              stack->addWidget(Fill(new QWidget, page, context, 0));
          Follow(context.window, *stack, current, [stack = stack.get()](int index) { stack->setCurrentIndex(index); });
          return AsContainer(stack.release());
      })
{
}

} // namespace ui
