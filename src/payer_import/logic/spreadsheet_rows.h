// What turns a row of a spreadsheet brought from another system into this system's data. For now its date reader,
// which the commercial module's workbook imports share.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace TPF_Komunikacja_ImportXLS {

/// 8 or 10 characters in three parts divided by "-", "." or "/": year first, or day first when the last part is
/// above 31. A year below 11 is of this century, one below 100 of the last.
std::optional<QDate> TryParseDate(const QString& text);

} // namespace TPF_Komunikacja_ImportXLS
