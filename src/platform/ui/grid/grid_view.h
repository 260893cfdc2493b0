// The table inside a data grid: its geometry (grid_view.cpp) and what keys and the mouse do (grid_view_input.cpp).
#pragma once

#include "platform/ui/grid/data_grid.h"

#include <QFont>
#include <QPointer>
#include <QTableView>

#include <optional>
#include <vector>

class CellEditor;
class CellPainter;
class GridTitles;

class GridView : public QTableView {
public:
    GridView(DataGrid& grid, GridModel& model);

    DataGrid& Grid() const { return grid_; }
    GridModel& Model() const { return model_; }
    QToolButton& Corner() const { return *corner_; }

    /// The cursor moves over cells only where some can be edited; otherwise over whole rows.
    bool SelectsCells() const;
    bool CanEdit(const DataRow& row, const GridColumn& column) const;

    /// The columns as wide as their own width, their title and what their first rows show, unless the user has set
    /// the widths; the room left over goes to the wide ones.
    void FitColumns();
    /// The same after the rows, their texts or the columns changed: their texts are measured again.
    void RemeasureColumns();
    void FitRows();
    /// Makes the dataset's cursor the current row, in `column` if one is given.
    void FollowCursor(int column = -1);
    /// Runs a change of the model, during which Qt's own moves of the current row mean nothing.
    void WhileUpdating(const std::function<void()>& change);
    /// Drops the cell editor with whatever has not been written.
    void CloseEditor();
    int WidthInPixels(int characters) const;

protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int WidthInCharacters(int pixels) const;
    /// What FitColumns makes of the columns' widths, in pixels.
    std::vector<int> FittedWidths() const;
    /// The width that each column needs for the text of its first rows.
    std::vector<int> ContentWidths() const;
    void UserResized();
    void UserMoved(int from, int to);
    void TitleClicked(int column);

    void GoTo(int row, int column);
    void Click(const QMouseEvent& event);
    void SelectByClick(int row, Qt::KeyboardModifiers modifiers);
    void SelectRange(int from, int to);
    void ToggleSelection(int row);
    bool HandleKey(QKeyEvent& event);
    bool MoveByKey(const QKeyEvent& event);
    bool PressSpace();
    void MoveSideways(int step);

    bool EditCurrentCell(const QString& typed = {});
    void ToggleTick(const GridColumn& column);
    void CommitEditor();
    bool HandleEditorKey(const QKeyEvent& event);
    void FocusMoved();
    void EditNeighbour(int step);

    DataGrid& grid_;
    GridModel& model_;
    GridTitles* titles_;
    CellPainter* painter_;
    QToolButton* corner_;
    QPointer<CellEditor> editor_;
    /// The row that the user last picked, from which Shift extends the selection.
    Bookmark anchor_;
    Bookmark shown_;
    bool updating_ = false;
    bool fittingColumns_ = false;
    bool settingWidths_ = false;
    /// What ContentWidths measured, until the grid says that its rows changed or the font changes: the columns are
    /// fitted again whenever the view is shown or resized or a scroll bar comes or goes, over the same texts.
    mutable std::optional<std::vector<int>> measured_;
    mutable QFont measuredFont_;
    bool fittingRows_ = false;
};
