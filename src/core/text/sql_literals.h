// Values written into SQL that is stored or composed as text. Everything else binds parameters.
#pragma once

#include "platform/values/variant.h"

QString EscapeSqlQuotes(QString text);
QString VarToSqlEscaped(const Variant& value);
/// abc gives 'abc', O'Brien gives E'O\'Brien'.
QString QuoteSqlLiteral(const QString& text);
/// "a, b" gives "a','b": the quotes at both ends are the caller's.
QString CommaListToQuotedList(const QString& text);

enum class NoValues { MatchAll, MatchNull };

/// "k = 'a'" for one value, "k IN ('a','b')" for several joined by commas.
QString BuildInOrEqualCondition(const QString& column, const Variant& values, NoValues none = NoValues::MatchAll);

/// One SELECT ... FROM ... and nothing after it.
bool IsSelectOnly(const QString& sql);
/// Raises unless IsSelectOnly.
void CheckSelectOnly(const QString& sql);
