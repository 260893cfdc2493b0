/*
 * Keeps a table, its model and a footer in step with a dataset. The link's callbacks start the
 * work, and the wider steps run into the narrower: ActiveChanged drops the selection, names and
 * editor, ShowColumns resolves the columns, ShowRows counts rows and learns names, and Redraw
 * measures and repaints. The columns live twice: `columns_` holds them as declared, with gaps, and
 * the model holds the shown ones with the gaps filled, so a reopened dataset can fill them anew.
 * The selection is a list for the order and a set of ids for quick tests, and the two must change
 * together.
 */
#include "platform/ui/grid/data_grid.h"

#include "platform/ui/grid/grid_edges.h"
#include "platform/ui/grid/grid_model.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultWidth = 10;
constexpr int kWidestDefault = 50;

/// Fills in what the column leaves to its field, which is not known before the dataset has been opened.
GridColumn Resolved(GridColumn column, const Field* field)
{
    if (field) {
        // A label that merely repeats the field's name is not taken, so such a column keeps its
        // empty title.
        if (column.title.isEmpty() && field->Label() != field->Name())
            column.title = field->Label();
        // The cap binds only widths taken from the field: a field 200 wide gives 50, while a
        // declared 80 stays 80.
        if (column.width <= 0)
            column.width = std::min(field->Width(), kWidestDefault);
        if (column.dictionary.isEmpty())
            column.dictionary = field->Origin();
        // A Boolean field with a display format is left as text, since the format says how to
        // write it.
        if (!column.tick && !column.text && field->Type() == FieldType::Boolean && field->DisplayFormat().isEmpty())
            column.tick = Tick{true, false};
    }
    if (column.width <= 0)
        column.width = kDefaultWidth;
    // This must follow the filling of `tick` and `dictionary`, which it tests. A numeric code
    // shown by its dictionary name goes left, as text does, not where the field would put the
    // number. From here on the alignment is set, and the titles and footer dereference it without
    // a test.
    if (!column.alignment) {
        const bool asField = field && column.dictionary.isEmpty() && !column.text;
        column.alignment = column.tick ? Qt::AlignHCenter
                           : asField   ? field->Alignment() & Qt::AlignHorizontal_Mask
                                       : Qt::AlignLeft;
    }
    return column;
}

std::vector<GridColumn> ColumnsOfFields(const Dataset* dataset)
{
    std::vector<GridColumn> columns;
    for (const Field* field : dataset ? dataset->Fields() : std::vector<Field*>()) {
        // Width 0 leaves the width to Resolved, which then asks the field.
        if (field->Visible() && field->Type() != FieldType::Blob)
            columns.emplace_back(field->Name(), 0, field->Label());
    }
    return columns;
}

} // namespace

DataGrid::DataGrid(QWidget* parent)
    : QFrame(parent),
      model_(new GridModel(link_, this)),
      view_(new GridView(*this, *model_)),
      footer_(new GridFooter(*view_))
{
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(view_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);
    // Stays hidden until ShowColumns meets a column that has a footer.
    footer_->hide();

    link_.onActiveChange = [this] { ActiveChanged(); };
    link_.onLayoutChange = [this] { ShowColumns(); };
    link_.onRowsChange = [this] { ShowRows(); };
    link_.onScroll = [this] { view_->FollowCursor(); };
    link_.onDataChange = [this] { ShowValues(); };
    link_.onFocusRequest = [this](Field& field) { return FocusEditableColumn(field.Name()); };
    // Until now FollowRows returns at once, because minimumSizeHint reads `view_` and `footer_`,
    // which have no value while the initializers above still run.
    made_ = true;
}

DataGrid::~DataGrid()
{
    // They read the grid's members, which would be gone by the time that Qt destroys children.
    link_.onActiveChange = link_.onLayoutChange = link_.onRowsChange = link_.onScroll = link_.onDataChange = nullptr;
    // The footer holds a reference to the view, so it goes first. Deleting a child also takes it
    // off its parent's list, so Qt does not delete it again.
    delete footer_;
    delete view_;
}

