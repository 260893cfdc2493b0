// The button in a grid's corner: it tells the number of rows, and offers to export or print them.
#pragma once

class DataGrid;

void InstallGridMenu(DataGrid& grid);
