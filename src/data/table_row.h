// One row of one table, written from code. It makes its own statements from the names of its columns.
#pragma once

#include "platform/postgres/result.h"
#include "platform/postgres/statement.h"

#include <QHash>

#include <optional>
#include <vector>

class Dataset;
class Field;
struct RowUpdate;

/// For a form that writes a table of its query's joins itself. Writes into the row of `table` whose `keyField` is the
/// row's, only the `fields` (named as the table's columns) that the user changed, so that what another desk saved in
/// the others stays; each of them must still hold what the form read, or the save is refused as a row changed by
/// another user. `readFrom` gives the expression, over `table`, of a field that the query read through a view. With
/// `makeRow`, a table without the row gets it.
void SaveChangedFields(const RowUpdate& update, const QString& table, const QString& keyField, const QStringList& fields,
                       bool makeRow = false, const QHash<QString, QString>& readFrom = {});

/// One column of a write that keeps what another desk saved: the value to store and the one that the writer read. A
/// column that was not read is written as it is, unguarded.
struct ColumnChange {
    QString column;
    Variant value;
    Variant read;
    /// The column must still hold what was read, or the write is refused. A column that follows from others, which
    /// are guarded themselves, need not be.
    bool guarded = true;
    /// The expression, over the table, that the column was read through; the column itself when empty.
    QString readFrom = {};
};

/// Writes into the row of `table` whose `keyField` holds `key` the changes whose value differs from what was read,
/// together with the `also` assignments (such as a raised version), which are written only with a change. Refused
/// with RecordChangedError when the row is gone or a guarded column no longer holds what was read. The row as
/// `returning` names its columns; none when nothing was to be written.
std::optional<db::Row> SaveChanges(const QString& table, const QString& keyField, const Variant& key,
                                   const std::vector<ColumnChange>& changes, const QStringList& also = {},
                                   const QString& returning = {});

/// Whether two values store the same: a null and an empty text do.
bool SameStored(const Variant& left, const Variant& right);

/// A column that was never set is left out of every statement. Null is written by Update and left out by Insert, so
/// that the table's default applies.
class TSqlBase {
public:
    /// The first `keyCount` of `columns` are the key.
    TSqlBase(QString table, QStringList columns, int keyCount = 1);
    virtual ~TSqlBase() = default;

    const Variant& GetValue(const QString& column) const { return values_[IndexOf(column)]; }
    /// The value of the column at this place among the columns.
    const Variant& ValueAt(qsizetype index) const { return values_[index]; }
    /// The place of the column among the columns, whatever its case; raises when there is none.
    qsizetype IndexOf(const QString& column) const;
    /// Stores the value of the column at this place without going through SetValue.
    void SetValueAt(qsizetype index, const Variant& value) { values_[index] = value; }
    virtual void SetValue(const QString& column, const Variant& value);
    /// Sets every column to Null and forgets the dataset.
    virtual void Clear();

    virtual void Insert();
    virtual void Update();
    virtual void Delete();
    /// Reads the row of this key through SetValue. False, and nothing changes, when there is none.
    virtual bool Select();

    /// Takes the current record's fields that are columns, without going through SetValue.
    void LoadFromDataSet(Dataset& dataset);
    /// The same with the record's fields of the columns found beforehand, in the order of the columns; null where the
    /// record has none.
    void LoadFromDataSet(Dataset& dataset, const std::vector<Field*>& fields);
    /// Writes the columns into the current record, and leaves it in edit.
    void SaveToDataSet(Dataset& dataset);
    /// The one that the row was last loaded from or saved to.
    Dataset* DataSet() const { return dataset_; }
    /// Keeps the columns and forgets the dataset: what is set afterwards stays in the row.
    void ForgetDataSet() { dataset_ = nullptr; }

private:
    QString BuildKeyWhere() const;
    db::Statement WithValues(const QString& sql) const;

    QString table_;
    QStringList columns_;
    /// Each column's index by its name in lower case: a position's row looks its columns up by name thousands of
    /// times a second in a bulk run.
    QHash<QString, qsizetype> index_;
    int keyCount_;
    std::vector<Variant> values_;
    Dataset* dataset_ = nullptr;
};
