#include "platform/ui/control.h"

#include "platform/ui/layout/parts.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {

constexpr const char* kIsReadOnly = "isReadOnlyByMode";

bool IsTabStop(const QWidget& widget)
{
    return (widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy();
}

void TurnToPage(QWidget& page)
{
    auto* stack = qobject_cast<QStackedWidget*>(page.parentWidget());
    if (!stack)
        return;
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
        tabs->setCurrentWidget(&page);
    else
        stack->setCurrentWidget(&page);
}

} // namespace

void SetCtrlMode(QWidget& widget, TCtrlMode mode)
{
    auto* control = dynamic_cast<Control*>(&widget);
    const bool readOnly = control && mode == cmodeReadOnly;
    widget.setEnabled(mode == cmodeEditable || readOnly);
    // A control that is read-only of itself, as most grids are, stays so until a mode has said otherwise.
    if (control && widget.property(kIsReadOnly).toBool() != readOnly) {
        widget.setProperty(kIsReadOnly, readOnly);
        control->SetReadOnly(readOnly);
    }
}

bool TakesInput(const QWidget& widget)
{
    if (qobject_cast<const QPushButton*>(&widget) || qobject_cast<const QToolButton*>(&widget) ||
        qobject_cast<const QTabBar*>(&widget) || dynamic_cast<const Window*>(&widget))
        return false;
    for (const QWidget* part = &widget; part; part = part->parentWidget())
        if (part->property(kIsReadOnly).toBool())
            return false;
    return widget.isEnabled();
}

void FocusControl(QWidget& widget)
{
    for (QWidget* part = &widget; part; part = part->parentWidget())
        TurnToPage(*part);
    for (QWidget* part = widget.parentWidget(); part; part = part->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(part))
            area->ensureWidgetVisible(&widget);

    const bool takesFocus = widget.focusPolicy() != Qt::NoFocus || widget.focusProxy();
    if (QWidget* target = takesFocus ? &widget : FindFirstFocusableControl(widget))
        target->setFocus(Qt::TabFocusReason);
}

namespace {

/// A text that is only shown, as the panel of the last visits, is read, not typed into.
bool IsShownText(const QWidget& widget)
{
    const auto* line = qobject_cast<const QLineEdit*>(&widget);
    const auto* text = qobject_cast<const QTextEdit*>(&widget);
    const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget);
    return (line && line->isReadOnly()) || (text && text->isReadOnly()) || (plain && plain->isReadOnly());
}

} // namespace

QWidget* FindFirstFocusableControl(const QWidget& parent)
{
    // A field to type into comes before a list beside it, and a list before a button.
    QWidget* list = nullptr;
    QWidget* fallback = nullptr;
    for (QWidget* stop : ui::TabStops(parent)) {
        if (!IsTabStop(*stop) || !stop->isEnabled() || !stop->isVisibleTo(&parent))
            continue;
        const bool takesInput = TakesInput(*stop) && !IsShownText(*stop);
        if (takesInput && !qobject_cast<QAbstractItemView*>(stop))
            return stop;
        if (takesInput && !list)
            list = stop;
        if (!fallback)
            fallback = stop;
    }
    return list ? list : fallback;
}

std::vector<QWidget*> ui::TabStops(const QWidget& parent)
{
    std::vector<QWidget*> stops;
    const QWidget* top = parent.window();
    for (QWidget* next = top->nextInFocusChain(); next != top; next = next->nextInFocusChain())
        if ((IsTabStop(*next) || next->property(kIsHost).toBool()) && parent.isAncestorOf(next))
            stops.push_back(next);
    return stops;
}

namespace {

QWidget* DeepestFocusProxy(const QWidget& widget)
{
    QWidget* proxy = widget.focusProxy();
    while (proxy && proxy->focusProxy())
        proxy = proxy->focusProxy();
    return proxy;
}

/// The compounds around `stop` (outermost first) that hand their focus on to it, short of `anchor`'s own.
std::vector<QWidget*> CompoundsOf(QWidget& stop, const QWidget& anchor)
{
    std::vector<QWidget*> compounds;
    for (QWidget* outer = stop.parentWidget(); outer && !outer->isWindow(); outer = outer->parentWidget()) {
        if (outer == &anchor || outer->isAncestorOf(&anchor))
            break;
        const QWidget* proxy = DeepestFocusProxy(*outer);
        if (proxy && outer->focusPolicy() != Qt::NoFocus && (proxy == &stop || proxy->isAncestorOf(&stop)))
            compounds.insert(compounds.begin(), outer);
    }
    return compounds;
}

} // namespace

void ui::PutAfter(QWidget& first, QWidget& second)
{
    // Qt orders only widgets that take the focus, which a window or a host does not.
    const std::pair policies(first.focusPolicy(), second.focusPolicy());
    for (QWidget* widget : {&first, &second})
        if (widget->focusPolicy() == Qt::NoFocus)
            widget->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(&first, &second);
    first.setFocusPolicy(policies.first);
    second.setFocusPolicy(policies.second);
}

QWidget& ui::ChainAfter(QWidget& anchor, const std::vector<QWidget*>& stops)
{
    std::vector<QWidget*> chain;
    std::vector<std::pair<QWidget*, QPointer<QWidget>>> proxies;
    const QWidget* focused = QApplication::focusWidget();
    for (QWidget* stop : stops) {
        for (QWidget* compound : CompoundsOf(*stop, anchor)) {
            // Moving the focus is not the business of ordering: a compound that holds it keeps its proxy and place.
            if (std::ranges::find(chain, compound) != chain.end() || compound->isAncestorOf(focused))
                continue;
            chain.push_back(compound);
            proxies.emplace_back(compound, compound->focusProxy());
        }
        chain.push_back(stop);
    }
    // Without their proxies Qt moves compounds as plain widgets, rather than as the run of the chain that it takes to
    // be their parts, which lies elsewhere while they are out of place.
    for (auto& [compound, proxy] : proxies)
        compound->setFocusProxy(nullptr);
    QWidget* previous = &anchor;
    for (QWidget* stop : chain)
        PutAfter(*std::exchange(previous, stop), *stop);
    for (auto& [compound, proxy] : proxies)
        compound->setFocusProxy(proxy);
    return *previous;
}
