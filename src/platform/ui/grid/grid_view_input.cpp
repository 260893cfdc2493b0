// What the keys and the mouse do in a data grid: moving the cursor, selecting rows and editing cells.
#include "platform/ui/grid/cell_editor.h"
#include "platform/ui/grid/cell_painter.h"
#include "platform/ui/grid/grid_model.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/values/error.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

bool IsEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

/// Polish letters come with the right Alt, which some systems report as Ctrl and Alt together.
bool IsTyping(const QKeyEvent& event)
{
    // Ctrl or Alt alone makes a command; both together or neither make typing. Ctrl+A gives true
    // != false, a command, while the right Alt reported as both gives true != true, a letter.
    const bool command = event.modifiers().testFlag(Qt::ControlModifier) != event.modifiers().testFlag(Qt::AltModifier);
    return !command && !event.text().isEmpty() && event.text()[0].isPrint();
}

} // namespace

// --- The cursor

void GridView::GoTo(int row, int column)
{
    // Comes first, so that refused input raises before the cursor has left the row.
    CommitEditor();
    Dataset* dataset = model_.OpenDataset();
    if (!dataset || dataset->IsEmpty())
        return;
    // At most one packet is fetched. With 50 rows loaded and row 70 asked for, a packet of 10
    // makes 60 rows, and the clamp below settles on row 59.
    if (row >= dataset->RowCount() && !dataset->AllFetched())
        dataset->FetchMore();
    row = std::clamp(row, 0, dataset->RowCount() - 1);
    if (row != dataset->CurrentIndex())
        dataset->MoveTo(row);
    // A negative column would tell FollowCursor to keep the current one, so it becomes the first
    // column here.
    FollowCursor(std::max(column, 0));
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // FollowCursor sets the current index itself, which leads back here; without this test the two
    // would call each other.
    if (updating_ || !current.isValid())
        return;
    const int row = current.row();
    const int column = current.column();
    // Qt's current index already stands on the new cell, so after a failed move it is put back to
    // the dataset's row.
    if (!Guarded([&] { GoTo(row, column); }))
        FollowCursor();
}

void GridView::MoveSideways(int step)
{
    const int column = currentIndex().column() + step;
    if (SelectsCells() && currentIndex().isValid())
        return GoTo(currentIndex().row(), std::clamp(column, 0, model_.columnCount() - 1));

    // With no cell cursor the view scrolls by whole columns. If the leftmost column starts at -30,
    // a step left first scrolls by -30 to show it whole; a step right brings the next column's
    // start to the left edge.
    const int first = std::max(columnAt(0), 0);
    const int target = step < 0 && columnViewportPosition(first) < 0 ? first : first + step;
    if (target >= 0 && target < model_.columnCount())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + columnViewportPosition(target));
}

bool GridView::MoveByKey(const QKeyEvent& event)
{
    if (!grid_.HasRows())
        return false;
    Dataset& dataset = *grid_.GetDataset();
    const int from = dataset.CurrentIndex();
    int to = 0;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: to = from + (event.key() == Qt::Key_Up ? -1 : 1); break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: to = from + (event.key() == Qt::Key_PageUp ? -1 : 1) * grid_.VisibleRowCount(); break;
    case Qt::Key_Home: break;
    case Qt::Key_End:
        // The last row is known only once all rows are fetched.
        dataset.FetchAll();
        to = dataset.RowCount() - 1;
        break;
    default: return false;
    }

    // Taken before the move, so that a Shift range starts at the row being left. From row 3,
    // Shift+Down twice keeps the anchor at 3 and selects 3 to 4, then 3 to 5. An anchor whose row
    // is gone from the dataset is replaced as well.
    if (dataset.IndexOf(anchor_) < 0)
        anchor_ = dataset.GetBookmark();
    // `to` may lie before the first row or past the last; GoTo fetches and clamps.
    GoTo(to, currentIndex().column());
    if (grid_.IsMultiSelect() && event.modifiers().testFlag(Qt::ShiftModifier))
        SelectRange(dataset.IndexOf(anchor_), dataset.CurrentIndex());
    else
        anchor_ = {};
    return true;
}

// --- Selecting

void GridView::SelectRange(int from, int to)
{
    const int step = from <= to ? 1 : -1;
    const Dataset& dataset = *grid_.GetDataset();
    // Only in this mode does a range replace the selection; in the others it adds to it.
    if (grid_.Options().selection == GridSelection::Multiple) {
        // Runs over a copy, as Select changes the selection meanwhile. A selected row that the
        // dataset no longer holds has a negative index and is dropped too.
        for (const Bookmark row : std::vector(grid_.SelectedRows())) {
            if (const int index = dataset.IndexOf(row); index < std::min(from, to) || index > std::max(from, to))
                grid_.Select(row, false);
        }
    }
    // Both ends are included in either direction: from 5 to 3 the step is -1, and the loop takes
    // 5, 4 and 3 and stops at 2.
    for (int index = from; index != to + step; index += step) {
        if (const auto row = model_.Row(index))
            grid_.Select(row->GetBookmark());
    }
}

