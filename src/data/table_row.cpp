/*
 * Builds and runs the statements that write single rows. SaveChanges and SaveChangedFields put the
 * values once read into the WHERE clause, so the database compares and writes in one step, and any
 * affected count other than 1 is raised as a changed record. TSqlBase holds a row's values by
 * column and writes them by key alone, without that comparison. Values to store travel as
 * parameters, while table names, column names and expressions are joined into the text and must be
 * valid SQL as they stand.
 */
#include "data/table_row.h"

#include "data/db.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/provider.h"
#include "platform/values/format.h"

// Blanks are settled before `==` is asked: null against an empty text gives true, a blank against
// "A" gives false.
bool SameStored(const Variant& left, const Variant& right)
{
    if (left.IsBlank() || right.IsBlank())
        return left.IsBlank() && right.IsBlank();
    return left == right;
}

std::optional<db::Row> SaveChanges(const QString& table, const QString& keyField, const Variant& key,
                                   const std::vector<ColumnChange>& changes, const QStringList& also,
                                   const QString& returning)
{
    db::Statement statement;
    // Adds the value and returns its placeholder, numbered in order of binding: the first is :0,
    // the next :1. Each piece of text carries its own number, so the pieces may be joined in
    // another order than they were bound.
    const auto bind = [&](const Variant& value) {
        statement.params.Add(value);
        return ":" + QString::number(statement.params.NumberedCount() - 1);
    };
    QStringList assignments, unchanged;
    for (const ColumnChange& change : changes) {
        // An unassigned `read` means the column was not read, so there is nothing to compare with
        // and the value is written in any case.
        if (!change.read.IsUnassigned() && SameStored(change.value, change.read))
            continue;
        assignments << change.column + " = " + bind(change.value);
        if (!change.guarded || change.read.IsUnassigned())
            continue;
        // As a parameter, an empty text would travel as NULL.
        const Variant& read = change.read;
        // A null needs IS NULL, since `= NULL` is never true in SQL and would refuse each save of
        // a column that was empty.
        const QString held = !read.HasValue() ? " IS NULL" : read.IsBlank() ? " = ''" : " = " + bind(read);
        unchanged << (change.readFrom.isEmpty() ? table + "." + change.column : change.readFrom) + held;
    }
    // With nothing to write no statement is sent, so a row that has meanwhile gone is not noticed
    // here.
    if (assignments.isEmpty())
        return std::nullopt;
    unchanged << table + "." + keyField + " = " + bind(key);
    // For table t, key id and a status read as "A" and now "B", the text is UPDATE t SET status =
    // :0 WHERE t.status = :1 AND t.id = :2.
    statement.text = "UPDATE " + table + " SET " + (assignments + also).join(", ") + " WHERE " +
                     unchanged.join(" AND ") + (returning.isEmpty() ? QString() : " RETURNING " + returning);
    const db::Result result = db::Run(statement);
    // A missing key and a failed guard both give 0 rows and are not told apart.
    if (result.AffectedRows() != 1)
        throw RecordChangedError();
    if (returning.isEmpty())
        return std::nullopt;
    return result[0];
}

void SaveChangedFields(const RowUpdate& update, const QString& table, const QString& keyField, const QStringList& fields,
                       bool makeRow, const QHash<QString, QString>& readFrom)
{
    // Without `makeRow` the work goes to SaveChanges, which also drops a field that only went from
    // null to an empty text.
    if (!makeRow) {
        std::vector<ColumnChange> changes;
        for (const QString& name : fields)
            if (const Field& field = update[name]; field.IsChanged())
                changes.push_back({.column = name,
                                   .value = field.Value(),
                                   .read = field.OldValue(),
                                   .readFrom = readFrom.value(name)});
        SaveChanges(table, keyField, update[keyField].Value(), changes);
        return;
    }
    db::Statement statement;
    const auto bind = [&](const Variant& value) {
        statement.params.Add(value);
        return ":" + QString::number(statement.params.NumberedCount() - 1);
    };
    const QString key = bind(update[keyField].Value());
    // The key opens the column list so that a new row gets it, but it is not among the
    // assignments.
    QStringList columns{keyField}, values{key}, assignments, unchanged;
    for (const QString& name : fields) {
        const Field& field = update[name];
        if (!field.IsChanged())
            continue;
        columns << name;
        values << bind(field.Value());
        // EXCLUDED is the row that the INSERT proposed, so the update reuses its values without
        // binding them again.
        assignments << name + " = EXCLUDED." + name;
        const Variant old = field.OldValue();
        // As a parameter, an empty text would travel as NULL.
        const QString held = !old.HasValue() ? " IS NULL" : old.IsBlank() ? " = ''" : " = " + bind(old);
        // The table's name is needed before the column: within DO UPDATE a bare name could mean
        // the stored row or EXCLUDED, and PostgreSQL rejects it as ambiguous.
        unchanged << readFrom.value(name, table + "." + name) + held;
    }
    // When no field was changed, no row is made either.
    if (assignments.isEmpty())
        return;
    // The guards count only when the key already exists; a new row goes in unchecked. If the row
    // exists and a guard fails, nothing is written and the count is 0. ON CONFLICT needs a unique
    // index or constraint on `keyField`.
    statement.text = "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" + values.join(", ") +
                     ") ON CONFLICT (" + keyField + ") DO UPDATE SET " + assignments.join(", ") + " WHERE " +
                     unchanged.join(" AND ");
    if (db::Run(statement).AffectedRows() != 1)
        throw RecordChangedError();
}

