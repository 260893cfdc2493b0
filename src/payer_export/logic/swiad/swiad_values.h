// Values of the services message, made from the server's text of a cell.
#pragma once

#include "payer_export/logic/framework/element_writer.h"
#include "platform/values/decimal.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <algorithm>
#include <string_view>
#include <vector>

namespace swiad {

/// "2010-03-05"; empty for no date.
inline QString Date(const QString& cell)
{
    return AttributeText(cell, ValueKind::Date);
}

/// "2010-03-05T14:30:00"; empty for no moment.
inline QString Moment(const QString& cell)
{
    return AttributeText(cell, ValueKind::Moment);
}

inline QDate DayOf(const QString& cell)
{
    return QDate::fromString(cell.left(10), Qt::ISODate);
}

/// A number that the payer's forms fill with zeros stands for none.
inline QString UnlessZeros(const QString& value)
{
    return !value.isEmpty() && value.count(u'0') == value.size() ? QString() : value;
}

/// The code of a payer's branch, 1 to 16; 0 for any other text.
inline int BranchNumber(const QString& code)
{
    bool isNumber = false;
    const int number = code.trimmed().toInt(&isNumber);
    return isNumber && number >= 1 && number <= 16 ? number : 0;
}

/// "12 5" and "12/5" hold the flat's number; else it is in a column of its own.
inline std::pair<QString, QString> SplitHouseNumber(const QString& number, const QString& flat)
{
    for (const QChar separator : {QChar(u' '), QChar(u'/')})
        if (const qsizetype at = number.indexOf(separator); at >= 0)
            return {number.left(at), number.mid(at + 1, 255)};
    return {number, flat};
}

/// A decimal in its shortest form, "3.6" rather than "3.6000"; empty for none.
inline QString Shortest(const std::optional<Decimal>& number)
{
    return number ? number->ToShortestString() : QString();
}

/// A number the server wrote, with a decimal comma or point; none for an empty or broken text.
inline std::optional<Decimal> NumberOf(const QString& text)
{
    return text.isEmpty() ? std::nullopt : Decimal::Parse(QString(text).replace(u',', u'.'));
}

} // namespace swiad
