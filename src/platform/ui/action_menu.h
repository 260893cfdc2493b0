// Menus made of actions. In a list of them, a null entry is a separator.
#pragma once

#include "platform/ui/action.h"

class QMenu;
class QWidget;

/// Shows the actions as they are each time it opens.
QMenu* NewActionMenu(const std::vector<Action*>& actions, QWidget* parent);

void SetContextMenu(QWidget& widget, const std::vector<Action*>& actions);
