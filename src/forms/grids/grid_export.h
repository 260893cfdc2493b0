// Writing what a grid shows to a file for a spreadsheet or a browser.
#pragma once

#include <QString>

class DataGrid;

/// Checks the user's right and asks for the file. Its extension picks the format: XLS (SYLK), HTM, or else CSV.
void ExportGrid(DataGrid& grid);

QString MakeSafeFileName(QString text);
