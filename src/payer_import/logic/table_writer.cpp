/*
 * Builds one upsert and one delete statement from a description of a table's columns and runs them
 * over batches of rows sent as text arrays. The constructor reads the column types from the
 * catalogue and chains four queries: u unnests the arrays, s casts them, e adds the computed
 * columns, f keeps the rows that meet the conditions. The update, the insert and the delete all
 * work from f. Run binds the arrays by position, so callers must give them in the order of
 * Carried().
 */
#include "payer_import/logic/table_writer.h"

#include "platform/postgres/db.h"

#include <QStringList>

#include <map>

namespace {

QString Quoted(const char* name)
{
    return '"' + QString(name) + '"';
}

/// The types of a table's columns, for the casts of the text arrays.
std::map<QString, QString> ColumnTypes(const QString& table)
{
    std::map<QString, QString> types;
    // The cast to regclass raises an error when the table does not exist. format_type keeps the
    // length, as in "character varying(10)", and an explicit cast to such a type cuts a longer
    // text instead of refusing it.
    for (const db::Row& row : db::Rows(R"sql(SELECT a.attname, format_type(a.atttypid, a.atttypmod)
                                               FROM pg_attribute a
                                              WHERE a.attrelid = CAST(:0 AS regclass) AND a.attnum > 0
                                                AND NOT a.attisdropped)sql",
                                       table.toLower()))
        types[row[0].AsString()] = row[1].AsString();
    return types;
}

} // namespace

TableWriter::TableWriter(TableMapping mapping) : mapping_(std::move(mapping))
{
    const std::map<QString, QString> types = ColumnTypes(mapping_.table);
    QStringList unnested, aliases, typed, expressions, keyMatch, updates, stored, updated, inserted, fromF;
    QString probe;
    for (const TableColumn& column : mapping_.columns) {
        const QString name = Quoted(column.column);
        if (column.expression) {
            expressions << QString("(%1) AS %2").arg(column.expression, name);
        } else {
            // A column that the table does not have, such as one carried only for the expressions,
            // is cast to text.
            const auto type = types.find(QString(column.column).toLower());
            const QString cast = type == types.end() ? "text" : type->second;
            // Numbered before the column is added, and expressions take no number: a value, an
            // expression and a value get :0, none and :1.
            const int parameter = static_cast<int>(carried_.size());
            unnested << QString(":%1::text[]").arg(parameter);
            aliases << QString("c%1").arg(parameter);
            typed << QString("CAST(u.c%1 AS %2) AS %3").arg(parameter).arg(cast, name);
            // Points into mapping_.columns, so that vector must not change once the writer is
            // made.
            carried_.push_back(&column);
        }
        if (column.use == ColumnUse::Key) {
            keyMatch << QString("t.%1 = f.%1").arg(name);
            // The batch's keys as one array let the table be probed by its index, however stale its statistics.
            if (probe.isEmpty())
                probe = QString("t.%1 = ANY(ARRAY(SELECT f.%1 FROM f))").arg(name);
        } else if (column.use == ColumnUse::NullableKey)
            keyMatch << QString("t.%1 IS NOT DISTINCT FROM f.%1").arg(name);
        if (column.use == ColumnUse::Written) {
            const QString value = column.updating ? QString(column.updating) : "f." + name;
            updates << QString("%1 = %2").arg(name, value);
            stored << "t." + name;
            updated << value;
        }
        if (column.use != ColumnUse::Source && column.use != ColumnUse::KeySource) {
            inserted << name;
            fromF << "f." + name;
        }
    }
    // Both statements join these conditions into their WHERE, so a mapping without a Key or
    // NullableKey would give malformed SQL.
    Q_ASSERT(!keyMatch.isEmpty());
    const QString table = mapping_.table;
    const QString conditions =
        mapping_.conditions.empty()
            ? QString()
            : " WHERE " + QStringList(mapping_.conditions.begin(), mapping_.conditions.end()).join(" AND ");
    // In f the rows of e are named s again, so a condition can use computed columns as well as
    // carried ones. An expression sees only the carried columns.
    const QString source = QString("WITH u AS (SELECT * FROM unnest(%1) AS u(%2)), s AS (SELECT %3 FROM u), "
                                   "e AS (SELECT s.*%4 FROM s), f AS (SELECT * FROM e AS s%5)")
                               .arg(unnested.join(", "), aliases.join(", "), typed.join(", "),
                                    expressions.isEmpty() ? QString() : ", " + expressions.join(", "), conditions);
    if (!probe.isEmpty())
        keyMatch << probe;
    const QString match = keyMatch.join(" AND ");
    // A row that the package brings again as it is stays untouched: most of a new version is the old one.
    const QString changed =
        updates.isEmpty()
            ? QString()
            : QString(", changed AS (UPDATE %1 AS t SET %2 FROM f WHERE %3 AND (%4) IS DISTINCT FROM (%5) RETURNING 1)")
                  .arg(table, updates.join(", "), match, stored.join(", "), updated.join(", "));
    // All parts of the statement see the table as it was before it began, so the insert does not
    // depend on what the update did. For the same reason two rows with one new key in a batch
    // would both be inserted: keys must be unique within a batch.
    upsert_ = source + changed +
              QString(" INSERT INTO %1 (%2) SELECT %3 FROM f WHERE NOT EXISTS (SELECT 1 FROM %1 AS t WHERE %4)")
                  .arg(table, inserted.join(", "), fromF.join(", "), match);
    // The mapping's conditions hold here too: a row that fails them deletes nothing.
    delete_ = source + QString(" DELETE FROM %1 AS t USING f WHERE %2").arg(table, match);
}

void TableWriter::Upsert(std::vector<Variant::List> columns) const
{
    Run(upsert_, std::move(columns));
}

void TableWriter::Delete(std::vector<Variant::List> columns) const
{
    Run(delete_, std::move(columns));
}

void TableWriter::Run(const QString& statement, std::vector<Variant::List> columns) const
{
    Q_ASSERT(columns.size() == carried_.size());
    // An empty batch runs no statement. Only the first array is looked at, so all must be of one
    // length: unnest would fill the shorter ones with nulls.
    if (columns.empty() || columns.front().empty())
        return;
    db::Statement prepared;
    prepared.text = statement;
    for (Variant::List& column : columns) {
        // PostgreSQL refuses to cast an empty text to a number or a date, while a null passes
        // through any cast.
        for (Variant& cell : column)
            if (cell.IsBlank())
                cell = Variant::Null();
        prepared.params.Add(Variant(std::move(column)));
    }
    db::Run(prepared);
}
