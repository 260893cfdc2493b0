/*
 * Rewrites the portable marks in SQL text by finding the next one outside literals and replacing
 * it in place. PreprocessSql chains the steps for PostgreSQL: width limits, then @@ functions,
 * then link hints. The width limits must go before the functions, because that step takes whatever
 * @@ is left for the start of a function name and looks for its bracket.
 */
#include "platform/postgres/macros.h"

#include "platform/postgres/sql_text.h"
#include "platform/values/error.h"

#include <QRegularExpression>

namespace db {

namespace {

struct LimitedText {
    const char* opening;
    const char* separator;
    const char* closing;
};

LimitedText LimitedTextIn(SqlDialect dialect)
{
    switch (dialect) {
    case SqlDialect::Oracle: return {"SUBSTR(", ",1,", ")"};
    case SqlDialect::Centura: return {"@LEFT(", ", ", ")"};
    default: return {"CAST(", " AS VARCHAR(", "))"};
    }
}

// Anchored at the offset, so a match begins exactly where the caller found the mark, and its
// length can be replaced from there.
QRegularExpressionMatch MatchAt(const QRegularExpression& pattern, const QString& text, qsizetype at)
{
    return pattern.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
}

void ExpandLimitedTexts(QString& sql, const LimitedText& form)
{
    static const QRegularExpression closingMark(R"(@@\}(\d*))");
    for (qsizetype at; (at = FindOutsideLiterals(sql, u"@@{")) >= 0;) {
        sql.replace(at, 3, form.opening);
        if (const qsizetype end = FindOutsideLiterals(sql, u"@@}"); end >= 0) {
            const auto mark = MatchAt(closingMark, sql, end);
            // For PostgreSQL @@{name@@}20 becomes CAST(name AS VARCHAR(20)); without digits the
            // width is 254.
            const QString width = mark.capturedLength(1) > 0 ? mark.captured(1) : "254";
            sql.replace(end, mark.capturedLength(), form.separator + width + form.closing);
        }
    }
}

void ExpandMacroFunctions(QString& sql)
{
    static const QStringList serverFunctions{"INT", "CHAR", "DATE", "LOG", "STRING", "VALUE", "IF"};
    for (qsizetype at; (at = FindOutsideLiterals(sql, u"@@")) >= 0;) {
        const qsizetype bracket = sql.indexOf('(', at);
        if (bracket < 0)
            throw Error("Brak nawiasu za nazwą funkcji @@xxxxx");
        const QString name = sql.mid(at + 2, bracket - at - 2).trimmed().toUpper();
        // @@int (x) becomes F_INT(x), the blank before the bracket going too, while @@upper(x)
        // becomes upper(x).
        if (serverFunctions.contains(name))
            sql.replace(at, bracket - at, "F_" + name);
        else
            sql.remove(at, 2);
    }
}

} // namespace

QString RewriteSqlMacros(QString sql, SqlDialect dialect)
{
    if (dialect == SqlDialect::Other)
        return sql;
    ExpandLimitedTexts(sql, LimitedTextIn(dialect));
    // Centura keeps one @ of the two: @@int( becomes @int(, and the search goes on behind it.
    if (dialect != SqlDialect::Centura)
        ExpandMacroFunctions(sql);
    else
        for (qsizetype at = 0; (at = FindOutsideLiterals(sql, u"@@", at)) >= 0; ++at)
            sql.remove(at, 1);
    return sql;
}

QString ResolveDbLinks(QString sql, const LinkResolver& resolver)
{
    static const QRegularExpression hint(R"(/\*@DBLINK\((.*?)\)\*/( *[\w.]*)(@[\w.]*)?)");
    for (qsizetype at = 0; (at = FindOutsideLiterals(sql, u"/*@DBLINK(", at)) >= 0;) {
        const auto found = MatchAt(hint, sql, at);
        // A hint that does not match in full stays as it is; the loop must end here, since the
        // search would find the same place again.
        if (!found.hasMatch())
            break;
        const QString link = resolver && found.capturedLength(1) > 0 ? resolver(found.captured(1)) : QString();
        // A link already on the object is dropped either way: after a hint, t@old becomes t@new if
        // the name resolves to new, and plain t if it resolves to nothing.
        sql.replace(at, found.capturedLength(), found.captured(2) + (link.isEmpty() ? QString() : '@' + link));
    }
    return sql;
}

QString PreprocessSql(const QString& sql)
{
    // Each mark contains an @, so a text without one is spared the scans.
    return sql.contains('@') ? ResolveDbLinks(RewriteSqlMacros(sql)) : sql;
}

QString NumberPositionalParams(QStringView sql)
{
    QString numbered;
    int count = 0;
    // The count starts at 1: a = ? AND b = ? becomes a = :1 AND b = :2.
    for (const SqlToken& token : ScanSql(sql))
        numbered += token.text == u"?" ? ':' + QString::number(++count) : token.text.toString();
    return numbered;
}

} // namespace db
