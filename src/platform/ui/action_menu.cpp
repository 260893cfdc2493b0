/*
 * Builds menus that are emptied and refilled from their actions just before they open, so
 * captions, states and visibility are current. The menus keep plain pointers, so the actions must
 * outlive them.
 */
#include "platform/ui/action_menu.h"

#include "platform/ui/icons.h"
#include "platform/values/error.h"

#include <QAbstractScrollArea>
#include <QMenu>

namespace {

void AddItem(QMenu& menu, Action& action)
{
    action.Update();
    if (!action.visible)
        return;
    QAction* item = menu.addAction(Icon(action.icon), action.CaptionWithShortcut());
    item->setEnabled(action.enabled);
    // An item is checkable only while checked, so an unchecked one shows no empty box.
    item->setCheckable(action.checked);
    item->setChecked(action.checked);
    // Execute updates the action again, so one that was disabled while the menu stood open does
    // not run.
    QObject::connect(item, &QAction::triggered, &menu, [&action] { Guarded([&] { action.Execute(); }); });
}

void FillMenu(QMenu& menu, const std::vector<Action*>& actions)
{
    menu.clear();
    for (Action* action : actions) {
        if (action)
            AddItem(menu, *action);
        else
            menu.addSeparator();
    }
}

} // namespace

QMenu* NewActionMenu(const std::vector<Action*>& actions, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, actions] { Guarded([&] { FillMenu(*menu, actions); }); });
    return menu;
}

void SetContextMenu(QWidget& widget, const std::vector<Action*>& actions)
{
    QMenu* menu = NewActionMenu(actions, &widget);
    auto* area = qobject_cast<QAbstractScrollArea*>(&widget);
    // A scroll area reports the position relative to its viewport, so mapping it from the widget
    // itself would shift the menu by the frame and headers.
    QWidget* origin = area ? area->viewport() : &widget;
    widget.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&widget, &QWidget::customContextMenuRequested, menu,
                     [menu, origin](const QPoint& at) { menu->popup(origin->mapToGlobal(at)); });
}
