#include "core/text/sql_literals.h"

#include "platform/values/error.h"

QString EscapeSqlQuotes(QString text)
{
    return text.replace('\'', "''");
}

QString VarToSqlEscaped(const Variant& value)
{
    return EscapeSqlQuotes(value.AsString());
}

QString QuoteSqlLiteral(const QString& text)
{
    const QString escaped = QString(text).replace('\\', "\\\\").replace('\'', "\\'");
    return (escaped == text ? "'" : "E'") + escaped + '\'';
}

QString CommaListToQuotedList(const QString& text)
{
    QStringList items;
    for (const QString& item : QString(text).remove('\'').split(','))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items.join("','");
}

QString BuildInOrEqualCondition(const QString& column, const Variant& values, NoValues none)
{
    QString text = VarToSqlEscaped(values);
    if (text.isEmpty())
        return none == NoValues::MatchAll ? "1 = 1" : column + " IS NULL";
    if (text.contains(','))
        return column + " IN ('" + text.replace(',', "','") + "')";
    if (text.startsWith('"') && text.endsWith('"'))
        text.remove('"');
    return column + " = '" + text + '\'';
}

bool IsSelectOnly(const QString& sql)
{
    return !sql.contains(';') && sql.trimmed().startsWith("SELECT", Qt::CaseInsensitive) &&
           sql.contains("FROM", Qt::CaseInsensitive);
}

void CheckSelectOnly(const QString& sql)
{
    if (!IsSelectOnly(sql))
        throw Error("Kwerenda jest niewłaściwa - obsługiwane są wyłącznie zapytania SELECT");
}
