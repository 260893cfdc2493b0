/*
 * Turns what a test says about a grid, in titles and texts, into reads of its dataset and mouse or
 * key events on its table view. Columns are counted in two ways: by place among VisibleColumns,
 * which the cell texts follow, and by section, which the view's model and geometry need; SectionOf
 * leads from the first to the second. Work on cells goes through Reveal, which focuses the view
 * and scrolls before a position is taken. Cell, ClickCell and Fill use the dataset's current row,
 * so a test selects a row first.
 */
#include "support/screens/grid_driver.h"

#include "platform/ui/grid/cell_painter.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/leaving.h"
#include "support/screens/form_driver.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace {

QString PlainTitle(const GridColumn& column)
{
    // A title "Data~wizyty" is named "Data wizyty" in tests; doubled spaces and those at the ends
    // go too.
    return QString(column.title).replace('~', ' ').simplified();
}

// One text for each entry of VisibleColumns, in that order, so an index from IndexOf fits the
// result.
QStringList CellsOf(const DataGrid& grid, int row)
{
    QStringList cells;
    for (const GridColumn& column : grid.VisibleColumns())
        cells.append(grid.CellText(grid.GetDataset()->RowAt(row), column));
    return cells;
}

} // namespace

int GridDriver::RowCount() const
{
    // The dataset is asked only when the grid has rows, so loops up to this count never touch it
    // on an empty grid.
    return grid_.HasRows() ? grid_.GetDataset()->RowCount() : 0;
}

QStringList GridDriver::Titles() const
{
    QStringList titles;
    for (const GridColumn& column : grid_.VisibleColumns())
        titles.append(PlainTitle(column));
    return titles;
}

int GridDriver::IndexOf(const QString& column) const
{
    // Titles go first and must match in full, case included; fields are tried only after that and
    // ignore case. Of two columns with the same title the first is taken.
    if (const qsizetype index = Titles().indexOf(column); index >= 0)
        return static_cast<int>(index);
    int index = 0;
    for (const GridColumn& shown : grid_.VisibleColumns()) {
        if (shown.field.compare(column, Qt::CaseInsensitive) == 0)
            return index;
        ++index;
    }
    throw Error(QString("The grid has no column \"%1\", only: %2").arg(column, Titles().join(", ")));
}

QStringList GridDriver::CutCells() const
{
    QStringList cut;
    const QTableView& view = grid_.View();
    const std::vector<GridColumn> columns = grid_.VisibleColumns();
    for (int row = 0; row < RowCount(); ++row) {
        const QStringList cells = CellsOf(grid_, row);
        for (int index = 0; index < std::ssize(columns); ++index) {
            const GridColumn& column = columns[size_t(index)];
            // The width of one plain line says nothing about these cells, so they are not
            // measured.
            if (column.wrapped || column.rich || column.tick)
                continue;
            // The padding counts on both sides: were it 4, a text 90 pixels wide would need 98,
            // and a column of 97 would cut it.
            const int needs = view.fontMetrics().horizontalAdvance(cells[index]) + 2 * CellPainter::kPadding;
            if (!cells[index].isEmpty() && needs > view.columnWidth(SectionOf(index)))
                cut.append(cells[index]);
        }
    }
    return cut;
}

bool GridDriver::ShowsEveryRow() const
{
    const QTableView& view = grid_.View();
    if (RowCount() == 0)
        return true;
    const QRect last = view.visualRect(view.model()->index(RowCount() - 1, 0));
    // The first row must start at the top edge, or the view is scrolled. QRect::bottom() is the
    // last pixel inside, so a row that ends on pixel 199 still fits a viewport 200 high.
    return view.rowViewportPosition(0) == 0 && last.isValid() && last.bottom() < view.viewport()->height();
}

QStringList GridDriver::Column(const QString& column) const
{
    QStringList cells;
    // IndexOf would throw for an unknown column, but an empty grid gives an empty list whatever
    // the name.
    const int index = RowCount() > 0 ? IndexOf(column) : 0;
    for (int row = 0; row < RowCount(); ++row)
        cells.append(CellsOf(grid_, row)[index]);
    return cells;
}

QStringList GridDriver::Rows() const
{
    QStringList rows;
    for (int row = 0; row < RowCount(); ++row)
        rows.append(CellsOf(grid_, row).join(" | "));
    return rows;
}

QString GridDriver::Cell(const QString& column) const
{
    if (RowCount() == 0)
        throw Error("The grid is empty.");
    return CellsOf(grid_, grid_.GetDataset()->CurrentIndex())[IndexOf(column)];
}

