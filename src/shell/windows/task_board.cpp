/*
 * Turns the activities that can be started into buttons and keeps them placed, filtered and within
 * reach of the arrow keys. The constructor makes the buttons once: tasks_ holds them in section
 * order, tiles_ the daily ones again, and cards_ the frames whose layouts hold the rest. Filter
 * changes only what is visible and then calls Arrange, which places tiles and cards by hand and
 * renews the Tab order; a resize calls it too. A button's parent tells where it stands: the board
 * for a tile, a card for a line.
 */
#include "shell/windows/task_board.h"

#include "platform/ui/icons.h"
#include "platform/ui/theme.h"
#include "shell/windows/task_button.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <tuple>

namespace {

constexpr int kGap = 16;
constexpr int kNarrowestColumn = 280;
constexpr int kBadgeSide = 28;

struct SectionLook {
    Section section;
    const char* caption;
    const char* icon;
};

// The order of the rows is the order in which the cards are made and placed. An activity whose
// section has no row here gets no button.
constexpr SectionLook kSections[] = {
    {Section::Daily, "", ""},
    {Section::Patients, "Pacjenci", "user-identity"},
    {Section::Scheduling, "Terminarz i harmonogramy", "view-calendar"},
    {Section::Queues, "Kolejki oczekujących", "view-list-details"},
    {Section::Office, "Gabinet", "document-edit"},
    {Section::Books, "Księgi i rejestry", "view-pim-journal"},
    {Section::Declarations, "Deklaracje POZ", "document-sign"},
    {Section::Commercial, "Usługi komercyjne", "wallet-open"},
    {Section::CommercialCatalogues, "Cenniki i kontrahenci", "view-financial-list"},
    {Section::Settlement, "Rozliczenia NFZ", "view-bank"},
    {Section::PayerExchange, "Komunikacja z NFZ", "mail-send"},
    {Section::Dictionaries, "Słowniki", "view-list-text"},
    {Section::Administration, "Administracja", "configure"},
};

class Badge : public QWidget {
public:
    explicit Badge(const QString& icon) : icon_(Icon(icon)) { setFixedSize(kBadgeSide, kBadgeSide); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintBadge(painter, rect(), icon_, true);
    }

private:
    QIcon icon_;
};

QWidget* NewCard(const SectionLook& look, QWidget* parent)
{
    auto* caption = new QLabel(look.caption);
    theme::SetRole(caption, theme::Role::Heading);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(theme::kSpacing, 2, 0, theme::kSpacing);
    heading->setSpacing(theme::kMargin);
    heading->addWidget(new Badge(look.icon));
    heading->addWidget(caption, 1);

    auto* card = new QFrame(parent);
    theme::SetRole(card, theme::Role::Card);
    auto* column = new QVBoxLayout(card);
    column->setSpacing(0);
    column->addLayout(heading);
    return card;
}

/// "Księgi" is found by "ksiegi".
QString Folded(const QString& text)
{
    // Unicode does not split "ł" into a letter and a mark, so it is replaced by hand, after
    // toLower so that "Ł" is caught too. The rest loses its marks: "Żółw" becomes "zolw".
    QString folded = text.toLower().replace("ł", "l").normalized(QString::NormalizationForm_D);
    return folded.removeIf([](QChar character) { return character.isMark(); });
}

} // namespace

TaskBoard::TaskBoard(const Program& program)
{
    for (const SectionLook& look : kSections) {
        QWidget* card = nullptr;
        for (const auto& [id, activity] : program.All()) {
            if (!activity.start || activity.start->section != look.section || !Flow().CanStart(id))
                continue;
            if (look.section == Section::Daily) {
                tiles_.push_back(AddTask(activity, look.caption));
                continue;
            }
            // Made at the first task that passes, so a section without one leaves no bare heading.
            if (!card)
                card = cards_.emplace_back(NewCard(look, this));
            // The layout makes the card the button's parent in place of the board.
            card->layout()->addWidget(AddTask(activity, look.caption));
        }
    }
}

TaskButton* TaskBoard::AddTask(const Activity& activity, const QString& section)
{
    auto* button = new TaskButton(*activity.start);
    button->setParent(this);
    button->onArrow = [this, button](QPoint direction) { MoveFocus(*button, direction); };
    connect(button, &QAbstractButton::clicked, this, [this, id = activity.id] { Guarded([&] { onStart(id); }); });
    // The line under a tile's caption says what it opens: "REJESTRACJA" is found by "pacjent".
    tasks_.push_back({button, Folded(activity.start->caption + ' ' + activity.start->hint + ' ' + section)});
    return button;
}

