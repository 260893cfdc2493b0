// Polish formats of texts, numbers and dates, whatever the locale of the workstation.
#pragma once

#include "platform/values/variant.h"

QString FormatList(QStringView pattern, const Variant::List& values);

/// Fills a message: `Format("Użytkownik %s ma %d lat.", name, age)`. Knows %s (any value), %d, %x, %f and %%, with a
/// width ("%-10s", "%3d"), a precision ("%.2f"; "%.3d" pads with zeros) and a place in the list ("%1:s").
template <class... Values>
QString Format(QStringView pattern, const Values&... values)
{
    return FormatList(pattern, Variant::List{Variant(values)...});
}

template <class... Values>
QString Format(const char* pattern, const Values&... values)
{
    return Format(QString::fromUtf8(pattern), values...);
}

/// In the pattern "0" is a digit that is always written, "#" one that is written when it matters, "." the decimal
/// comma, and "," asks for groups of three: "0.####", ",0.00", "000". Text before and after the digits is kept.
QString FormatNumber(const Decimal& value, QStringView pattern);
QString FormatNumber(const Decimal& value, const char* pattern);
/// "1234,50"
QString FormatMoney(const Decimal& amount);

/// The pattern knows yyyy yy, mmmm mmm mm m, dddd ddd dd d, hh h, nn n (minutes; also mm right after the hour), ss s,
/// zzz, and text in quotes. No date gives an empty text.
QString FormatDateTime(const QDateTime& moment, const QString& pattern);
QString FormatDate(QDate date, const QString& pattern);
QString FormatTime(QTime time, const QString& pattern = "hh:nn");
/// In the short date format.
QString FormatDate(QDate date);
/// In the short date format, followed by "hh:nn".
QString FormatDateTime(const QDateTime& moment);

/// "yyyy-mm-dd" unless the installation has chosen another.
const QString& ShortDateFormat();
void SetShortDateFormat(const QString& pattern);

/// "styczeń" for 1.
QString MonthName(int month);
/// "poniedziałek" for 1.
QString WeekdayName(int dayOfWeek);

/// Reads the short date format and "yyyy-mm-dd"; anything else gives an invalid date.
QDate ParseDate(QStringView text);
/// Reads "h:nn", with or without seconds.
QTime ParseTime(QStringView text);
/// Reads a date, with or without a time after it.
QDateTime ParseDateTime(QStringView text);
