// The table that shows a dataset. Its current row is the dataset's cursor; painting neither moves that cursor nor asks
// the database. Forms declare it with the layout word of grid.h.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/ui/control.h"
#include "platform/ui/grid/grid_column.h"

#include <QFrame>
#include <QHash>
#include <QSet>

class GridFooter;
class GridModel;
class GridView;
class QKeyEvent;
class QTableView;
class QToolButton;

enum class GridSelection {
    Single,
    Multiple,    ///< with Ctrl, Shift and Space
    ClickToggles ///< as Multiple, and a plain click adds or removes its row too
};

struct GridOptions {
    GridSelection selection = GridSelection::Single;
    bool titles = true;
    /// The columns share the grid's width in proportion to their own.
    bool proportional = false;
    /// A row is posted as soon as one of its cells has been edited.
    bool postAtOnce = false;
    QString emptyText = "Brak danych do wyświetlenia";
    RowStyle rowStyle;
    /// Which rows may be edited; all when unset.
    RowTest rowEditable;
};

/// Where a grid gets the names of dictionary codes. It asks when rows arrive or change.
struct CodeNameSource {
    using Names = QHash<QString, QString>;
    /// Every name of a dictionary that is small enough; else nothing, and the grid asks for the codes that it has.
    std::function<std::optional<Names>(const QString& dictionary)> all;
    std::function<Names(const QString& dictionary, const QStringList& codes)> some;
};

class DataGrid : public QFrame, public Control {
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void Bind(DataSource* source);
    /// Through a data source of the grid's own.
    void Bind(Dataset& dataset);
    DataSource* Source() const { return link_.Source(); }
    Dataset* GetDataset() const { return link_.GetDataset(); }
    /// The dataset is open and has rows.
    bool HasRows() const;
    const GridOptions& Options() const { return options_; }
    void ChangeOptions(const std::function<void(GridOptions&)>& change);
    void SetEmptyText(const QString& text);
    void SetCodeNames(CodeNameSource source);
    /// Paints again, the columns fitted anew to what they show, for texts, styles and footers that depend on something
    /// outside the data.
    void Redraw();

    // --- Columns

    /// Without any, the grid shows the visible fields of its dataset.
    void SetColumns(std::vector<GridColumn> columns);
    /// Those shown, left to right, with the title, width, alignment, check box and dictionary that they have now.
    std::vector<GridColumn> VisibleColumns() const;
    /// Raises when there is no such column.
    void ChangeColumn(const QString& field, const std::function<void(GridColumn&)>& change);
    void SetColumnVisible(const QString& field, bool visible);
    void SetColumnTitle(const QString& field, const QString& title);
    /// Puts the named columns first, in this order and with these widths. Unknown names are passed over.
    void Arrange(const std::vector<std::pair<QString, int>>& widths);

    /// As plain text; a check box reads "Tak" or "Nie".
    QString CellText(const DataRow& row, const GridColumn& column) const;
    QString FooterText(const QString& field) const;

    // --- Rows

    /// How many fit without scrolling.
    int VisibleRowCount() const;
    bool IsMultiSelect() const { return options_.selection != GridSelection::Single; }
    /// In the order in which they were selected. Closing the dataset empties the list.
    const std::vector<Bookmark>& SelectedRows() const { return selected_; }
    /// The selected rows, or the current one when none is selected.
    std::vector<DataRow> ChosenRows() const;
    bool IsSelected(Bookmark row) const { return selectedIds_.contains(row.id); }
    void Select(Bookmark row, bool selected = true);
    void ClearSelection();

    // --- Editing

    bool ReadOnly() const { return link_.ReadOnly(); }
    void SetReadOnly(bool readOnly) override;
    /// Moves the cell cursor to the field's column.
    void FocusField(const QString& field) override;

    /// A double click on a row, or Enter on a grid that has rows.
    Event<void()> onActivate;
    /// Sees each key before the grid does, and returns true to keep it.
    Event<bool(QKeyEvent&)> onKey;
    Event<void(const QString& field)> onTitleClick;
    /// The user has dragged the width of a column; VisibleColumns tell the widths that all have now.
    Event<void()> onColumnsResized;
    Event<void(const DataRow&, bool selected)> onSelect;
    /// A click on a link in a rich cell, after its row has become current.
    Event<void(const QString& link)> onLink;

    /// The button in the top left corner, hidden until it is given something to do.
    QToolButton& CornerButton() const;
    QTableView& View() const;

    QSize sizeHint() const override;
    /// Room for the rows that it holds, up to the usual height of a grid.
    QSize minimumSizeHint() const override;

private:
    int HeightAroundRows() const;
    /// Asks the layout for room again when the rows need another height.
    void FollowRows();
    friend class GridView;

    std::vector<GridColumn> ResolveColumns() const;
    void ShowColumns();
    void ShowRows();
    void ShowValues();
    void ActiveChanged();
    std::vector<GridColumn>::iterator FindColumn(const QString& field);
    void AdoptFieldColumns();
    bool FocusEditableColumn(const QString& field);

    GridOptions options_;
    std::vector<GridColumn> columns_;
    /// The user has set the widths, so the grid no longer adjusts them.
    bool arranged_ = false;
    QSize leastSize_;
    /// Set once the parts below are made: the table asks for room while it is being made.
    bool made_ = false;
    /// An arrangement of columns that come from fields waits for the dataset to open.
    std::vector<std::pair<QString, int>> waitingWidths_;
    std::vector<Bookmark> selected_;
    QSet<int> selectedIds_;
    DataSource ownSource_;
    DataLink link_;
    GridModel* model_;
    GridView* view_;
    GridFooter* footer_;
};

/// The widget itself, else the first of its children, else the first in each child in turn; null when there is none.
DataGrid* FindFirstGrid(QWidget* within);