void TaskBoard::Filter(const QString& text)
{
    // Each word may stand anywhere in the task's words, in any order. Blank text gives no words,
    // and all_of is then true for each task, so everything shows again.
    const QStringList wanted = Folded(text).split(' ', Qt::SkipEmptyParts);
    std::set<QWidget*> inUse;
    for (const Task& task : tasks_) {
        const bool fits =
            std::all_of(wanted.begin(), wanted.end(), [&](const QString& word) { return task.words.contains(word); });
        task.button->setVisible(fits);
        if (fits)
            inUse.insert(task.button->parentWidget());
    }
    for (QWidget* card : cards_)
        card->setVisible(inUse.contains(card));
    // Comes last, because hidden items take no room and a card's size hint counts only its visible
    // lines.
    Arrange();
}

TaskButton* TaskBoard::FirstTask() const
{
    // isVisibleTo leaves the board's own state out, so the answer holds even before the page is on
    // the screen.
    for (const Task& task : tasks_)
        if (task.button->isVisibleTo(this))
            return task.button;
    return nullptr;
}

void TaskBoard::resizeEvent(QResizeEvent*)
{
    Arrange();
}

/// Each tile, then each card, goes to the end of the shortest column.
void TaskBoard::Arrange()
{
    // One gap added to the width lets each column count as 280 + 16. A width of 1000 gives 1016 /
    // 296 = 3 columns with a pitch of 338, so items are 322 wide. Below 280 the quotient is 0, and
    // max keeps one column.
    const int columns = std::max(1, (width() + kGap) / (kNarrowestColumn + kGap));
    const int pitch = (width() + kGap) / columns;
    int top = 0;
    for (const std::vector<QWidget*>& group : {tiles_, cards_}) {
        // The cards all start below the lowest tile, since top carries over from the first group.
        std::vector<int> ends(columns, top);
        for (QWidget* item : group) {
            if (!item->isVisibleTo(this))
                continue;
            // Of equal ends the leftmost wins, so the first items fill a row from left to right.
            const auto end = std::min_element(ends.begin(), ends.end());
            item->setGeometry(int(end - ends.begin()) * pitch, *end, pitch - kGap, item->sizeHint().height());
            *end += item->height() + kGap;
        }
        top = *std::max_element(ends.begin(), ends.end());
    }
    setMinimumHeight(top);

    // Tab reads as the eye does: the tiles from the left, then the cards a column at a time, each from the top.
    const auto place = [&](const TaskButton* button) {
        const bool onTile = std::ranges::find(tiles_, button) != tiles_.end();
        const QWidget* item = onTile ? button : button->parentWidget();
        return std::tuple(!onTile, item->x() / pitch, item->y(), button->y());
    };
    std::vector<TaskButton*> order;
    for (const Task& task : tasks_)
        order.push_back(task.button);
    // Hidden buttons stay in the chain with their last position, as Tab passes over them. Equal
    // places keep the order of tasks_.
    std::ranges::stable_sort(order, {}, place);
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TaskBoard::MoveFocus(const TaskButton& from, QPoint direction)
{
    // Positions are compared on the board, since a line's own coordinates count from its card.
    const auto middle = [this](const QWidget& button) { return button.mapTo(this, button.rect().center()); };
    TaskButton* nearest = nullptr;
    int shortest = std::numeric_limits<int>::max();
    for (const Task& task : tasks_) {
        const QPoint way = middle(*task.button) - middle(from);
        const int ahead = QPoint::dotProduct(way, direction);
        // The direction is one step along an axis, so this is the distance across it. For Down and
        // a way of (-20, 60), ahead is 60, aside 20 and the cost 80.
        const int aside = way.manhattanLength() - std::abs(ahead);
        // Side by side columns lie at least 296 apart, so half a column tells them from small
        // shifts within one. Left and Right must leave the column, Up and Down must stay in it.
        const bool leavesColumn = std::abs(way.x()) > kNarrowestColumn / 2;
        if (task.button->isVisible() && ahead > 0 && leavesColumn == (direction.x() != 0) && ahead + aside < shortest) {
            shortest = ahead + aside;
            nearest = task.button;
        }
    }
    if (nearest)
        FocusControl(*nearest);
    else if (direction.y() < 0)
        onLeaveUpwards();
}
