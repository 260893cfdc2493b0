/*
 * Draws a button with an arrow and opens a list that can be filtered, built anew from `items` each
 * time the menu is about to show. Row N of the list stands for items[N]; filtering hides rows and
 * doesn't remove them, which keeps that true for Choose and ClickItem. A click on a row or Enter
 * goes through Choose to ClickItem, which ticks the item or selects it and then tells the handler.
 * Click decides what pressing the button itself does.
 */
#include "forms/controls/touch_button.h"

#include "platform/ui/markup.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

constexpr int kItemHeight = 32;
constexpr int kArrowWidth = 18;
constexpr int kLeastWidth = 180;
constexpr int kDescribedWidth = 380;
constexpr int kMostHeight = 480;

/// A menu only so that the button draws its arrow and opens it; what it shows is its layout.
class ListMenu : public QMenu {
public:
    using QMenu::QMenu;

    // A menu normally measures its actions, and this one has none. FitMenu fixes the size, which
    // sets the minimum returned here.
    QSize sizeHint() const override { return minimumSize(); }

    QListWidget* list = nullptr;

private:
    /// The keys that the filter has no use for work the list.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            hide();
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            Q_EMIT list->itemClicked(list->currentItem());
        else if (!list->hasFocus() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
            static_cast<QObject*>(list)->event(event);
    }
};

QLabel* DescribedItem(const TtvTouchComboButtonItem& item)
{
    auto* label = new QLabel(MarkupToHtml(Markup("<B>%1</B><BR>", item.name) + item.description));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setMargin(theme::kSpacing);
    // Lets clicks through to the row beneath, without which itemClicked would not fire for
    // described items.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

TtvTouchComboGlowButton::TtvTouchComboGlowButton(const QString& caption)
    : caption_(caption), menu_(new ListMenu(this)), filter_(new QLineEdit), list_(new QListWidget)
{
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(theme::kControlHeight);
    setFocusPolicy(Qt::StrongFocus);
    setMenu(menu_);
    SetDropDownSplit(false);

    // Must be set before the menu is used, since its key handler relies on the list.
    static_cast<ListMenu*>(menu_)->list = list_;
    filter_->setPlaceholderText("Szukaj");
    QPalette colours = list_->palette();
    colours.setColor(QPalette::Highlight, theme::kAccentSoft);
    colours.setColor(QPalette::HighlightedText, theme::kText);
    list_->setPalette(colours);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* layout = new QVBoxLayout(menu_);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(filter_);
    layout->addWidget(list_);

    connect(this, &QToolButton::clicked, this, [this] { Guarded([this] { Click(); }); });
    connect(menu_, &QMenu::aboutToShow, this, [this] { BuildMenu(); });
    connect(filter_, &QLineEdit::textEdited, this, [this](const QString& text) { FilterItems(text); });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Choose(list_->row(item)); });
}

void TtvTouchComboGlowButton::SetDropDownSplit(bool split)
{
    // A plain button opens the list from Click, which knows what to do when there are no items.
    setPopupMode(split ? MenuButtonPopup : DelayedPopup);
}

void TtvTouchComboGlowButton::SelectById(int id)
{
    const auto found = std::find_if(items.begin(), items.end(), [id](const Item& item) { return item.id == id; });
    // An id that isn't among the items clears the selection to 0 and brings back the original
    // caption.
    selectedId_ = found == items.end() ? 0 : id;
    // A single & in a button's text marks a shortcut key, so it is doubled to be shown as written.
    setText(found == items.end() ? caption_ : QString(found->name).replace('&', "&&"));
}

void TtvTouchComboGlowButton::SetDefault(int id)
{
    // Clears the mark on the other items as well; an unknown id leaves no default.
    for (Item& item : items)
        item.isDefault = item.id == id;
}

void TtvTouchComboGlowButton::ShowMenu()
{
    if (!items.empty())
        menu_->popup(mapToGlobal(rect().bottomLeft()));
}

void TtvTouchComboGlowButton::HideMenu()
{
    menu_->hide();
}

int TtvTouchComboGlowButton::FilterItems(const QString& text)
{
    int shown = 0;
    // Cleared first, so that with no match Enter has nothing to choose.
    list_->setCurrentRow(-1);
    // The rows date from the last opening, and `items` may have changed since; the smaller count
    // keeps both indexes valid.
    for (int row = 0; row < std::min(list_->count(), int(items.size())); ++row) {
        const Item& item = items[size_t(row)];
        const bool matches = item.visible && item.name.contains(text, Qt::CaseInsensitive);
        list_->setRowHidden(row, !matches);
        // The first match becomes current, so typing and then pressing Enter picks it.
        if (matches && shown++ == 0)
            list_->setCurrentRow(row);
    }
    return shown;
}

