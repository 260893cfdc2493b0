// What every grid of the program does without code in its form: sorting by a click on a title, the names of dictionary
// codes, the corner menu, and a column layout that is remembered.
#pragma once

#include <QString>

class DataGrid;
class QWidget;

/// For the form's own grids, not those of forms embedded in it. All of them read the layout stored under `section`.
void PrepareFormGrids(QWidget& form, const QString& section = {});
void PrepareGrid(DataGrid& grid);

/// Stores the order and widths of the first grid's columns in the user's tvConfig.ini; a failure is passed over.
void SaveGridLayout(const QString& section, QWidget& within);

namespace TDBGridFuncs {

/// Each call for the same field goes on: ascending, descending and, for rows from a query, the query's own order.
void SortByField(DataGrid& grid, const QString& field);

} // namespace TDBGridFuncs
