// Printing what a grid shows, for users with the right to take data out of the program.
#pragma once

#include "platform/values/event.h"

#include <QString>

class DataGrid;

enum class GridRows { All, Selected };
/// Rigid columns keep the widths that they have on the screen.
enum class ColumnSplit { Rigid, Flexible };

void PrintGrid(DataGrid& grid, GridRows rows, ColumnSplit split);

struct GridPrintout {
    DataGrid& grid;
    QString title;
    /// The clinic's name and address.
    QString description;
    bool selectedOnly;
    bool rigidColumns;
};

/// Lays the printout out and previews it. While it is unset, the grid's menu offers no printing.
Event<void(const GridPrintout&)>& GridPrinter();
