// What every list of settlement positions shows alike: the insurance basis with its name, the months and users by
// their names, and corrections and deleted positions in their colours.
#pragma once

#include "platform/ui/grid/grid.h"

/// "U - Ubezpieczony": the code and its name, the names read once when the column is made.
GridColumn InsuranceBasisColumn(int width, const QString& title = "Podstawa ubezpieczenia");
/// A correcting position is written in green, a deleted one in red.
CellStyle PositionRowStyle(const DataRow& row);
/// The columns that end every list of positions: the tooth and its surfaces.
std::vector<GridColumn> DentalColumns();
