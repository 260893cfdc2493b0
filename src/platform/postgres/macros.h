// The portable macros that stored definitions and statements may carry, and their meaning in each SQL dialect.
#pragma once

#include <QString>

#include <functional>

namespace db {

enum class SqlDialect { Other, Oracle, Centura, PostgreSql };

/// "@@{expression@@}20" limits a text to a width; "@@int(" and its like name server functions; before any other
/// function "@@" is dropped. Literals are left alone.
QString RewriteSqlMacros(QString sql, SqlDialect dialect = SqlDialect::PostgreSql);

using LinkResolver = std::function<QString(const QString& name)>;

/// Removes each "/*@DBLINK(name)*/" and gives the object after it the link that the name resolves to, if any.
QString ResolveDbLinks(QString sql, const LinkResolver& resolver = {});

/// Both of the above, as every statement gets them. An installation has one database, so no link is configured.
QString PreprocessSql(const QString& sql);

/// Turns each "?" outside literals and comments into ":1", ":2", ...
QString NumberPositionalParams(QStringView sql);

} // namespace db