void TtvTouchComboGlowButton::ClickItem(int index)
{
    // at() throws for an index outside the items.
    Item& item = items.at(size_t(index));
    // With check marks the menu stays open, so that several items can be ticked in turn.
    if (checkItems) {
        item.checked = !item.checked;
        // The row is missing when the list hasn't been built yet; BuildMenu will then take the
        // mark from the item.
        if (QListWidgetItem* row = list_->item(index))
            row->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
    } else {
        HideMenu();
        // With a fixed caption the selected id stays as it was too, since SelectById sets both.
        if (!fixedCaption)
            SelectById(item.id);
    }
    // A copy, since the handler may fill the list anew.
    onItemButtonClick(Item(item));
}

QSize TtvTouchComboGlowButton::sizeHint() const
{
    return QToolButton::sizeHint() + QSize(kArrowWidth, 0);
}

/// One outline round both parts, and the arrow beside the caption rather than in the corner.
void TtvTouchComboGlowButton::paintEvent(QPaintEvent*)
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const int edge = width() - kArrowWidth;
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
    // The caption is confined to the part left of the arrow, which has the 18 pixels that sizeHint
    // adds.
    option.rect = QRect(theme::kSpacing, 0, edge - theme::kSpacing, height());
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
    option.rect = QRect(edge, 0, kArrowWidth - 2, height());
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, option);
    if (popupMode() == MenuButtonPopup)
        painter.fillRect(edge - 1, 4, 1, height() - 8, theme::kBorder);
}

void TtvTouchComboGlowButton::Click()
{
    const auto first = std::find_if(items.begin(), items.end(), [](const Item& item) { return item.isDefault; });
    // An unsplit button with items opens the list. A split one clicks its default item, unless
    // items carry check marks, and in the remaining cases onClick fires.
    if (popupMode() != MenuButtonPopup && !items.empty())
        ShowMenu();
    else if (first != items.end() && !checkItems)
        ClickItem(int(first - items.begin()));
    else
        onClick();
}

void TtvTouchComboGlowButton::BuildMenu()
{
    list_->clear();
    for (const Item& item : items) {
        auto* row = new QListWidgetItem(list_);
        // Leaving out ItemIsUserCheckable stops the list from toggling the box itself; ClickItem
        // does that, and a click would otherwise count twice.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        row->setSizeHint({0, kItemHeight});
        if (checkItems)
            row->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
        if (item.description.isEmpty()) {
            QFont font = list_->font();
            font.setBold(item.isDefault);
            row->setFont(font);
            row->setText(item.name);
        } else {
            QLabel* label = DescribedItem(item);
            list_->setItemWidget(row, label);
            // Wrapped text is measured at 348 pixels, narrower than the 380 that FitMenu grants,
            // to leave room for what surrounds it.
            row->setSizeHint({0, label->heightForWidth(kDescribedWidth - kItemHeight)});
        }
    }
    filter_->clear();
    filter_->setVisible(showFilter);
    // Clearing the edit from code doesn't emit textEdited, so the filter is reset here. This also
    // hides the invisible items and makes the first visible one current.
    FilterItems({});
    FitMenu();
    (showFilter ? static_cast<QWidget*>(filter_) : list_)->setFocus();
}

void TtvTouchComboGlowButton::FitMenu()
{
    QSize size(std::max(width(), kLeastWidth), showFilter ? filter_->sizeHint().height() + 11 : 8);
    for (int row = 0; row < list_->count(); ++row) {
        // Relies on the rows matching `items`, which holds right after BuildMenu has filled the
        // list.
        const Item& item = items[size_t(row)];
        const int needed =
            item.description.isEmpty() ? fontMetrics().horizontalAdvance(item.name) + 2 * kItemHeight : kDescribedWidth;
        // Counts visible items whether or not the filter hides them, so the menu keeps its size
        // during typing.
        if (item.visible)
            size = {std::max(size.width(), needed), size.height() + list_->item(row)->sizeHint().height()};
    }
    // Without a filter, five plain rows need 8 + 5 * 32 = 168 pixels. Fifteen would need 488, so
    // the height stops at 480 and the list scrolls.
    menu_->setFixedSize(size.boundedTo({screen()->size().width(), kMostHeight}));
}

void TtvTouchComboGlowButton::Choose(int row)
{
    if (row >= 0)
        Guarded([&] { ClickItem(row); });
}
