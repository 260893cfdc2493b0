/*
 * Walks the rows of a workbook's selected sheet and reads their cells as trimmed text. Count runs
 * ForEach with a callback that never stops it, so both end at the same row. A sheet must be
 * selected first; otherwise RowCount is 0 and no row is given.
 */
#include "platform/files/sheet_rows.h"

#include "platform/files/workbook.h"

#include <algorithm>

std::optional<QString> SheetRow::Read(int column) const
{
    const std::optional<QString> text = workbook_.CellText(number_, column);
    return text ? std::optional(text->trimmed()) : std::nullopt;
}

std::optional<QString> SheetRow::Unreadable(const std::vector<int>& columns) const
{
    for (const int column : columns)
        if (const CellReading cell = workbook_.ReadCell(number_, column); !cell.text)
            return QString("Wiersz %1, kolumna %2: %3.").arg(number_).arg(ColumnName(column), cell.why) +
                   (cell.uncalculated ? QString(" ") + kSaveAgain : QString());
    return std::nullopt;
}

QString ColumnName(int column)
{
    QString name;
    // There is no digit for zero, hence the minus 1 at each step: 28 gives 27 % 26 = 1, "B", then
    // 27 / 26 = 1, "A", so "AB". Zero or less gives an empty name.
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(u'A' + (column - 1) % 26));
    return name;
}

int SheetRows::Count(const Workbook& workbook) const
{
    return ForEach(workbook, [](const SheetRow&) { return true; });
}

int SheetRows::ForEach(const Workbook& workbook, const std::function<bool(const SheetRow&)>& each) const
{
    const int end = std::min(last, workbook.RowCount());
    int given = 0;
    for (int number = first; number <= end; ++number) {
        const SheetRow row(workbook, number);
        // A key that cannot be read is not known to be empty: the row is given, for its import to refuse.
        const auto empty = [&](int key) {
            const std::optional<QString> text = row.Read(key);
            return text && text->isEmpty();
        };
        // all_of is true for an empty list, so without the first test a sheet without keys would
        // end at once.
        if (!keys.empty() && std::all_of(keys.begin(), keys.end(), empty))
            break;
        // Counted before the call, so the row at which the callback stops is included.
        ++given;
        if (!each(row))
            break;
    }
    return given;
}