void GridView::ToggleSelection(int row)
{
    // The row becomes the anchor even when it is being deselected. It must exist, since the result
    // of Row is not tested.
    anchor_ = model_.Row(row)->GetBookmark();
    grid_.Select(anchor_, !grid_.IsSelected(anchor_));
}

/// `row` was current before the click.
void GridView::SelectByClick(int row, Qt::KeyboardModifiers modifiers)
{
    const Dataset& dataset = *grid_.GetDataset();
    const int anchor = dataset.IndexOf(anchor_);
    const int clicked = dataset.CurrentIndex();
    if (modifiers.testFlag(Qt::ShiftModifier))
        return SelectRange(anchor >= 0 ? anchor : row, clicked);
    if (grid_.Options().selection == GridSelection::ClickToggles)
        return ToggleSelection(clicked);
    // A plain click selects nothing and only remembers the row as the anchor. After a click on row
    // 2, a Ctrl click on row 5 finds the selection empty and the anchor on the row that was
    // current, so it selects 2 and then toggles 5.
    if (!modifiers.testFlag(Qt::ControlModifier)) {
        grid_.ClearSelection();
        anchor_ = dataset.GetBookmark();
        return;
    }
    // The row of a plain click looks selected, so a Ctrl click adds to it.
    if (grid_.SelectedRows().empty() && anchor == row && anchor != clicked)
        grid_.Select(anchor_);
    ToggleSelection(clicked);
}

// --- Editing

bool GridView::SelectsCells() const
{
    const auto& columns = model_.Columns();
    return !grid_.ReadOnly() && std::any_of(columns.begin(), columns.end(),
                                            [](const auto& column) { return column.editable && !column.tick; });
}

bool GridView::CanEdit(const DataRow& row, const GridColumn& column) const
{
    if (!column.editable || grid_.ReadOnly() || !isEnabled())
        return false;
    const Field* field = model_.FieldOf(column);
    const RowTest& rowEditable = grid_.Options().rowEditable;
    // The tests supplied by the grid and the column come last, so they run only for a field that
    // can be modified at all.
    return field && field->CanModify() && (grid_.Source()->autoEdit || field->Owner().Editing()) &&
           (!rowEditable || rowEditable(row)) && (!column.editableIn || column.editableIn(row));
}

bool GridView::EditCurrentCell(const QString& typed)
{
    const auto row = model_.Row(currentIndex().row());
    if (!row)
        return false;
    const GridColumn& column = model_.Columns()[currentIndex().column()];
    if (column.tick || !CanEdit(*row, column))
        return false;
    // Drops unwritten input, so a caller that wants to keep it has to commit first.
    CloseEditor();
    editor_ = new CellEditor(column, *grid_.Source(), viewport());
    // Queued, so that FocusMoved looks at the focus after the change has settled. The editor is
    // the context object, which ends the connection when it is destroyed.
    connect(
        qApp, &QApplication::focusChanged, editor_, [this] { FocusMoved(); }, Qt::QueuedConnection);
    editor_->setGeometry(visualRect(currentIndex()));
    editor_->Begin(typed);
    return true;
}

void GridView::ToggleTick(const GridColumn& column)
{
    const auto row = model_.Row(currentIndex().row());
    if (!row || !CanEdit(*row, column))
        return;
    Field& field = *model_.FieldOf(column);
    // Worked out from the row as it stood before Edit is called.
    const Variant value = model_.IsTicked(*row, column) ? column.tick->unchecked : column.tick->checked;
    if (!grid_.link_.Edit())
        return;
    field = value;
    grid_.onUserInput();
    if (grid_.Options().postAtOnce)
        field.Owner().PostIfEditing();
}

/// Raises, and leaves the editor open, when its input is refused.
void GridView::CommitEditor()
{
    if (!editor_)
        return;
    editor_->Flush();
    grid_.onUserInput();
    if (Dataset* dataset = model_.OpenDataset(); dataset && grid_.Options().postAtOnce)
        dataset->CheckBrowseMode();
    CloseEditor();
}

void GridView::CloseEditor()
{
    // The member is emptied before Dismiss, so that whatever Dismiss sets off finds no open editor
    // to commit or close again.
    CellEditor* editor = std::exchange(editor_, nullptr);
    if (editor)
        editor->Dismiss(*this);
}

void GridView::EditNeighbour(int step)
{
    CommitEditor();
    // Read after the commit, which may have moved the cursor. The search stays in this row; if no
    // cell in that direction can be edited, the editor just remains closed.
    const int row = currentIndex().row();
    for (int column = currentIndex().column() + step; column >= 0 && column < model_.columnCount(); column += step) {
        if (model_.Row(row) && CanEdit(*model_.Row(row), model_.Columns()[column])) {
            GoTo(row, column);
            EditCurrentCell();
            return;
        }
    }
}

/// The keys that the cell's editor had no use for.
bool GridView::HandleEditorKey(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape)
        CloseEditor();
    else if (IsEnter(event))
        CommitEditor();
    else
        return MoveByKey(event);
    return true;
}

