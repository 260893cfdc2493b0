/*
 * Moves items between two sorted list widgets, which are themselves the only store of what is
 * available and chosen. Load fills them, the buttons and double clicks reach Transfer through
 * Choose and Return, and Available and Chosen read the rows back. Transfer calls beforeMove ahead
 * of any change and onMoved after it.
 */
#include "forms/controls/paired_lists.h"

#include "platform/values/error.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kCodeRole = Qt::UserRole;

QListWidget* MakeList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    // Rows are placed by their text as they are added, so neither the order given to Load nor that
    // of moving survives.
    list->setSortingEnabled(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

void Fill(QListWidget& list, const std::vector<PairedLists::Item>& items)
{
    list.clear();
    for (const PairedLists::Item& item : items) {
        auto* entry = new QListWidgetItem(item.text);
        // The code travels in the row's data, so moving the row object carries code and text
        // together.
        entry->setData(kCodeRole, item.code);
        list.addItem(entry);
    }
    if (list.count() > 0)
        list.setCurrentRow(0);
}

std::vector<PairedLists::Item> ItemsOf(const QListWidget& list)
{
    std::vector<PairedLists::Item> items;
    for (int row = 0; row < list.count(); ++row)
        items.push_back({list.item(row)->data(kCodeRole).toString(), list.item(row)->text()});
    return items;
}

} // namespace

PairedLists::PairedLists(const QString& availableCaption, const QString& chosenCaption)
    : available_(MakeList(this)), chosen_(MakeList(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(availableCaption, this), 0, 0);
    grid->addWidget(new QLabel(chosenCaption, this), 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addWidget(chosen_, 1, 2);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    const auto addButton = [&](const QString& text, const QString& hint, std::function<void()> run) {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setToolTip(hint);
        button->setMinimumWidth(36);
        // `run` is captured by value because the connection outlives this call. Guarded takes in
        // what a refusing beforeMove raises.
        QObject::connect(button, &QToolButton::clicked, this, [run] { Guarded(run); });
        buttons->addWidget(button);
    };
    addButton(">", "Przenieś zaznaczony", [this] { Choose(Move::One); });
    addButton(">>", "Przenieś wszystkie", [this] { Choose(Move::All); });
    addButton("<", "Usuń zaznaczony", [this] { Return(Move::One); });
    addButton("<<", "Usuń wszystkie", [this] { Return(Move::All); });
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    QObject::connect(available_, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { Choose(Move::One); }); });
    QObject::connect(chosen_, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { Return(Move::One); }); });
}

void PairedLists::Load(const std::vector<Item>& available, const std::vector<Item>& chosen)
{
    Fill(*available_, available);
    Fill(*chosen_, chosen);
}

std::vector<PairedLists::Item> PairedLists::Available() const
{
    return ItemsOf(*available_);
}

std::vector<PairedLists::Item> PairedLists::Chosen() const
{
    return ItemsOf(*chosen_);
}

void PairedLists::Choose(Move move)
{
    Transfer(*available_, *chosen_, move);
}

void PairedLists::Return(Move move)
{
    Transfer(*chosen_, *available_, move);
}

void PairedLists::Transfer(QListWidget& from, QListWidget& to, Move move)
{
    const int row = from.currentRow();
    // Moving all needs no selection, only a list that isn't empty.
    if (from.count() == 0 || (move == Move::One && row < 0))
        return;
    // Raising here leaves both lists as they were, since no row has been taken yet.
    beforeMove();
    if (move == Move::All) {
        // takeItem gives up ownership of the row and addItem takes it, so nothing is copied or
        // leaked. The next row then becomes row 0.
        while (from.count() > 0)
            to.addItem(from.takeItem(0));
    } else {
        to.addItem(from.takeItem(row));
        // Taking row 2 of three leaves two rows, and min(2, 1) selects the new last one.
        if (from.count() > 0)
            from.setCurrentRow(std::min(row, from.count() - 1));
    }
    // A list that had no selection gets one, so that the opposite button works at once.
    if (to.currentRow() < 0 && to.count() > 0)
        to.setCurrentRow(0);
    onMoved();
}
