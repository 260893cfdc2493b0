// The results that a spreadsheet program stored with the formula cells of an Excel 97 workbook. FreeXL reads such a
// cell as empty, so the workbook reads the results here, from the workbook's own records.
#pragma once

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <variant>

namespace workbook_formulas {

/// A formula that gives an error ("#DZIEL/0!"), whose result is not kept in a form that can be read, or that has no
/// result at all because no program calculated it before the workbook was saved.
struct Unreadable {
    QString why;
    /// No program calculated the formula: saving the file again in a spreadsheet program stores its result.
    bool uncalculated = false;
};

/// Text, or a number (a Boolean as 1 or 0), or why there is nothing. A number in a cell formatted as a date or a time
/// comes as FreeXL writes such a cell: "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or "hh:mm:ss".
using Result = std::variant<QString, double, Unreadable>;

/// By row and column, both from 0.
using SheetResults = std::map<std::pair<unsigned, unsigned>, Result>;

/// By sheet name; empty for a file that is not an Excel 97 workbook or has no formulas.
std::map<QString, SheetResults> Read(const QString& path);

/// A formula cell: its sheet, and its row and column from 0.
struct Place {
    QString sheet;
    unsigned row = 0;
    unsigned column = 0;
};

/// The first formula that no program calculated, in the order of the sheets and within a sheet by rows, then by
/// columns; nothing when every formula has its result.
std::optional<Place> FirstUncalculated(const QString& path);

} // namespace workbook_formulas
