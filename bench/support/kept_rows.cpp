#include "bench/support/kept_rows.h"

#include "data/db.h"

namespace {

db::Statement WithValues(const QString& sql, const std::vector<Variant>& values)
{
    db::Statement statement(sql);
    for (const Variant& value : values)
        statement.params.Add(value);
    return statement;
}

} // namespace

KeptRows::KeptRows(const QString& table, const QStringList& key, const QString& where,
                   const std::vector<Variant>& values)
    : table_(table), where_(where), values_(values)
{
    static int copies = 0;
    copy_ = QString("kept_rows_%1").arg(++copies);
    QStringList matches;
    for (const QString& column : key)
        matches << QString("k.%1 = t.%1").arg(column);
    matches_ = matches.join(" AND ");
    columns_ = db::Scalar<QString>(R"sql(
        SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) FROM pg_attribute
         WHERE attrelid = CAST(:0 AS regclass) AND attnum > 0 AND NOT attisdropped AND attgenerated = '')sql",
                                   table);
    db::Run(
        WithValues(QString("CREATE TEMP TABLE %1 AS SELECT * FROM %2 WHERE %3").arg(copy_, table_, where_), values_));
}

KeptRows::~KeptRows()
{
    Restore();
    db::Execute(QString("DROP TABLE %1").arg(copy_));
}

void KeptRows::Restore()
{
    db::Run(WithValues(QString("DELETE FROM %1 t WHERE (%2) AND NOT EXISTS (SELECT 1 FROM %3 k WHERE %4)")
                           .arg(table_, where_, copy_, matches_),
                       values_));
    QStringList fromCopy;
    for (const QString& column : columns_.split(", "))
        fromCopy << "k." + column;
    db::Execute(
        QString("UPDATE %1 t SET (%2) = (%3) FROM %4 k WHERE %5 AND CAST(ROW(t.*) AS text) <> CAST(ROW(k.*) AS text)")
            .arg(table_, columns_, fromCopy.join(", "), copy_, matches_));
    db::Execute(QString("INSERT INTO %1 (%2) SELECT %2 FROM %3 k WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE %4)")
                    .arg(table_, columns_, copy_, matches_));
}
