#include "forms/grids/grid_menu.h"

#include "data/db.h"
#include "forms/grids/grid_export.h"
#include "forms/grids/grid_printing.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/icons.h"
#include "platform/values/error.h"

#include <QHelpEvent>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>

namespace {

/// One choice for all grids.
ColumnSplit columnSplit = ColumnSplit::Rigid;

/// The rows that the list shows. Those of a list that comes by the packet are counted by the database, so that the
/// count does not bring a whole register into memory; rows kept out by a filter or changed here are counted here.
int CountRows(Dataset& dataset)
{
    if (dataset.AllFetched() || dataset.Filtered() || dataset.ChangeCount() > 0) {
        dataset.FetchAll();
        return dataset.RecordCount();
    }
    return db::GetQueryRowCount(dataset.Query());
}

/// Counts when the hint is due, so that a mouse passing by does not count a whole register.
class RecordCountHint : public QObject {
public:
    explicit RecordCountHint(DataGrid& grid) : QObject(&grid.CornerButton()), grid_(grid) {}

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !grid_.HasRows())
            return false;
        const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
        Dataset& dataset = *grid_.GetDataset();
        if (!dataset.AllFetched())
            QToolTip::showText(at, "Trwa zliczanie rekordów...", &grid_.CornerButton());
        Guarded(
            [&] { QToolTip::showText(at, "Rekordów: " + QString::number(CountRows(dataset)), &grid_.CornerButton()); });
        return true;
    }

    DataGrid& grid_;
};

void ShowGridMenu(DataGrid& grid)
{
    auto* menu = new QMenu(&grid);
    menu->setObjectName("mListMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const char* icon, const QString& caption, std::function<void()> command) {
        return menu->addAction(Icon(icon), caption, &grid, [command] { Guarded(command); });
    };

    add("document-export", "Eksport do pliku", [&grid] { ExportGrid(grid); });
    if (grid.IsMultiSelect())
        add("document-print", "Drukuj wybrane", [&grid] { PrintGrid(grid, GridRows::Selected, columnSplit); });
    add("document-print", "Drukuj wszystkie", [&grid] { PrintGrid(grid, GridRows::All, columnSplit); });
    menu->addSeparator();
    QAction* rigid = add("", "Sztywny podział kolumn", [] {
        columnSplit = columnSplit == ColumnSplit::Rigid ? ColumnSplit::Flexible : ColumnSplit::Rigid;
    });
    rigid->setCheckable(true);
    rigid->setChecked(columnSplit == ColumnSplit::Rigid);
    menu->popup(grid.CornerButton().mapToGlobal(grid.CornerButton().rect().bottomLeft()));
}

} // namespace

void InstallGridMenu(DataGrid& grid)
{
    QToolButton& button = grid.CornerButton();
    button.setIcon(Icon("application-menu"));
    button.setAccessibleName("Menu tabeli");
    button.installEventFilter(new RecordCountHint(grid));
    QObject::connect(&button, &QToolButton::clicked, &grid, [&grid] { ShowGridMenu(grid); });
    button.show();
}