// `values_` takes its size from the member `columns_`, not from the parameter, which has been
// moved from. This relies on `columns_` being declared before `values_`.
TSqlBase::TSqlBase(QString table, QStringList columns, int keyCount)
    : table_(std::move(table)), columns_(std::move(columns)), keyCount_(keyCount), values_(columns_.size())
{
    // Of names that differ only in case, the first keeps its place in the index.
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (const QString name = columns_[i].toLower(); !index_.contains(name))
            index_.insert(name, i);
}

qsizetype TSqlBase::IndexOf(const QString& column) const
{
    // The name is tried as given first, so a lower-case one is found without making a lowered
    // copy.
    auto found = index_.constFind(column);
    if (found == index_.cend())
        found = index_.constFind(column.toLower());
    if (found == index_.cend())
        throw Error(Format("Nie znaleziono pola '%s'", column));
    return *found;
}

void TSqlBase::SetValue(const QString& column, const Variant& value)
{
    values_[IndexOf(column)] = value;
}

void TSqlBase::Clear()
{
    dataset_ = nullptr;
    // Null is not the same as never set: an Update after Clear writes NULL into each non-key
    // column that has not been given a value since.
    values_.assign(columns_.size(), Variant::Null());
}

QString TSqlBase::BuildKeyWhere() const
{
    QStringList conditions;
    // At least one column is taken, so even with a `keyCount` of 0 the statement is tied to the
    // first column instead of reaching the whole table.
    for (const QString& column : columns_.mid(0, std::max(keyCount_, 1)))
        conditions << column + " = :" + column;
    return " WHERE " + conditions.join(" AND ");
}

db::Statement TSqlBase::WithValues(const QString& sql) const
{
    db::Statement statement(sql);
    // Parameters bear the column names, which is why the texts write `:column`. Columns that the
    // text does not mention are set as well.
    for (qsizetype i = 0; i < columns_.size(); ++i)
        statement.params.Set(columns_[i], values_[i]);
    return statement;
}

void TSqlBase::Insert()
{
    QStringList filled;
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (!values_[i].IsBlank())
            filled << columns_[i];
    // The colon before %s serves the first name and the separator the rest: id and kod give (id,
    // kod) VALUES (:id, :kod).
    db::Run(WithValues(Format("INSERT INTO %s (%s) VALUES (:%s)", table_, filled.join(", "), filled.join(", :"))));
}

void TSqlBase::Update()
{
    QStringList assignments;
    // Starts after the key, so the key columns only find the row. When no other column was set,
    // nothing is run.
    for (qsizetype i = keyCount_; i < columns_.size(); ++i)
        if (!values_[i].IsUnassigned())
            assignments << columns_[i] + " = :" + columns_[i];
    if (!assignments.isEmpty())
        db::Run(WithValues("UPDATE " + table_ + " SET " + assignments.join(", ") + BuildKeyWhere()));
}

void TSqlBase::Delete()
{
    db::Run(WithValues("DELETE FROM " + table_ + BuildKeyWhere()));
}

bool TSqlBase::Select()
{
    const auto row = db::FirstRow(WithValues("SELECT * FROM " + table_ + BuildKeyWhere()));
    // Goes through the virtual SetValue, key columns included, so a derived class that overrides
    // it sees each value read.
    if (row)
        for (const QString& column : columns_)
            SetValue(column, (*row)[column]);
    return row.has_value();
}

void TSqlBase::LoadFromDataSet(Dataset& dataset)
{
    // The dataset is remembered even when it is not active. Columns for which it has no field keep
    // their former values.
    dataset_ = &dataset;
    if (!dataset.Active())
        return;
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (const Field* field = dataset.FindField(columns_[i]))
            values_[i] = field->Value();
}

void TSqlBase::LoadFromDataSet(Dataset& dataset, const std::vector<Field*>& fields)
{
    dataset_ = &dataset;
    if (!dataset.Active())
        return;
    // `fields` must have an entry for each column, as it is read by the column's place without a
    // check of its length.
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (const Field* field = fields[i])
            values_[i] = field->Value();
}

void TSqlBase::SaveToDataSet(Dataset& dataset)
{
    dataset_ = &dataset;
    if (!dataset.Active())
        return;
    dataset.Edit();
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (Field* field = dataset.FindField(columns_[i]))
            field->SetValue(values_[i]);
}
