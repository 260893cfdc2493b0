/*
 * Turns a grid into a report and opens its preview. PrintGrid checks the right first, then makes
 * one printed column for each visible grid column and fills in the title, the clinic's address and
 * the time. Cell texts are fetched from the grid while the report is laid out, not copied
 * beforehand.
 */
#include "forms/grids/grid_printing.h"

#include "core/rights.h"
#include "data/db.h"
#include "forms/base/app_form.h"
#include "forms/reports/dataset_report.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/markup.h"
#include "platform/ui/window.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

namespace {

QString TitleOf(DataGrid& grid)
{
    Window* form = WindowOf(&grid);
    if (auto* adapter = dynamic_cast<IBryAppForm*>(form))
        return MarkupToPlainText(adapter->GetFormTitle());
    return form ? form->windowTitle() : "Raport";
}

QString ClinicAddress()
{
    const auto clinic = db::FirstRow(
        R"sql(SELECT nazwa, adr_ulica_nr, adr_kod_poczt, adr_miejsc, regon FROM instytucja WHERE id_inst = -1)sql");
    if (!clinic)
        return {};
    const db::Row& row = *clinic;
    return Format("%s\r\n%s %s\r\n%s\r\nREGON: %s", row["nazwa"], row["adr_kod_poczt"], row["adr_miejsc"],
                  row["adr_ulica_nr"], row["regon"]);
}

std::vector<TQRField> PrintedFields(DataGrid& grid)
{
    std::vector<TQRField> fields;
    for (const GridColumn& column : grid.VisibleColumns()) {
        const Field* field = grid.GetDataset()->FindField(column.field);
        // Each function holds its own copy of the column, because the loop variable is gone by the
        // time it is called, but only a reference to the grid, so the grid must outlive the
        // report.
        fields.push_back({column.title, column.width, field && field->Type() == FieldType::Memo,
                          [&grid, column](const DataRow& row) { return grid.CellText(row, column); }});
    }
    return fields;
}

} // namespace

void PrintGrid(DataGrid& grid, GridRows rows, ColumnSplit split)
{
    if (!grid.GetDataset() || !Rights().HasRight(Right::ExportGrids, Refusal::Shown))
        return;
    TQRDataSetReport report(*grid.GetDataset(), PrintedFields(grid));
    report.title = TitleOf(grid);
    report.description = ClinicAddress();
    report.date = FormatDateTime(Now());
    // An empty selection still sets the list, so it prints no rows rather than all of them.
    if (rows == GridRows::Selected)
        report.selectedRows = grid.SelectedRows();
    report.disableSizing = split == ColumnSplit::Rigid;
    report.Preview();
}
