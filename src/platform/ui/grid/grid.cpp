/*
 * Describes a grid in a form's layout before the widget exists. The constructor gives the base a
 * function that makes the DataGrid, and the other methods give With a function that changes it,
 * those for options passing through Option and so through ChangeOptions.
 */
#include "platform/ui/grid/grid.h"

namespace ui {

Grid::Grid(std::vector<GridColumn> columns)
    : Word([columns = std::move(columns)](const BuildContext& context) {
          // The pointer owns the grid until the end, so an exception while columns are set or the
          // source is bound does not leak it.
          auto grid = std::make_unique<DataGrid>();
          grid->SetColumns(columns);
          grid->Bind(context.source);
          return grid.release();
      })
{
}

Grid::Grid(std::initializer_list<GridColumn> columns) : Grid(std::vector(columns)) {}

Grid& Grid::On(Dataset& dataset)
{
    // The dataset is captured by reference and must still exist when this runs.
    return With([&dataset](DataGrid& grid) { grid.Bind(dataset); });
}

Grid& Grid::Option(std::function<void(GridOptions&)> change)
{
    return With([change](DataGrid& grid) { grid.ChangeOptions(change); });
}

Grid& Grid::MultiSelect(GridSelection how)
{
    return Option([how](GridOptions& options) { options.selection = how; });
}

Grid& Grid::Proportional()
{
    return Option([](GridOptions& options) { options.proportional = true; });
}

Grid& Grid::NoTitles()
{
    return Option([](GridOptions& options) { options.titles = false; });
}

Grid& Grid::WhenEmpty(const QString& text)
{
    return Option([text](GridOptions& options) { options.emptyText = text; });
}

Grid& Grid::Style(RowStyle style)
{
    return Option([style](GridOptions& options) { options.rowStyle = style; });
}

Grid& Grid::Tint(const QColor& color, RowTest when, const QColor& highlight)
{
    return Option([color, when, highlight](GridOptions& options) {
        // Wraps the style set so far instead of replacing it, so tints add up. Where two tests
        // pass, the later tint's text colour wins, while an earlier highlight stays if the later
        // one has none. A Style call after a Tint drops the tint.
        options.rowStyle = [color, when, highlight, earlier = options.rowStyle](const DataRow& row) {
            CellStyle style = earlier ? earlier(row) : CellStyle();
            if (when(row)) {
                style.text = color;
                if (highlight.isValid())
                    style.highlight = highlight;
            }
            return style;
        };
    });
}

Grid& Grid::EditableRows(RowTest when)
{
    return Option([when](GridOptions& options) { options.rowEditable = when; });
}

Grid& Grid::PostAtOnce()
{
    return Option([](GridOptions& options) { options.postAtOnce = true; });
}

Grid& Grid::OnActivate(Event<void()> handler)
{
    return With([handler](DataGrid& grid) { grid.onActivate = handler; });
}

Grid& Grid::OnActivate(Action& action)
{
    // Held by reference, so the action must outlive the grid.
    return OnActivate([&action] { action.Execute(); });
}

Grid& Grid::OnKey(Event<bool(QKeyEvent&)> handler)
{
    return With([handler](DataGrid& grid) { grid.onKey = handler; });
}

Grid& Grid::OnSelect(Event<void(const DataRow&, bool)> handler)
{
    return With([handler](DataGrid& grid) { grid.onSelect = handler; });
}

Grid& Grid::OnLink(Event<void(const QString&)> handler)
{
    return With([handler](DataGrid& grid) { grid.onLink = handler; });
}

} // namespace ui
