/*
 * Builds SQL text from a table dictionary's definition and turns result rows back into items.
 * ItemColumns fixes the column order as code, name, edit code, then details; grouping and sorting
 * refer to those positions by number, so they must change together. CurrentRows filters on the
 * current condition, while AnyRows keeps old rows and flags them. DictQueryParams supplies the
 * named parameters that go with these queries.
 */
#include "data/dictionaries/queries.h"

#include "core/app_context.h"

namespace {

QString Where(const QStringList& conditions)
{
    const QString all = AllOf(conditions);
    return all.isEmpty() ? QString() : " WHERE " + all;
}

QString CurrentRows(const TSluDefin& defin)
{
    return " FROM " + defin.location + " SL" +
           Where({defin.fixedCondition, defin.userCondition, defin.currentCondition});
}

QStringList ItemColumns(const TSluDefin& defin)
{
    // Without an edit code column the code itself, as text, fills kod_mnem, so position 3 exists
    // in either case.
    const QString editCode =
        defin.editCodeColumn.isEmpty() ? "CAST(" + defin.codeColumn + " AS VARCHAR(40))" : defin.editCodeColumn;
    return QStringList{defin.codeColumn + " AS kod", defin.nameColumn + " AS naz", editCode + " AS kod_mnem"} +
           DetailColumns(defin);
}

/// Grouped rather than DISTINCT, which would not allow an order by an expression over the code.
QString GroupedAndOrdered(const TSluDefin& defin, DictOrder order)
{
    // Two detail columns make five positions, "1,2,3,4,5"; none makes "1,2,3".
    QStringList positions;
    for (qsizetype position = 1; position <= ItemColumns(defin).size(); ++position)
        positions << QString::number(position);

    // Edit code order falls back to the code order when there is no such column: position 3 is
    // then the code cast to text, which would put 10 before 2.
    const QString byCode = defin.codeSortExpression.isEmpty() ? "1" : defin.codeSortExpression;
    QString sort = byCode;
    if (order == DictOrder::Name)
        sort = "2";
    else if (order == DictOrder::EditCode && !defin.editCodeColumn.isEmpty())
        sort = "3";
    return " GROUP BY " + positions.join(',') + " ORDER BY " + sort;
}

/// Also the rows that are no longer current, with a column that tells them apart.
QString AnyRows(const TSluDefin& defin, const QStringList& columns, const QString& condition)
{
    // IS NOT FALSE makes a condition that yields NULL count as current.
    const QString current = defin.currentCondition.isEmpty() ? "TRUE" : defin.currentCondition;
    return '(' + current + ") IS NOT FALSE AS aktualny, " + columns.join(", ") + " FROM " + defin.location + " SL" +
           Where({condition, defin.fixedCondition, defin.userCondition});
}

QString LookupQuery(const TSluDefin& defin, const QString& column)
{
    // The flag is part of what DISTINCT compares, so an item with both current and old rows comes
    // back twice; RunLookup sorts that out.
    return "SELECT DISTINCT " + AnyRows(defin, ItemColumns(defin), column + " = :0");
}

} // namespace

QString AllOf(const QStringList& conditions)
{
    // Conditions "a", "" and "b" give "(a) AND (b)". The parentheses keep an OR inside one
    // condition from taking in its neighbours; a single condition is returned as it is.
    QStringList given = conditions;
    given.removeIf([](const QString& condition) { return condition.trimmed().isEmpty(); });
    return given.size() > 1 ? '(' + given.join(") AND (") + ')' : given.value(0);
}

QStringList DetailColumns(const TSluDefin& defin)
{
    QStringList columns;
    if (!defin.altNameColumn.isEmpty())
        columns << defin.altNameColumn + " AS naz_alt";
    if (!defin.descrColumn.isEmpty())
        columns << defin.descrColumn + " AS opis";
    return columns;
}

db::Params DictQueryParams(const DictParams& params)
{
    return {
        {"par1", params.par1}, {"par2", params.par2}, {"par3", params.par3}, {"parUser", AppCtxGeneral().GetUserId()}};
}

QString ItemsQuery(const TSluDefin& defin, DictOrder order)
{
    return "SELECT " + ItemColumns(defin).join(", ") + CurrentRows(defin) + GroupedAndOrdered(defin, order);
}

QString FirstItemsQuery(const TSluDefin& defin, int rows)
{
    // The limit applies to raw rows before grouping. The count stands after the item columns, so
    // the grouped positions do not include the aggregate. The subquery is named SL again for
    // column expressions that use that alias.
    return "SELECT " + ItemColumns(defin).join(", ") + ", count(*) AS wiersze FROM (SELECT *" + CurrentRows(defin) +
           " LIMIT " + QString::number(rows) + ") SL" + GroupedAndOrdered(defin, DictOrder::Code);
}

QString QueryByCode(const TSluDefin& defin)
{
    return LookupQuery(defin, defin.codeColumn);
}

QString QueryByEditCode(const TSluDefin& defin)
{
    return LookupQuery(defin, defin.editCodeColumn.isEmpty() ? defin.codeColumn : defin.editCodeColumn);
}

QString NamesQuery(const TSluDefin& defin, const QString& condition)
{
    return "SELECT " + AnyRows(defin, ItemColumns(defin).first(2), condition);
}

TDictItem ItemOf(const db::Row& row)
{
    // Not every query selects these columns. ItemsQuery has no aktualny because it filters on the
    // current condition already, so its items default to Current.
    const auto optional = [&](const char* column) { return row.HasColumn(column) ? row[column] : Variant(); };
    return {
        .code = row["kod"].AsString(),
        .editCode = row["kod_mnem"].AsString(),
        .name = row["naz"].AsString(),
        .altName = optional("naz_alt").AsString(),
        .descr = optional("opis").AsString(),
        .status = optional("aktualny").Or(true).AsBool() ? DictStatus::Current : DictStatus::NotCurrent,
    };
}
