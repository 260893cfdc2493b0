/*
 * Serves the rows of a linked dataset to Qt's views and works out the texts of cells, titles and
 * the footer. Cell values are read from the dataset at each call, but the number of rows is a copy
 * that changes only in CountRows, so CountRows has to run after the dataset grows, shrinks or
 * closes. A cell's text goes from data through PlainText to Text, which may look up names that
 * LearnNames has gathered beforehand. A fetch that a view asks for blocks further ones until the
 * rows are counted again.
 */
#include "platform/ui/grid/grid_model.h"

#include "platform/ui/markup.h"
#include "platform/values/error.h"
#include "platform/values/format.h"

namespace {

// The pattern applies to numbers, times and dates; any other value keeps its plain text.
QString Formatted(const Variant& value, const QString& pattern)
{
    if (value.IsNumber())
        return FormatNumber(value.AsDecimal(), pattern);
    if (value.GetKind() == Variant::Kind::Time)
        return FormatTime(value.AsTime(), pattern);
    return value.IsTemporal() ? FormatDateTime(value.AsDateTime(), pattern) : value.AsString();
}

} // namespace

int GridModel::ColumnOf(const QString& field) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (columns_[column].field.compare(field, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

Dataset* GridModel::OpenDataset() const
{
    Dataset* dataset = link_.GetDataset();
    return dataset && dataset->Active() ? dataset : nullptr;
}

Field* GridModel::FieldOf(const GridColumn& column) const
{
    const Dataset* dataset = OpenDataset();
    return dataset ? dataset->FindField(column.field) : nullptr;
}

std::optional<DataRow> GridModel::Row(int index) const
{
    const Dataset* dataset = OpenDataset();
    if (!dataset || index < 0 || index >= dataset->RowCount())
        return std::nullopt;
    return dataset->RowAt(index);
}

void GridModel::SetColumns(std::vector<GridColumn> columns)
{
    // Resetting the model would scroll the view back to its first row.
    const int before = columnCount();
    const int after = static_cast<int>(columns.size());
    if (after > before)
        beginInsertColumns({}, before, after - 1);
    else if (after < before)
        beginRemoveColumns({}, after, before - 1);
    // The exchange has to stand between the begin and end calls, as Qt requires. Going from 5
    // columns to 3 announces the removal of 3 and 4, whichever columns were really dropped, so the
    // titles of all that remain are announced as changed below.
    columns_ = std::move(columns);
    if (after > before)
        endInsertColumns();
    else if (after < before)
        endRemoveColumns();
    if (after > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, after - 1);
}

// Announces only the difference at the end: with 50 rows known and 80 in the dataset, rows 50 to
// 79 are inserted. An equal count sends no signal, even if the rows themselves differ.
void GridModel::CountRows()
{
    const Dataset* dataset = OpenDataset();
    const int rows = dataset ? dataset->RowCount() : 0;
    fetchFailed_ = false;
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
}

// `endRow` is exclusive. The range is cut to the rows that exist, so callers may pass one that
// reaches past either end.
void GridModel::LearnNames(int firstRow, int endRow)
{
    for (const GridColumn& column : columns_) {
        if (const Field* field = column.dictionary.isEmpty() ? nullptr : FieldOf(column))
            names_.Learn(column.dictionary, *field, std::max(firstRow, 0), std::min(endRow, field->Owner().RowCount()));
    }
}

QString GridModel::Text(const DataRow& row, const GridColumn& column) const
{
    // The order decides: a column's own function wins over its tick, the tick over the dictionary,
    // and the dictionary over the format.
    if (column.text)
        return column.text(row);
    if (column.tick)
        return IsTicked(row, column) ? "Tak" : "Nie";
    if (!column.dictionary.isEmpty())
        return names_.NameOf(column.dictionary, row[column.field].AsString());
    return column.format.isEmpty() ? row.DisplayText(column.field) : Formatted(row[column.field], column.format);
}

QString GridModel::PlainText(const DataRow& row, const GridColumn& column) const
{
    return column.rich ? MarkupToPlainText(Text(row, column)) : Text(row, column);
}

bool GridModel::IsTicked(const DataRow& row, const GridColumn& column) const
{
    const Variant value = row[column.field];
    // A field without a value is unticked, even if its text would equal that of the checked value.
    return value.HasValue() && value.AsString() == column.tick->checked.AsString();
}

QString GridModel::FooterText(const GridColumn& column) const
{
    if (column.footer)
        return column.footer();
    const Field* field = FieldOf(column);
    if (!column.summed || !field)
        return {};

    // Stays empty until a row counts, which keeps a blank footer apart from a sum of zero: 10,
    // null and 5 give 15, while nulls alone give no text. Only rows already fetched are added.
    std::optional<Decimal> sum;
    for (int index = 0; const auto row = Row(index); ++index) {
        const Variant value = row->Value(*field);
        if (value.HasValue() && (!column.summedIn || column.summedIn(*row)))
            sum = sum.value_or(0) + value.AsDecimal();
    }
    if (!sum)
        return {};
    return column.format.isEmpty() ? field->Formatted(*sum) : FormatNumber(*sum, column.format);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    const auto row = Row(index.row());
    if (!row)
        return {};
    const GridColumn& column = columns_[index.column()];
    // An exception must not pass through Qt's code that calls this, so the error's text takes the
    // place of the cell's.
    try {
        if (role == Qt::CheckStateRole && column.tick)
            return IsTicked(*row, column) ? Qt::Checked : Qt::Unchecked;
        return role == Qt::DisplayRole ? PlainText(*row, column) : QVariant();
    } catch (const std::exception& error) {
        return role == Qt::DisplayRole ? ErrorText(error) : QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return QString(columns_[section].title).replace('~', ' ').simplified();
}

bool GridModel::canFetchMore(const QModelIndex&) const
{
    const Dataset* dataset = OpenDataset();
    return dataset && !dataset->AllFetched() && !dataset->ControlsDisabled() && !fetchFailed_;
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // Set before the call, because counting the rows during the fetch would clear it; set
    // afterwards, it would block the next fetch.
    fetchFailed_ = true; // until the new rows are counted
    Guarded([this] { OpenDataset()->FetchMore(); });
}