bool GridView::focusNextPrevChild(bool next)
{
    if (!editor_)
        return QTableView::focusNextPrevChild(next);
    // Tab counts as used even if there is no neighbour or the commit fails, so the focus does not
    // leave the grid while a cell is being edited.
    Guarded([&] { EditNeighbour(next ? 1 : -1); });
    return true;
}

/// A pop-up or a chooser that the editor has opened is another window, and leaves the editor open.
void GridView::FocusMoved()
{
    const QWidget* focused = QApplication::focusWidget();
    // No focused widget means that the focus went to another application, which also leaves the
    // editor open.
    if (editor_ && focused && focused->window() == window() && !editor_->isAncestorOf(focused))
        Guarded([this] { CommitEditor(); });
}

// --- Events

bool GridView::HandleKey(QKeyEvent& event)
{
    // The grid's own handler sees the key first and can take it away from everything below.
    if (grid_.onKey(event) || MoveByKey(event))
        return true;
    if (event.key() == Qt::Key_Left || event.key() == Qt::Key_Right) {
        MoveSideways(event.key() == Qt::Key_Left ? -1 : 1);
        return true;
    }
    if (!grid_.HasRows() || !currentIndex().isValid())
        return false;

    // Enter prefers editing and activates the row only when the cell cannot be edited; F2 does
    // nothing else.
    if (IsEnter(event) || event.key() == Qt::Key_F2) {
        if (EditCurrentCell())
            return true;
        if (!IsEnter(event) || !grid_.onActivate)
            return false;
        grid_.onActivate();
        return true;
    }
    // Has to come before the typing test, since a space is printable and would open the editor.
    if (event.key() == Qt::Key_Space)
        return PressSpace();
    if (event.matches(QKeySequence::SelectAll) && grid_.IsMultiSelect()) {
        // Rows not yet loaded belong to the selection as well, so they are fetched before the
        // range is taken.
        grid_.GetDataset()->FetchAll();
        SelectRange(0, model_.rowCount() - 1);
        return true;
    }
    return IsTyping(event) && EditCurrentCell(event.text());
}

/// Toggles the check box under the cursor, else the row's first one, else the row's selection.
bool GridView::PressSpace()
{
    const auto& columns = model_.Columns();
    const auto toggles = [](const GridColumn& column) { return column.tick && column.editable; };
    // Relies on HandleKey having checked that the current index is valid.
    auto column = columns.begin() + currentIndex().column();
    if (!toggles(*column))
        column = std::find_if(columns.begin(), columns.end(), toggles);
    if (column != columns.end())
        ToggleTick(*column);
    else if (grid_.IsMultiSelect())
        ToggleSelection(currentIndex().row());
    return column != columns.end() || grid_.IsMultiSelect();
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    // Stays true if the handler raises, so a key that failed is not passed on to the parent
    // widget.
    bool handled = true;
    Guarded([&] { handled = editor_ ? HandleEditorKey(*event) : HandleKey(*event); });
    event->setAccepted(handled);
}

void GridView::Click(const QMouseEvent& event)
{
    const QModelIndex index = indexAt(event.pos());
    // Kept from before the move, because SelectByClick needs the row that was current until now.
    const QModelIndex before = currentIndex();
    // A click beside the last column still picks its row, and the cursor keeps its column.
    const int row = index.isValid() ? index.row() : rowAt(event.pos().y());
    const auto clicked = model_.Row(row);
    if (!clicked)
        return CommitEditor();
    // Looked up before GoTo, which may scroll another cell under the pointer.
    const QString link = painter_->LinkAt(event.pos());
    GoTo(row, index.isValid() ? index.column() : before.column());
    // Moving can commit an edit and change the rows, so the click goes on only if the cursor
    // really reached the clicked row. Buttons other than the left one just move the cursor.
    if (!grid_.HasRows() || grid_.GetDataset()->GetBookmark() != clicked->GetBookmark() ||
        event.button() != Qt::LeftButton)
        return;

    // A click on a tick box leaves the selection as it is, even if the tick cannot be changed in
    // this row.
    if (index.isValid() && model_.Columns()[index.column()].tick && model_.Columns()[index.column()].editable)
        return ToggleTick(model_.Columns()[index.column()]);
    if (grid_.IsMultiSelect())
        SelectByClick(before.row(), event.modifiers());
    if (!link.isEmpty())
        grid_.onLink(link);
    else if (index.isValid() && event.modifiers() == Qt::NoModifier)
        EditCurrentCell();
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    Guarded([&] { Click(*event); });
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = rowAt(event->pos().y());
    const int column = columnAt(event->pos().x());
    if (row < 0 || event->button() != Qt::LeftButton)
        return;
    Guarded([&] {
        // Qt sends the second press of a quick pair here instead of to mousePressEvent. Treating
        // it as a click on an editable cell makes two fast clicks on a tick box toggle it twice,
        // rather than activate the row.
        if (column >= 0 && CanEdit(model_.Row(row).value(), model_.Columns()[column]))
            return Click(*event);
        GoTo(row, column);
        grid_.onActivate();
    });
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    viewport()->setCursor(painter_->LinkAt(event->pos()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

// The table's own handlers would move the cursor to the first cell.

void GridView::focusInEvent(QFocusEvent*)
{
    viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent*)
{
    viewport()->update();
}
