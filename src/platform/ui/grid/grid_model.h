// A dataset as Qt's table model, and what each cell of a data grid shows.
#pragma once

#include "platform/ui/grid/code_names.h"

#include <QAbstractTableModel>

class GridModel : public QAbstractTableModel {
public:
    GridModel(const DataLink& link, QObject* parent) : QAbstractTableModel(parent), link_(link) {}

    const std::vector<GridColumn>& Columns() const { return columns_; }
    /// -1 when no column shows the field.
    int ColumnOf(const QString& field) const;
    /// Null while the dataset is closed.
    Dataset* OpenDataset() const;
    Field* FieldOf(const GridColumn& column) const;
    /// Nothing for a row that the dataset has lost while its controls were disabled.
    std::optional<DataRow> Row(int index) const;

    void SetColumns(std::vector<GridColumn> columns);
    void SetColumnWidth(int column, int characters) { columns_[column].width = characters; }
    /// Takes over the dataset's number of rows.
    void CountRows();

    CodeNames& Names() { return names_; }
    void LearnNames(int firstRow, int endRow);

    /// Markup in a rich column.
    QString Text(const DataRow& row, const GridColumn& column) const;
    QString PlainText(const DataRow& row, const GridColumn& column) const;
    bool IsTicked(const DataRow& row, const GridColumn& column) const;
    QString FooterText(const GridColumn& column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    const DataLink& link_;
    std::vector<GridColumn> columns_;
    int rows_ = 0;
    /// Keeps a view that wants more rows from raising the same error over and over.
    bool fetchFailed_ = false;
    CodeNames names_;
};
