#include "platform/ui/grid/grid_view.h"

#include "platform/ui/grid/cell_editor.h"
#include "platform/ui/grid/cell_painter.h"
#include "platform/ui/grid/grid_edges.h"
#include "platform/ui/grid/grid_model.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>

#include <numeric>

namespace {

/// Room that is left over goes to the columns of at least this many characters, which hold names and descriptions.
constexpr int kWideColumn = 20;
constexpr int kTallestRow = 327;
/// A column grows to show its text whole up to this many characters; a longer text is cut and shown in the hint.
constexpr int kWidestContent = 40;
/// Rows measured for the width of the columns: about what a screen shows, not a list's first packet, for the
/// texts of each row measured are made as for its painting.
constexpr int kMeasuredRows = 20;

/// Changes the `flexible` widths in proportion, so that all of them add up to `total`; none falls below its least.
void ShareOut(std::vector<int>& widths, std::vector<int> flexible, const std::vector<int>& least, int total)
{
    const auto isFlexible = [&](int column) { return std::count(flexible.begin(), flexible.end(), column) > 0; };
    qint64 room = total;
    qint64 weight = 0;
    for (int column = 0; column < std::ssize(widths); ++column) {
        if (isFlexible(column))
            weight += widths[column];
        else
            room -= widths[column];
    }
    for (const int column : flexible) {
        if (room * widths[column] / weight < least[column]) {
            widths[column] = least[column];
            std::erase(flexible, column);
            return ShareOut(widths, flexible, least, total);
        }
    }
    for (const int column : flexible) {
        const int share = static_cast<int>(room * widths[column] / weight);
        room -= share;
        weight -= std::exchange(widths[column], share);
    }
}

} // namespace

GridView::GridView(DataGrid& grid, GridModel& model)
    : grid_(grid),
      model_(model),
      titles_(new GridTitles(*this)),
      painter_(new CellPainter(*this)),
      corner_(new QToolButton(this))
{
    setHorizontalHeader(titles_);
    setVerticalHeader(new RowMarker(*this));
    setItemDelegate(painter_);
    setModel(&model);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setMouseTracking(true);

    corner_->setAutoRaise(true);
    corner_->setFocusPolicy(Qt::NoFocus);
    corner_->hide();

    // A title that is pressed would otherwise take the cursor to the top of its column.
    disconnect(titles_, SIGNAL(sectionPressed(int)), this, nullptr);
    connect(titles_, &QHeaderView::sectionClicked, this, [this](int column) { TitleClicked(column); });
    connect(titles_, &QHeaderView::sectionDoubleClicked, this, [this](int column) { TitleClicked(column); });
    // Qt repaints the columns that were resized at a timer's tick, after a first paint of the window that already
    // shows them: the widths that the grid fits are repainted with whatever else changed with them.
    disconnect(titles_, SIGNAL(sectionResized(int, int, int)), this, nullptr);
    connect(titles_, &QHeaderView::sectionResized, this, [this](int column, int oldWidth, int newWidth) {
        if (settingWidths_)
            return;
        columnResized(column, oldWidth, newWidth);
        UserResized();
    });
    connect(titles_, &QHeaderView::sectionMoved, this, [this](int, int from, int to) { UserMoved(from, to); });
}

int GridView::WidthInPixels(int characters) const
{
    return qRound(characters * QFontMetricsF(font()).horizontalAdvance('0')) + 2 * CellPainter::kPadding;
}

int GridView::WidthInCharacters(int pixels) const
{
    return std::max(1, qRound((pixels - 2 * CellPainter::kPadding) / QFontMetricsF(font()).horizontalAdvance('0')));
}

void GridView::RemeasureColumns()
{
    measured_.reset();
    FitColumns();
}

void GridView::FitColumns()
{
    if (fittingColumns_)
        return;
    bool resized = false;
    {
        const QScopedValueRollback fitting(fittingColumns_, true);
        const std::vector<int> widths = FittedWidths();
        const QScopedValueRollback setting(settingWidths_, true);
        for (int index = 0; index < std::ssize(widths); ++index) {
            resized |= columnWidth(index) != widths[index];
            setColumnWidth(index, widths[index]);
        }
        FitRows();
    }
    // The scroll bars follow the new widths, which may fit the columns again to the room that is left.
    if (resized) {
        updateGeometries();
        viewport()->update();
    }
}

std::vector<int> GridView::FittedWidths() const
{
    const bool proportional = grid_.Options().proportional;
    const auto& columns = model_.Columns();
    const bool byContent = !proportional && !grid_.arranged_;
    const std::vector<int> content = byContent ? ContentWidths() : std::vector<int>(columns.size());
    std::vector<int> widths, least, flexible;
    for (int index = 0; index < std::ssize(columns); ++index) {
        const GridColumn& column = columns[index];
        const int own = WidthInPixels(column.width);
        const int title = grid_.Options().titles && !grid_.arranged_ ? titles_->WidthOfTitle(index) : 0;
        const int shown = column.fixed ? 0 : std::min(content[index], WidthInPixels(kWidestContent));
        widths.push_back(std::max({own, title, shown}));
        // Dates, numbers and codes are of no use cut short.
        least.push_back(proportional ? std::max(title, std::min(own, WidthInPixels(kWideColumn / 2))) : widths.back());
        const bool wide = column.width >= kWideColumn || columns.size() == 1;
        if (!column.fixed && (proportional || (wide && !grid_.arranged_)))
            flexible.push_back(index);
    }
    ShareOut(widths, flexible, least, viewport()->width());
    return widths;
}

