/*
 * Builds and runs the single statement that stores one changed row. The constructor reads the
 * table's columns from the catalogue; `TargetsOf` pairs the row's cells with them by name, and a
 * `Writer` made for that one call turns the pairs into SQL, gathering parameters as it goes.
 * Insert and update read the stored values back into the cells. Update and delete raise an error
 * unless exactly one row was hit, which lets the caller's transaction undo them.
 */
#include "platform/dataset/target_table.h"

#include "platform/dataset/field.h"
#include "platform/postgres/db.h"

#include <algorithm>

/// A cell together with the table's column of the same name.
struct TargetTable::Target {
    QString QuotedName() const { return '"' + column->name + '"'; }
    // PostgreSQL refuses explicit values for generated columns in an ordinary INSERT or UPDATE.
    bool Writable() const { return cell->field->providerFlags.inUpdate && !column->generated; }

    const RowCell* cell;
    const Column* column;
    /// The query reads the column itself, not an expression that bears its name.
    bool direct;
};

class TargetTable::Writer {
public:
    Writer(const TargetTable& table, std::vector<Target> targets) : table_(table), targets_(std::move(targets)) {}

    void Insert()
    {
        QStringList names, values;
        for (const Target& target : targets_) {
            // Empty cells are left to the column's default.
            if (target.Writable() && !target.cell->value->IsBlank()) {
                names << target.QuotedName();
                values << Bind(*target.cell->value);
            }
        }
        // With no column to name, the empty lists would not be valid SQL, so `DEFAULT VALUES`
        // takes their place.
        const QString row = "(" + names.join(", ") + ") VALUES (" + values.join(", ") + ")";
        RunReturning("INSERT INTO " + table_.name_ + " " + (names.isEmpty() ? "DEFAULT VALUES" : row));
    }

    void Update(UpdateMode mode)
    {
        // Assignments are bound before the conditions. Changing "cena" from 10 to 12 by the key
        // "id" gives `SET "cena" = :0 WHERE "id" = :1 AND "cena" = :2`, with 12 as :0 and 10 as
        // :2. When no writable field changed, nothing is sent and no conflict can be noticed.
        QStringList assignments;
        for (const Target& target : targets_)
            if (target.Writable() && target.cell->field->IsChanged())
                assignments << target.QuotedName() + " = " + Bind(*target.cell->value);
        if (!assignments.isEmpty())
            ExpectOneRow(RunReturning("UPDATE " + table_.name_ + " SET " + assignments.join(", ") + Where(mode, true)));
    }

    void Delete(UpdateMode mode)
    {
        ExpectOneRow(Run("DELETE FROM " + table_.name_ + Where(mode, false)).AffectedRows());
    }

private:
    QString Bind(const Variant& value)
    {
        // The placeholder is the index of the value just added, so numbering starts at :0 for each
        // `Writer`.
        params_.Add(value);
        return ":" + QString::number(params_.NumberedCount() - 1);
    }

    /// The key, and the old values that must still be there: all of them, or by the key only those being written, so
    /// that a save never overwrites what another desk saved since the row was read.
    QString Where(UpdateMode mode, bool updating)
    {
        // One marked field is enough to set the primary key aside; from then on only marked fields
        // count as key.
        const bool keysMarked = std::any_of(targets_.begin(), targets_.end(), [](const Target& target) {
            return target.cell->field->providerFlags.inKey;
        });
        QStringList conditions;
        for (const Target& target : targets_) {
            const Field& field = *target.cell->field;
            const bool key = keysMarked ? field.providerFlags.inKey : target.column->primaryKey;
            const bool written = updating && target.Writable() && field.IsChanged();
            // Only a column the query reads directly can be compared, as an expression's value
            // need not equal what the table holds. A key is compared regardless of these tests.
            const bool compared = (mode == UpdateMode::WhereAll || written) && field.providerFlags.inWhere &&
                                  target.direct && target.column->comparable && field.Type() != FieldType::Blob;
            if (key || compared)
                conditions << target.QuotedName() + Comparison(target.cell->oldValue);
        }
        // Without a condition the statement would reach every row of the table.
        if (conditions.isEmpty())
            throw Error("Nie można odnaleźć rekordu w tabeli " + table_.name_ + ": nie określono klucza");
        return " WHERE " + conditions.join(" AND ");
    }

    QString Comparison(const Variant& oldValue)
    {
        // In SQL, `= NULL` is never true, so a null old value needs its own form.
        if (!oldValue.HasValue())
            return " IS NULL";
        // As a parameter, an empty text would travel as NULL.
        return oldValue.IsBlank() ? " = ''" : " = " + Bind(oldValue);
    }

