// Printing what a grid shows, for users with the right to take data out of the program.
#pragma once

class DataGrid;

enum class GridRows { All, Selected };
/// Columns that do not fit a line become cards with rigid columns, or flow on one after another.
enum class ColumnSplit { Rigid, Flexible };

void PrintGrid(DataGrid& grid, GridRows rows, ColumnSplit split);