void DataGrid::Bind(DataSource* source)
{
    link_.Bind(source);
    ActiveChanged();
}

void DataGrid::Bind(Dataset& dataset)
{
    ownSource_.SetDataset(&dataset);
    Bind(&ownSource_);
}

bool DataGrid::HasRows() const
{
    const Dataset* dataset = model_->OpenDataset();
    return dataset && !dataset->IsEmpty();
}

void DataGrid::ChangeOptions(const std::function<void(GridOptions&)>& change)
{
    change(options_);
    // One option rules both headers: without titles the row markers at the left go too.
    view_->horizontalHeader()->setVisible(options_.titles);
    view_->verticalHeader()->setVisible(options_.titles);
    view_->RemeasureColumns();
    Redraw();
}

void DataGrid::SetEmptyText(const QString& text)
{
    options_.emptyText = text;
    Redraw();
}

void DataGrid::SetCodeNames(CodeNameSource source)
{
    model_->Names().SetSource(std::move(source));
    // ShowRows rather than Redraw, because the names of the rows already held must be asked from
    // the new source.
    ShowRows();
}

void DataGrid::Redraw()
{
    view_->RemeasureColumns();
    FollowRows();
    // The cells and titles are painted on viewports, so these are what must be updated, not the
    // widgets around them.
    view_->viewport()->update();
    view_->horizontalHeader()->viewport()->update();
    footer_->Invalidate();
}

// --- Following the dataset

void DataGrid::ActiveChanged()
{
    // Cleared directly, so `onSelect` is not raised for these rows.
    selected_.clear();
    selectedIds_.clear();
    model_->Names().Forget();
    view_->CloseEditor();
    // The list is emptied before Arrange runs, because Arrange stores it again if there are still
    // no columns to put in order. Left full, it would undo later changes at each opening.
    if (waitingWidths_.empty())
        ShowColumns();
    else
        Arrange(std::exchange(waitingWidths_, {}));
}

std::vector<GridColumn> DataGrid::ResolveColumns() const
{
    const Dataset* dataset = GetDataset();
    std::vector<GridColumn> shown;
    // The column is copied into Resolved, so `columns_` keeps its gaps. A name that the dataset
    // lacks passes null, and the column falls back on the defaults.
    for (const GridColumn& column : columns_.empty() ? ColumnsOfFields(model_->OpenDataset()) : columns_) {
        if (!column.hidden)
            shown.push_back(Resolved(column, dataset ? dataset->FindField(column.field) : nullptr));
    }
    return shown;
}

void DataGrid::ShowColumns()
{
    view_->WhileUpdating([this] { model_->SetColumns(ResolveColumns()); });
    const auto& columns = model_->Columns();
    footer_->setVisible(std::any_of(columns.begin(), columns.end(), std::mem_fn(&GridColumn::HasFooter)));
    ShowRows();
    view_->doItemsLayout();
}

void DataGrid::ShowRows()
{
    view_->WhileUpdating([this] { model_->CountRows(); });
    // The test also does the removing: `remove` takes the id out of the set and returns true,
    // which lets the bookmark leave the list. With 4, 7 and 9 selected and row 7 gone, IndexOf is
    // negative for 7 alone, and both containers end with 4 and 9.
    if (const Dataset* dataset = model_->OpenDataset(); dataset && !selected_.empty())
        std::erase_if(selected_,
                      [&](Bookmark row) { return dataset->IndexOf(row) < 0 && selectedIds_.remove(row.id); });
    view_->FollowCursor();
    // Names come before the redraw, since painting does not ask for them.
    model_->LearnNames(0, model_->rowCount());
    Redraw();
}

void DataGrid::ShowValues()
{
    const int row = view_->currentIndex().row();
    // Only the current row is looked up, which spares the pass over all rows that ShowRows makes.
    model_->LearnNames(row, row + 1);
    Redraw();
}

// --- Columns

void DataGrid::SetColumns(std::vector<GridColumn> columns)
{
    columns_ = std::move(columns);
    // New columns bring their own widths, so those set by the user no longer count.
    arranged_ = false;
    view_->CloseEditor();
    ShowColumns();
}