std::vector<int> GridView::ContentWidths() const
{
    if (measured_ && std::ssize(*measured_) == model_.columnCount() && measuredFont_ == font())
        return *measured_;
    const std::vector<int> widths = painter_->ContentWidths(font(), std::min(model_.rowCount(), kMeasuredRows));
    measured_ = widths;
    measuredFont_ = font();
    return widths;
}

/// Only the rows in sight are measured.
void GridView::FitRows()
{
    const auto& columns = model_.Columns();
    if (fittingRows_ || std::none_of(columns.begin(), columns.end(), [](const auto& column) { return column.wrapped; }))
        return;
    const QScopedValueRollback fitting(fittingRows_, true);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = std::max(rowAt(0), 0); row < model_.rowCount() && rowViewportPosition(row) < height(); ++row) {
        int tallest = 0;
        for (int column = 0; column < model_.columnCount(); ++column)
            tallest = std::max(tallest, painter_->sizeHint(option, model_.index(row, column)).height());
        setRowHeight(row, std::min(tallest, kTallestRow));
    }
    grid_.FollowRows();
}

void GridView::WhileUpdating(const std::function<void()>& change)
{
    const QScopedValueRollback updating(updating_, true);
    const QScopedValueRollback fitting(fittingColumns_, true);
    change();
}

void GridView::FollowCursor(int column)
{
    const QScopedValueRollback updating(updating_, true);
    const Dataset* dataset = model_.OpenDataset();
    const QModelIndex before = currentIndex();
    const QModelIndex index =
        model_.index(dataset ? dataset->CurrentIndex() : -1, column >= 0 ? column : std::max(before.column(), 0));
    const Bookmark row = dataset ? dataset->GetBookmark() : Bookmark();
    const bool anotherRow = std::exchange(shown_, row) != row;
    if (anotherRow || index != before)
        CloseEditor();
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);

    // A packet that arrives while the user scrolls must not take the view back to the cursor.
    if (index.isValid() && isVisible() && (anotherRow || index != before || column >= 0)) {
        const int sideways = horizontalScrollBar()->value();
        executeDelayedItemsLayout();
        updateGeometries();
        scrollTo(index);
        scrollTo(index); // again, now that the rows in sight have their heights
        if (column < 0 || !SelectsCells())
            horizontalScrollBar()->setValue(sideways);
    }
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void GridView::UserResized()
{
    if (fittingColumns_)
        return;
    std::vector<std::pair<QString, int>> widths;
    for (int column = 0; column < model_.columnCount(); ++column) {
        model_.SetColumnWidth(column, WidthInCharacters(columnWidth(column)));
        widths.emplace_back(model_.Columns()[column].field, model_.Columns()[column].width);
    }
    grid_.AdoptFieldColumns();
    for (const auto& [field, width] : widths)
        grid_.FindColumn(field)->width = width;
    grid_.arranged_ = true;
    titles_->viewport()->update();
    FitRows();
    if (grid_.onColumnsResized)
        Guarded([this] { grid_.onColumnsResized(); });
}

/// The columns themselves change places, so that a column's index is always its place on the screen.
void GridView::UserMoved(int from, int to)
{
    if (updating_)
        return;
    WhileUpdating([&] { titles_->moveSection(to, from); });
    std::vector<std::pair<QString, int>> widths;
    for (const GridColumn& column : model_.Columns())
        widths.emplace_back(column.field, column.width);
    const auto moved = widths[from];
    widths.erase(widths.begin() + from);
    widths.insert(widths.begin() + to, moved);
    Guarded([&] { grid_.Arrange(widths); });
}

void GridView::TitleClicked(int column)
{
    Guarded([&] {
        CommitEditor();
        grid_.onTitleClick(QString(model_.Columns().at(column).field));
    });
    titles_->viewport()->update();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    corner_->setGeometry(0, 0, RowMarker::kWidth, std::max(titles_->height() - 1, 0));
    corner_->raise();
    horizontalScrollBar()->setSingleStep(WidthInPixels(kWideColumn / 4));
    if (editor_)
        editor_->setGeometry(visualRect(currentIndex()));
    // The scroll bar across comes and goes with the widths, and takes the room of a row.
    grid_.FollowRows();
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (grid_.arranged_ && !grid_.Options().proportional)
        FitRows();
    else if (titles_->cursor().shape() != Qt::SplitHCursor)
        FitColumns();
}

void GridView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    FitColumns();
    shown_ = {};
    FollowCursor();
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0)
        FitRows();
    if (editor_)
        editor_->setGeometry(visualRect(currentIndex()));
}

void GridView::paintEvent(QPaintEvent* event)
{
    if (model_.rowCount() > 0)
        return QTableView::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(theme::kDisabledText);
    painter.drawText(viewport()->rect().adjusted(theme::kMargin, 0, -theme::kMargin, 0),
                     Qt::AlignCenter | Qt::TextWordWrap, grid_.Options().emptyText);
}
