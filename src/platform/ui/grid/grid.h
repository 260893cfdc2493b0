// The layout word of the data grid.
//
//     Grid{{"nazwisko", 25, "Nazwisko"},
//          {"status", 10, "Status", "QOLT&ST_AKTUAL"},
//          {"czy_nfz", 5, "Czy~NFZ", Tick{}},
//          Col{"cena", 10, "Cena"}.Money().Sum(),
//          Col{"krotnosc", 8, "Krotność"}.Editor(Number{"krotnosc"})}
//         .Source(services_).MultiSelect().OnActivate([this] { EditService(); })
#pragma once

#include "platform/ui/element.h"
#include "platform/ui/grid/data_grid.h"

namespace ui {

using Col = GridColumn;

class Grid : public Word<Grid, DataGrid> {
public:
    /// Without columns it shows the visible fields of its dataset.
    explicit Grid(std::vector<GridColumn> columns = {});
    Grid(std::initializer_list<GridColumn> columns);

    /// For a dataset that has no data source of its own.
    Grid& On(Dataset& dataset);
    Grid& MultiSelect(GridSelection how = GridSelection::Multiple);
    /// The columns share the grid's width in proportion to their own.
    Grid& Proportional();
    Grid& NoTitles();
    /// Stands in the grid while it has no rows.
    Grid& WhenEmpty(const QString& text);
    Grid& Style(RowStyle style);
    /// Writes the rows that pass the test in this colour; with `highlight`, such a row when selected has that
    /// background under light text.
    Grid& Tint(const QColor& color, RowTest when, const QColor& highlight = {});
    Grid& EditableRows(RowTest when);
    /// Posts a row as soon as one of its cells has been edited.
    Grid& PostAtOnce();

    /// A double click on a row, or Enter.
    Grid& OnActivate(Event<void()> handler);
    Grid& OnActivate(Action& action);
    /// Sees each key before the grid does, and returns true to keep it.
    Grid& OnKey(Event<bool(QKeyEvent&)> handler);
    Grid& OnSelect(Event<void(const DataRow&, bool selected)> handler);
    Grid& OnLink(Event<void(const QString&)> handler);

private:
    Grid& Option(std::function<void(GridOptions&)> change);
};

} // namespace ui
