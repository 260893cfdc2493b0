// The one loop over the rows of a sheet that every import from a workbook shares: from its first row of data down to
// the sheet's last row, or to the first row whose key columns are all empty, each row read cell by cell as text.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Workbook;

/// One row of the selected sheet.
class SheetRow {
public:
    SheetRow(const Workbook& workbook, int number) : workbook_(workbook), number_(number) {}

    /// From 1, as the sheet numbers it.
    int Number() const { return number_; }
    /// Without surrounding blanks; nothing for a cell that cannot be read (see Workbook::CellText).
    std::optional<QString> Read(int column) const;
    /// As Read, with an unreadable cell empty.
    QString Text(int column) const { return Read(column).value_or(QString()); }
    /// The first of these columns whose cell cannot be read, as a line of the report ("Wiersz 18, kolumna H: formuła
    /// daje błąd #DZIEL/0!.", and what to do for a formula that no program calculated); nothing when all can be read.
    std::optional<QString> Unreadable(const std::vector<int>& columns) const;

private:
    const Workbook& workbook_;
    int number_;
};

/// "A" for column 1, "AA" for 27.
QString ColumnName(int column);

struct SheetRows {
    /// From 1.
    int first = 1;
    /// The first row whose cells are empty in all of these columns ends the rows and is not given (a cell that
    /// cannot be read is not empty); without keys the sheet's last row ends them.
    std::vector<int> keys = {};
    /// No row after this one is given, whatever follows.
    int last = 65536;

    /// How many rows ForEach gives unless its callback stops it.
    int Count(const Workbook& workbook) const;
    /// Gives each row to `each` until it returns false, and says how many were given.
    int ForEach(const Workbook& workbook, const std::function<bool(const SheetRow&)>& each) const;
};
