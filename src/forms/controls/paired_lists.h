// Two sorted lists side by side, what is available and what is chosen, with the four buttons that move one item or
// all of them across; the layers of a view, the placements of a definition, the symbols that a symbol excludes.
#pragma once

#include "platform/values/event.h"

#include <QWidget>

#include <vector>

class QListWidget;
class QToolButton;

class PairedLists : public QWidget {
public:
    struct Item {
        QString code;
        QString text;
    };

    PairedLists(const QString& availableCaption, const QString& chosenCaption);

    /// Replaces both lists; the first item of each is selected.
    void Load(const std::vector<Item>& available, const std::vector<Item>& chosen);
    /// In the order in which they are listed.
    std::vector<Item> Available() const;
    std::vector<Item> Chosen() const;

    enum class Move { One, All };
    /// From the available to the chosen, or back. Moving one item leaves the same place selected in the list it
    /// came from (the last item when that place is past the end); nothing happens when nothing is selected.
    void Choose(Move move);
    void Return(Move move);

    /// After every move that changed something, before which `beforeMove` may refuse by raising.
    Event<void()> beforeMove;
    Event<void()> onMoved;

private:
    void Transfer(QListWidget& from, QListWidget& to, Move move);

    QListWidget* available_;
    QListWidget* chosen_;
};