int GridDriver::SectionOf(int visibleColumn) const
{
    const QHeaderView& header = *grid_.View().horizontalHeader();
    // Goes through the sections as they stand on screen. The hidden test comes first, so that
    // hidden ones are not counted down: with sections placed 2, 0, 1 and 0 hidden, visible column
    // 1 is section 1. Gives -1 when too few are shown.
    for (int place = 0; place < header.count(); ++place)
        if (const int section = header.logicalIndex(place); !header.isSectionHidden(section) && visibleColumn-- == 0)
            return section;
    return -1;
}

/// A click there neither ticks a box nor opens an editor.
int GridDriver::FirstPlainColumn() const
{
    const std::vector<GridColumn> columns = grid_.VisibleColumns();
    const auto plain = std::find_if(columns.begin(), columns.end(), [](const GridColumn& c) { return !c.editable; });
    return plain == columns.end() ? 0 : static_cast<int>(plain - columns.begin());
}

QPoint GridDriver::Reveal(int row, int visibleColumn) const
{
    if (row < 0 || row >= RowCount())
        throw Error(QString("The grid has no row %1.").arg(row));
    QTableView& view = grid_.View();
    const QModelIndex cell = view.model()->index(row, SectionOf(visibleColumn));
    FocusControl(view);
    view.scrollTo(cell);
    // Taken after the scrolling, which moves the cell; the point is in the viewport's coordinates,
    // so clicks must go to the viewport and not to the view.
    return view.visualRect(cell).center();
}

GridDriver& GridDriver::Select(const QString& text, Qt::KeyboardModifiers modifiers)
{
    // Every row is tried for a whole cell before any is tried for a part, so "Anna" finds its own
    // row even when "Annabela" stands above it. Both passes heed case.
    for (int row = 0; row < RowCount(); ++row)
        if (CellsOf(grid_, row).contains(text))
            return SelectRow(row, modifiers);
    for (int row = 0; row < RowCount(); ++row)
        if (!CellsOf(grid_, row).filter(text).isEmpty())
            return SelectRow(row, modifiers);
    throw Error(QString("No row of the grid holds \"%1\":\n%2").arg(text, Rows().mid(0, 20).join('\n')));
}

GridDriver& GridDriver::SelectRow(int index, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(grid_.View().viewport(), Qt::LeftButton, modifiers, Reveal(index, FirstPlainColumn()));
    Settle();
    return *this;
}

GridDriver& GridDriver::DoubleClick()
{
    // On an empty grid this asks for row 0, so that Reveal throws its own error and no current row
    // is looked up.
    const QPoint at = Reveal(RowCount() > 0 ? grid_.GetDataset()->CurrentIndex() : 0, FirstPlainColumn());
    QTest::mouseClick(grid_.View().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid_.View().viewport(), Qt::LeftButton, {}, at);
    Settle();
    return *this;
}

GridDriver& GridDriver::ClickCell(const QString& column)
{
    const QPoint at = Reveal(grid_.GetDataset()->CurrentIndex(), IndexOf(column));
    QTest::mouseClick(grid_.View().viewport(), Qt::LeftButton, {}, at);
    Settle();
    return *this;
}

GridDriver& GridDriver::Fill(const QString& column, const QString& text)
{
    QTableView& view = grid_.View();
    // Called for its row check, focus and scrolling; the point itself is not needed.
    Reveal(grid_.GetDataset()->CurrentIndex(), IndexOf(column));
    const QModelIndex cell = view.model()->index(grid_.GetDataset()->CurrentIndex(), SectionOf(IndexOf(column)));
    view.setCurrentIndex(cell);
    FormDriver window(*grid_.window());
    window.Press("F2");
    // An open editor takes the focus. If the view still has it, F2 opened nothing, and the text
    // must not be typed into the grid.
    if (grid_.window()->focusWidget() == &view)
        throw Error(QString("The cell \"%1\" cannot be edited.").arg(column));
    window.Fill({}, text).Press("Enter");
    return *this;
}

GridDriver& GridDriver::ClickTitle(const QString& column)
{
    const QHeaderView& header = *grid_.View().horizontalHeader();
    const int section = SectionOf(IndexOf(column));
    // The middle of the title, away from the edges where a drag resizes columns: a section at 120
    // that is 80 wide is clicked at 160.
    const QPoint at(header.sectionViewportPosition(section) + header.sectionSize(section) / 2, header.height() - 6);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
    Settle();
    return *this;
}
