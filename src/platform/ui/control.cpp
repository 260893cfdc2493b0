#include "platform/ui/control.h"

#include "platform/ui/layout/parts.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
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

QWidget* FindFirstFocusableControl(const QWidget& parent)
{
    QWidget* fallback = nullptr;
    for (QWidget* stop : ui::TabStops(parent)) {
        if (!IsTabStop(*stop) || !stop->isEnabled() || !stop->isVisibleTo(&parent))
            continue;
        if (TakesInput(*stop))
            return stop;
        if (!fallback)
            fallback = stop;
    }
    return fallback;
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
