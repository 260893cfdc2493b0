/*
 * Sends the pending changes of a dataset to its table inside one transaction or savepoint, and
 * takes them out of the log only after the last statement has succeeded. Each logged row is
 * mirrored into a one-row dataset, passed through the hooks and written by a `TargetTable`, which
 * puts the stored values back into the mirror's edit buffer. The buffers are collected on the way
 * and merged into the real store at the end, so a failure halfway leaves every change pending.
 */
#include "platform/dataset/provider.h"

#include "platform/dataset/dataset_internals.h"
#include "platform/dataset/target_table.h"
#include "platform/postgres/db.h"
#include "platform/postgres/sql_text.h"

namespace {

UpdateKind KindOf(RowStatus status)
{
    if (status == RowStatus::Modified)
        return UpdateKind::Modify;
    // Rows come from the log, which a row leaves when it becomes unmodified, so what remains here
    // is a delete.
    return status == RowStatus::Inserted ? UpdateKind::Insert : UpdateKind::Delete;
}

} // namespace

struct Provider::AppliedRow {
    int id;
    RowStore::Cells values;
};

Field& RowUpdate::operator[](const QString& field) const
{
    return row[field];
}

Provider::Provider(Dataset& dataset) : dataset_(dataset) {}

Provider::~Provider() = default;

bool Provider::Apply()
{
    if (dataset_.d_->store.Columns().empty() && tableName.isEmpty() && !beforeUpdateRecord) {
        dataset_.MergeChangeLog();
        return true;
    }

    // The loop walks a copy, so a hook that changes the dataset's own store does not disturb it.
    const RowStore pending = dataset_.d_->store;
    std::vector<AppliedRow> applied;
    // Declared outside the lambda so that the handler learns the kind of the row that failed.
    UpdateKind kind = UpdateKind::Modify;
    const auto writeAll = [&] {
        int id = Dataset::Internals::kNoRow;
        Dataset row;
        row.d_->MirrorStructure(dataset_, id);
        for (const int changed : pending.Log()) {
            id = changed;
            kind = KindOf(pending.Status(id));
            row.d_->MirrorRow(pending, id);
            RowUpdate update{row, kind};
            ApplyRow(update);
            applied.push_back({id, row.d_->editBuffer});
        }
    };
    try {
        // An error that the handler may swallow must leave nothing behind in somebody else's transaction.
        if (db::IsTransactionOpen() && onUpdateError)
            db::UnderSavepoint(writeAll);
        else
            db::InTransaction(writeAll);
    } catch (const Error& error) {
        if (!onUpdateError)
            throw;
        onUpdateError(error, kind);
        return false;
    }
    Merge(applied);
    return true;
}

void Provider::ApplyRow(RowUpdate& update)
{
    beforeUpdateRecord(update);
    // A hook that sets `applied` skips only the statement; `afterUpdateRecord` still fires.
    if (!update.applied)
        Write(update);
    afterUpdateRecord(update);
}

void Provider::Write(RowUpdate& update)
{
    Dataset::Internals& row = *update.row.d_;
    const std::vector<db::ColumnInfo>& columns = dataset_.d_->store.Columns();
    std::vector<RowCell> cells;
    for (const Field* field : update.row.Fields()) {
        if (field->Kind() != FieldKind::Column)
            continue;
        // Fields may outnumber the query's columns: with three columns, slot 4 gets an empty
        // `ColumnInfo`, thus no source table. The cell points into the edit buffer, so returned
        // values land there directly.
        const int slot = field->slot_;
        cells.push_back({field, slot < std::ssize(columns) ? columns[slot] : db::ColumnInfo{},
                         row.store.OldValue(row.CurrentId(), slot), &row.editBuffer[slot]});
    }
    Table().Write(update.kind, updateMode, cells);
}

const TargetTable& Provider::Table()
{
    const QString name = tableName.isEmpty() ? db::MainTableName(dataset_.d_->openedQuery.text) : tableName;
    if (name.isEmpty())
        dataset_.d_->Fail("Nie określono tabeli, do której należy zapisać zmiany");
    // Building a `TargetTable` queries the catalogue, so it is kept until the name differs.
    if (!table_ || table_->Name() != name)
        table_ = std::make_unique<TargetTable>(name);
    return *table_;
}

void Provider::Merge(const std::vector<AppliedRow>& applied)
{
    Dataset::Internals& rows = *dataset_.d_;
    // Still inside an outer transaction, the writes may yet be undone. The snapshot is taken
    // before the merge below, so a rollback makes the changes pending again, provided the dataset
    // is still alive.
    if (db::IsTransactionOpen()) {
        db::OnRollback([dataset = &dataset_, alive = std::weak_ptr(rows.lifetime), before = dataset_.TakeSnapshot()] {
            if (!alive.expired())
                Guarded([&] { dataset->Restore(before); });
        });
    }
    rows.DropEdit();
    for (const AppliedRow& row : applied)
        if (rows.Exists(row.id))
            rows.store.Merge(row.id, row.values);
    rows.Rebuild(rows.CurrentId(), dataset_.CurrentIndex());
}
