// The one scanner of SQL text, which tells code from literals and comments, and the one writer of literals.
#pragma once

#include "platform/values/variant.h"

namespace db {

struct SqlToken {
    enum class Kind {
        /// A keyword, a name or a number.
        Word,
        /// A name in double quotes.
        QuotedName,
        /// '...', E'...' or $tag$...$tag$.
        Literal,
        /// "--" to the end of its line, or "/* */". Markers are comments.
        Comment,
        /// ":name", where a name is letters, digits and "_".
        Parameter,
        Space,
        /// Any other single character, or "::".
        Symbol,
    };

    Kind kind;
    qsizetype position;
    /// A view into the scanned text.
    QStringView text;
};

std::vector<SqlToken> ScanSql(QStringView sql);

/// Each name once, without its colon, in the order of the text.
QStringList ParameterNames(QStringView sql);

/// Where `marker` first stands at or after `from`, outside literals and quoted names; -1 when nowhere.
qsizetype FindOutsideLiterals(QStringView sql, QStringView marker, qsizetype from = 0,
                              Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

/// The first name after the FROM of the statement itself, not of a sub-select; empty when there is none.
QString MainTableName(QStringView sql);

/// The value as the server reads it in a parameter: "12.5", "2024-01-31 08:00:00", "1" for true.
QString ServerText(const Variant& value);

/// The value as it stands in a statement: NULL, TRUE, 12.5, 'O''Brien', '2024-01-31'; a list joined by commas.
/// Only for SQL that is stored or composed as text: everything else binds parameters.
QString Literal(const Variant& value);

} // namespace db
