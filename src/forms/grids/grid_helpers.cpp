/*
 * Equips grids with a menu, sorting by a click on a title and names for dictionary codes, and
 * keeps their column widths in an ini file. PrepareFormGrids finds the grids of a form, prepares
 * each and applies the stored widths; SaveGridLayout writes the widths of the first grid it finds.
 * The two meet only through the section name, which must be the same in both calls; an empty one
 * turns storing and reading off.
 */
#include "forms/grids/grid_helpers.h"

#include "core/file_utils.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"
#include "forms/grids/grid_menu.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/window.h"
#include "platform/values/error.h"
#include "platform/values/ini_file.h"

#include <QToolButton>

namespace {

constexpr int kUnreadableWidth = 16;
constexpr int kWidestColumn = 80;

IniFile LayoutFile()
{
    return IniFile(GetConfigFolder() + "/tvConfig.ini");
}

std::vector<std::pair<QString, int>> ReadGridLayout(const QString& section)
{
    std::vector<std::pair<QString, int>> widths;
    if (section.isEmpty())
        return widths;
    try {
        const IniFile file = LayoutFile();
        for (const QString& field : file.Keys(section)) {
            const int width = file.Read(section, field).toInt();
            // toInt() gives 0 for what is no number, so "abc", "0" and "-3" become 16, while 200
            // is cut to 80.
            widths.emplace_back(field, width > 0 ? std::min(width, kWidestColumn) : kUnreadableWidth);
        }
    } catch (const Error&) {
        // Without the file a grid has the layout that its form gives it.
    }
    return widths;
}

void CollectOwnGrids(const QWidget& parent, std::vector<DataGrid*>& grids)
{
    // Goes down level by level, since a recursive findChildren would also return the grids of
    // windows nested in this one.
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* grid = dynamic_cast<DataGrid*>(child))
            grids.push_back(grid);
        else if (!dynamic_cast<Window*>(child))
            CollectOwnGrids(*child, grids);
    }
}

/// A column of many lines is a memo. The field's type cannot tell, as the server types any expression as long text.
bool IsSortable(const DataGrid& grid, const Field& field)
{
    if (field.Kind() == FieldKind::Calculated || field.Type() == FieldType::Blob)
        return false;
    if (field.Type() != FieldType::Memo)
        return true;
    for (const GridColumn& column : grid.VisibleColumns()) {
        if (column.wrapped && field.Owner().FindField(column.field) == &field)
            return false;
    }
    return true;
}

} // namespace

void PrepareGrid(DataGrid& grid)
{
    // A corner button that is not hidden means there is nothing left to do. isVisible() would not
    // serve, being false for any button on a form not yet shown.
    if (!grid.CornerButton().isHidden())
        return;
    if (grid.Options().titles)
        InstallGridMenu(grid);
    // A handler that the form has set stays. The reference is to the grid that holds the handler.
    if (!grid.onTitleClick)
        grid.onTitleClick = [&grid](const QString& field) { TDBGridFuncs::SortByField(grid, field); };
    grid.SetCodeNames({
        .all = [](const QString& id) { return Slu().GetDict(id).AllNames(); },
        .some = [](const QString& id, const QStringList& codes) { return Slu().GetDict(id).FindNames(codes); },
    });
}

void PrepareFormGrids(QWidget& form, const QString& section)
{
    std::vector<DataGrid*> grids;
    CollectOwnGrids(form, grids);
    if (grids.empty())
        return;
    const auto widths = ReadGridLayout(section);
    for (DataGrid* grid : grids) {
        PrepareGrid(*grid);
        if (!widths.empty())
            grid->Arrange(widths);
    }
}

void SaveGridLayout(const QString& section, QWidget& within)
{
    const DataGrid* grid = FindFirstGrid(&within);
    if (section.isEmpty() || !grid || !grid->Source() || grid->Source()->State() != DatasetState::Browse)
        return;
    try {
        IniFile file = LayoutFile();
        // Clears the section first, or columns that are no longer visible would keep their old
        // entries.
        file.EraseSection(section);
        for (const GridColumn& column : grid->VisibleColumns()) {
            if (!column.field.isEmpty())
                file.Write(section, column.field, QString::number(column.width));
        }
        file.Save();
    } catch (const Error&) {
        // A layout is not worth keeping a form from closing.
    }
}

void TDBGridFuncs::SortByField(DataGrid& grid, const QString& fieldName)
{
    Dataset* dataset = grid.GetDataset();
    const Field* field = dataset && dataset->Active() ? dataset->FindField(fieldName) : nullptr;
    if (!field || !IsSortable(grid, *field))
        return;

    const std::vector<SortKey>& keys = dataset->SortKeys();
    const bool sameField = keys.size() == 1 && dataset->FindField(keys[0].field) == field;
    // Clicks on one title sort ascending, then descending, then clear the keys. Without a command
    // text the third click sorts ascending again. Another field, or several keys at once, starts
    // over with ascending.
    if (sameField && keys[0].descending && !dataset->CommandText().isEmpty())
        dataset->SetSortKeys({});
    else
        dataset->SetSortKeys({{field->Name(), sameField && !keys[0].descending}});
}
