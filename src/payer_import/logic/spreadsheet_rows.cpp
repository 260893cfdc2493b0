#include "payer_import/logic/spreadsheet_rows.h"

namespace TPF_Komunikacja_ImportXLS {

std::optional<QDate> TryParseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 8 && trimmed.size() != 10)
        return std::nullopt;
    QString parts[3];
    int separators = 0;
    for (const QChar c : trimmed) {
        if (c == '-' || c == '.' || c == '/')
            ++separators;
        else if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
        else if (separators < 3)
            parts[separators] += c;
    }
    if (separators != 2)
        return std::nullopt;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const bool dayFirst = numbers[2] > 31;
    int year = dayFirst ? numbers[2] : numbers[0];
    const int day = dayFirst ? numbers[0] : numbers[2];
    year += year <= 10 ? 2000 : year < 100 ? 1900 : 0;
    const QDate date(year, numbers[1], day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace TPF_Komunikacja_ImportXLS
