// Values of the services message, made from the server's text of a cell.
#pragma once

#include "payer_export/logic/framework/element_writer.h"

#include <QDate>
#include <QString>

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

} // namespace swiad