std::vector<GridColumn> DataGrid::VisibleColumns() const
{
    return model_->Columns();
}

/// Once a column that came from a field is changed, the grid keeps the list as its own.
void DataGrid::AdoptFieldColumns()
{
    // With no open dataset there is nothing to adopt and the list stays empty, so ChangeColumn
    // throws and Arrange keeps its widths for later.
    if (columns_.empty())
        columns_ = ColumnsOfFields(model_->OpenDataset());
}

std::vector<GridColumn>::iterator DataGrid::FindColumn(const QString& field)
{
    return std::find_if(columns_.begin(), columns_.end(), [&](const GridColumn& column) {
        return column.field.compare(field, Qt::CaseInsensitive) == 0;
    });
}

void DataGrid::ChangeColumn(const QString& field, const std::function<void(GridColumn&)>& change)
{
    AdoptFieldColumns();
    const auto column = FindColumn(field);
    if (column == columns_.end())
        throw Error("Tabela nie ma kolumny " + field + '.');
    // The change sees the column as declared: its width may be 0 here although the grid shows 25
    // taken from the field.
    change(*column);
    ShowColumns();
}

void DataGrid::SetColumnVisible(const QString& field, bool visible)
{
    ChangeColumn(field, [&](GridColumn& column) { column.hidden = !visible; });
}

void DataGrid::SetColumnTitle(const QString& field, const QString& title)
{
    ChangeColumn(field, [&](GridColumn& column) { column.title = title; });
}

void DataGrid::Arrange(const std::vector<std::pair<QString, int>>& widths)
{
    AdoptFieldColumns();
    if (columns_.empty())
        waitingWidths_ = widths;
    view_->CloseEditor();
    // Walking backwards and moving each find to the front leaves the first name foremost. For
    // columns a, b, c, d and the names c, b, the steps give b, a, c, d and then c, b, a, d.
    for (auto entry = widths.rbegin(); entry != widths.rend(); ++entry) {
        const auto column = FindColumn(entry->first);
        if (column == columns_.end())
            continue;
        // Only replacing a declared width by another counts: 10 to 14 sets the flag, while 0 to 14
        // or 10 to 10 does not.
        arranged_ |= column->width > 0 && column->width != entry->second;
        column->width = entry->second;
        std::rotate(columns_.begin(), column, column + 1);
    }
    ShowColumns();
}

QString DataGrid::CellText(const DataRow& row, const GridColumn& column) const
{
    return model_->PlainText(row, column);
}

QString DataGrid::FooterText(const QString& field) const
{
    const int column = model_->ColumnOf(field);
    return column < 0 ? QString() : model_->FooterText(model_->Columns()[column]);
}

// --- Rows

int DataGrid::VisibleRowCount() const
{
    // Counted in plain rows, rounded down, though wrapped rows are taller. It is at least 1 even
    // when the viewport has next to no height.
    return std::max(1, view_->viewport()->height() / theme::kRowHeight);
}

std::vector<DataRow> DataGrid::ChosenRows() const
{
    std::vector<DataRow> rows;
    for (const Bookmark row : selected_)
        rows.emplace_back(*GetDataset(), row);
    if (rows.empty() && HasRows())
        rows.push_back(GetDataset()->CurrentRow());
    return rows;
}

void DataGrid::Select(Bookmark row, bool selected)
{
    // A call that would change nothing ends here, so handlers hear of real changes only. It also
    // guarantees that the search below finds the row.
    if (!HasRows() || !row || IsSelected(row) == selected)
        return;
    if (selected) {
        selected_.push_back(row);
        selectedIds_.insert(row.id);
    } else {
        // The base of a reverse iterator lies one past its element, hence the step back: in 4, 7,
        // 9 the search for 7 has its base at 9. Searching from the end makes ClearSelection quick.
        selected_.erase(std::find(selected_.rbegin(), selected_.rend(), row).base() - 1);
        selectedIds_.remove(row.id);
    }
    view_->viewport()->update();
    // Raised last, so a handler that asks for the selection sees the new state.
    onSelect(DataRow(*GetDataset(), row), selected);
}

