// Reads and works a grid as a person does. A column is named by its title, or else by its field.
#pragma once

#include <QStringList>

#include <vector>

class DataGrid;

class GridDriver {
public:
    explicit GridDriver(DataGrid& grid) : grid_(grid) {}

    DataGrid& Widget() const { return grid_; }
    int RowCount() const;
    QStringList Titles() const;
    QStringList Column(const QString& column) const;
    /// Each row as its cells joined by " | ".
    QStringList Rows() const;
    /// Of the current row.
    QString Cell(const QString& column) const;
    /// The texts of one-line cells that their column is too narrow for.
    QStringList CutCells() const;
    /// Every row is in sight whole, with nothing scrolled away.
    bool ShowsEveryRow() const;

    /// Clicks the first row with a cell that reads `text`, else the first with one that holds it.
    GridDriver& Select(const QString& text, Qt::KeyboardModifiers modifiers = {});
    GridDriver& SelectRow(int index, Qt::KeyboardModifiers modifiers = {});
    /// The current row.
    GridDriver& DoubleClick();
    /// A cell of the current row, such as a check box.
    GridDriver& ClickCell(const QString& column);
    /// Types into a cell of the current row and leaves it.
    GridDriver& Fill(const QString& column, const QString& text);
    GridDriver& ClickTitle(const QString& column);

private:
    int IndexOf(const QString& column) const;
    /// Among the sections of the view, where hidden and moved columns count too.
    int SectionOf(int visibleColumn) const;
    int FirstPlainColumn() const;
    QPoint Reveal(int row, int visibleColumn) const;

    DataGrid& grid_;
};