    int RunReturning(const QString& sql)
    {
        QStringList names;
        std::vector<Variant*> cells;
        // `names` and `cells` grow together, so returned column 2 belongs to `cells[2]`.
        // Expressions are left out because the table's column would overwrite their computed
        // value.
        for (const Target& target : targets_) {
            if (target.direct && target.cell->field->Type() != FieldType::Blob) {
                names << target.QuotedName();
                cells.push_back(target.cell->value);
            }
        }
        const db::Result stored = Run(names.isEmpty() ? sql : sql + " RETURNING " + names.join(", "));
        // With no row or several, the cells stay as they were and the count decides what happens.
        if (stored.RowCount() == 1)
            for (int column = 0; column < stored.ColumnCount(); ++column)
                *cells[column] = stored.Value(0, column);
        return stored.AffectedRows();
    }

    db::Result Run(const QString& sql) const
    {
        db::Statement statement(sql);
        statement.params = params_;
        return db::Run(statement);
    }

    static void ExpectOneRow(int affected)
    {
        // The statement has already run here; raising the error is what gets it rolled back.
        if (affected == 0)
            throw RecordChangedError();
        if (affected > 1)
            throw Error("Zmiana objęłaby więcej niż jeden rekord");
    }

    const TargetTable& table_;
    std::vector<Target> targets_;
    db::Params params_;
};

// The cast to `regclass` finds the table by the search path, as the later statements do, and fails
// if there is none. System columns have negative numbers and are left out, as are dropped ones.
// Identity 'a' means GENERATED ALWAYS.
TargetTable::TargetTable(QString name) : name_(std::move(name))
{
    // Types of category U (bytea, json, xml) and arrays are too large, or have no equality.
    const db::Result columns = db::Rows(R"sql(
        SELECT CAST(a.attrelid AS bigint) AS table_oid, a.attname, a.attnum,
               EXISTS (SELECT 1 FROM pg_index i
                        WHERE i.indrelid = a.attrelid AND i.indisprimary AND a.attnum = ANY (i.indkey)) AS primary_key,
               a.attgenerated <> '' OR a.attidentity = 'a' AS generated,
               t.typcategory NOT IN ('U', 'A') AS comparable
          FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid
         WHERE a.attrelid = CAST(:0 AS regclass) AND a.attnum > 0 AND NOT a.attisdropped)sql",
                                        name_);
    for (const db::Row& row : columns) {
        oid_ = row["table_oid"].AsInt64();
        columns_.push_back({row["attname"].AsString(), row["attnum"].AsInt(), row["primary_key"].AsBool(),
                            row["generated"].AsBool(), row["comparable"].AsBool()});
    }
}

void TargetTable::Write(UpdateKind kind, UpdateMode mode, const std::vector<RowCell>& cells) const
{
    // The targets point into `cells` and `columns_`, so the writer must not outlive this call.
    Writer writer(*this, TargetsOf(cells));
    switch (kind) {
    case UpdateKind::Insert: return writer.Insert();
    case UpdateKind::Modify: return writer.Update(mode);
    case UpdateKind::Delete: return writer.Delete(mode);
    }
}

std::vector<TargetTable::Target> TargetTable::TargetsOf(const std::vector<RowCell>& cells) const
{
    // A query over a view or a union does not tell where its columns come from; then their names must do.
    const bool traceable = std::any_of(cells.begin(), cells.end(),
                                       [this](const RowCell& cell) { return cell.source.sourceTable == oid_; });
    std::vector<Target> targets;
    for (const RowCell& cell : cells) {
        const auto column = std::find_if(columns_.begin(), columns_.end(), [&](const Column& candidate) {
            return candidate.name.compare(cell.field->Name(), Qt::CaseInsensitive) == 0;
        });
        // With "orders" as the target joined to "customers", a customer's "name" is not written to
        // a column "name" of "orders". If marked as key it is kept, to help find the row. A cell
        // without a source table, such as an expression, is matched by name and can be written,
        // but is not direct while other cells are traceable, so it is neither compared, unless it
        // is a key, nor read back.
        const bool own = cell.source.sourceTable == oid_;
        const bool joined = traceable && !own && cell.source.sourceTable != 0;
        if (column != columns_.end() && (!joined || cell.field->providerFlags.inKey))
            targets.push_back({&cell, &*column, !traceable || (own && cell.source.sourceColumn == column->number)});
    }
    return targets;
}
