// What the settlement browses share: the insurance basis with its name, corrections and deleted positions in their
// colours, the quick search, and the two filter records whose conditions read each other.
#pragma once

#include "platform/ui/grid/grid.h"

class TBrySQLQryBuilder;

/// "U - Ubezpieczony": the code and its name, the names read once when the column is made; a code that the dictionary
/// does not know stands alone.
GridColumn InsuranceBasisColumn(int width, const QString& title = "Podstawa ubezpieczenia");
/// A correcting position is written in green, a deleted one in red.
CellStyle PositionRowStyle(const DataRow& row);
/// The columns that end every list of positions: the tooth and its surfaces.
std::vector<GridColumn> DentalColumns();

/// Goes to the first row whose value in one of the columns, tried in turn, begins with the text, whatever the case.
void LocateByPrefix(Dataset& rows, const QString& text, std::initializer_list<const char*> columns);
/// Posts what is pending in both filter records and writes both conditions afresh, since each reads the other's.
void WriteBothConditions(TBrySQLQryBuilder& first, TBrySQLQryBuilder& second);
