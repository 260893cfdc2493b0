#include "scheduling/forms/booking/slot_columns.h"

#include "platform/ui/grid/data_grid.h"

void OrderSlotColumns(DataGrid& grid, bool byHour)
{
    std::vector<GridColumn> columns = grid.VisibleColumns();
    const auto take = [&columns](const QString& field) -> std::optional<GridColumn> {
        const auto found = std::ranges::find(columns, field, &GridColumn::field);
        if (found == columns.end())
            return std::nullopt;
        GridColumn column = *found;
        columns.erase(found);
        return column;
    };
    const std::optional<GridColumn> number = take("numer");
    const std::optional<GridColumn> hour = take("godzina");
    if (!number || !hour)
        return;
    columns.insert(columns.begin(), byHour ? *hour : *number);
    columns.push_back(byHour ? *number : *hour);
    grid.SetColumns(std::move(columns));
}