void DataGrid::ClearSelection()
{
    // The count is fixed at the start, so a handler that selects rows again cannot keep the loop
    // going, and the test for emptiness covers one that deselects more.
    for (auto left = selected_.size(); left > 0 && !selected_.empty(); --left)
        Select(selected_.back(), false);
}

// --- Editing

void DataGrid::SetReadOnly(bool readOnly)
{
    link_.SetReadOnly(readOnly);
    if (readOnly)
        view_->CloseEditor();
    Redraw();
}

void DataGrid::FocusField(const QString& field)
{
    view_->FollowCursor(model_->ColumnOf(field));
}

/// A list that only shows the field leaves the focus to the editor beside it.
bool DataGrid::FocusEditableColumn(const QString& field)
{
    const int column = model_->ColumnOf(field);
    if (column < 0 || !model_->Columns()[column].editable)
        return false;
    FocusControl(*this);
    FocusField(field);
    return true;
}

QToolButton& DataGrid::CornerButton() const
{
    return view_->Corner();
}

QTableView& DataGrid::View() const
{
    return *view_;
}

namespace {

/// A grid shows at least this many rows, and as many more as it holds up to its usual height.
constexpr int kFewestRows = 2;
constexpr int kUsualRows = 7;

} // namespace

int DataGrid::HeightAroundRows() const
{
    const int titles = options_.titles ? view_->horizontalHeader()->sizeHint().height() : 0;
    const QScrollBar& across = *view_->horizontalScrollBar();
    const int scrollBar = across.maximum() > across.minimum() ? across.sizeHint().height() : 0;
    // `isHidden` rather than `isVisible`, which would be false for a footer whose grid has not
    // been shown yet.
    return titles + scrollBar + (footer_->isHidden() ? 0 : footer_->height()) + 2 * frameWidth();
}

QSize DataGrid::sizeHint() const
{
    constexpr int kWidest = 960;
    int width = 2 * RowMarker::kWidth;
    for (const GridColumn& column : model_->Columns())
        width += view_->WidthInPixels(column.width);
    // The minimum can exceed seven plain rows when wrapped rows are tall, so it wins then.
    return {std::min(width, kWidest),
            std::max(minimumSizeHint().height(), HeightAroundRows() + kUsualRows * theme::kRowHeight)};
}

QSize DataGrid::minimumSizeHint() const
{
    // The rows that it holds, so that a few rows are never cut by what stands below.
    const int held = std::min(model_->rowCount(), kUsualRows);
    // Counts plain heights first, then adds what taller rows have beyond that. If a plain row were
    // 24 high, three rows, one of them 60, would give 72 + 36 = 108. An empty grid still gets two
    // rows.
    int rows = std::max(held, kFewestRows) * theme::kRowHeight;
    for (int row = 0; row < held; ++row)
        rows += view_->rowHeight(row) - theme::kRowHeight;
    return {view_->WidthInPixels(kDefaultWidth), HeightAroundRows() + rows};
}

void DataGrid::FollowRows()
{
    if (!made_)
        return;
    // Redraw comes here often, so the layout is troubled only when the size differs. `leastSize_`
    // starts invalid, so the first call gets through.
    if (const QSize least = minimumSizeHint(); least != leastSize_) {
        leastSize_ = least;
        updateGeometry();
    }
}

DataGrid* FindFirstGrid(QWidget* within)
{
    if (auto* grid = dynamic_cast<DataGrid*>(within); grid || !within)
        return grid;
    const auto children = within->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (auto* grid = dynamic_cast<DataGrid*>(child))
            return grid;
    }
    // Only after all direct children have failed does the search go deeper, so a grid directly in
    // the widget wins over one nested in an earlier sibling.
    for (QWidget* child : children) {
        if (DataGrid* grid = FindFirstGrid(child))
            return grid;
    }
    return nullptr;
}
