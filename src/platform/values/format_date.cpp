/*
 * Writes dates and times by a letter pattern with Polish names, and reads them back from typed
 * text. The formatting functions turn an invalid moment into an empty text and leave the rest to
 * Formatted, which walks the pattern and has DatePart write each run of letters. The short date
 * format is shared state: it shapes the output of the overloads without a pattern and also decides
 * how ParseDate orders day, month and year.
 */
#include "platform/values/format.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

QString shortDateFormat = "yyyy-mm-dd";

const QLocale& Polish()
{
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return locale;
}

QString Padded(int number, qsizetype letters)
{
    return QString::number(number).rightJustified(letters, '0');
}

QString DatePart(QChar letter, qsizetype count, QDate date, QTime time)
{
    // Three letters give the short name, four or more the long one. With one or two the number is
    // written and this goes unused.
    const auto nameLength = count == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
    switch (letter.unicode()) {
    case 'y': return count <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
    // The standalone form is the nominative, "styczeń", not the "stycznia" that follows a day.
    case 'm': return count <= 2 ? Padded(date.month(), count) : Polish().standaloneMonthName(date.month(), nameLength);
    case 'd': return count <= 2 ? Padded(date.day(), count) : Polish().dayName(date.dayOfWeek(), nameLength);
    case 'h': return Padded(time.hour(), count);
    case 'n': return Padded(time.minute(), count);
    case 's': return Padded(time.second(), count);
    default: return Padded(time.msec(), count);
    }
}

// Matches letters without regard to case, so "YYYY" works as "yyyy", while other characters are
// copied unchanged.
QString Formatted(QDate date, QTime time, QStringView pattern)
{
    QString result;
    QChar previous;
    for (qsizetype at = 0; at < pattern.size();) {
        QChar letter = pattern[at].toLower();
        if (letter == u'"' || letter == u'\'') {
            const qsizetype closing = pattern.indexOf(letter, at + 1);
            // A quote that is never closed runs to the end of the pattern.
            const qsizetype end = closing < 0 ? pattern.size() : closing;
            result += pattern.mid(at + 1, end - at - 1);
            at = end + 1;
        } else if (QStringView(u"ymdhnsz").contains(letter)) {
            const qsizetype start = at;
            while (at < pattern.size() && pattern[at].toLower() == letter)
                ++at;
            // Only fields update `previous`, so the colon in "hh:mm" does not hide the hour and
            // "mm" means minutes. In "hh:nn mm" the last field was minutes, and "mm" is the month.
            if (letter == u'm' && previous == u'h')
                letter = u'n';
            result += DatePart(letter, at - start, date, time);
            previous = letter;
        } else {
            result += pattern[at++];
        }
    }
    return result;
}

/// Two-digit years run from 1950 to 2049.
int FullYear(const QString& digits)
{
    // "49" becomes 2049 and "50" becomes 1950; three or four digits are taken literally.
    const int year = digits.toInt();
    return digits.size() > 2 ? year : year + (year < 50 ? 2000 : 1900);
}

} // namespace

QString FormatDateTime(const QDateTime& moment, const QString& pattern)
{
    return moment.date().isValid() ? Formatted(moment.date(), moment.time(), pattern) : QString();
}

QString FormatDate(QDate date, const QString& pattern)
{
    return date.isValid() ? Formatted(date, QTime(0, 0), pattern) : QString();
}

QString FormatTime(QTime time, const QString& pattern)
{
    return time.isValid() ? Formatted({}, time, pattern) : QString();
}

QString FormatDate(QDate date)
{
    return FormatDate(date, shortDateFormat);
}

QString FormatDateTime(const QDateTime& moment)
{
    return FormatDateTime(moment, shortDateFormat + " hh:nn");
}

const QString& ShortDateFormat()
{
    return shortDateFormat;
}

void SetShortDateFormat(const QString& pattern)
{
    shortDateFormat = pattern;
}

QString MonthName(int month)
{
    return Polish().standaloneMonthName(month);
}

QString WeekdayName(int dayOfWeek)
{
    return Polish().dayName(dayOfWeek);
}

QDate ParseDate(QStringView text)
{
    static const QRegularExpression shape(R"(^(\d{1,4})[-./](\d{1,2})[-./](\d{1,4})$)");
    const auto parts = shape.match(text.trimmed().toString());
    if (!parts.hasMatch())
        return {};
    const QString first = parts.captured(1);
    const QString middle = parts.captured(2);
    const QString last = parts.captured(3);

    // Only the first letter of the short format matters, and an empty format counts as year first.
    const QChar leading = shortDateFormat.isEmpty() ? u'y' : shortDateFormat[0].toLower();
    // A first part of three or four digits is a year in whatever format. With a year-first format
    // "24-03-05" is 5 March 2024, but "05.03.2024" ends in a long year and falls through to day
    // first.
    if (first.size() > 2 || (leading == u'y' && last.size() <= 2))
        return {FullYear(first), middle.toInt(), last.toInt()};
    if (leading == u'm')
        return {FullYear(last), first.toInt(), middle.toInt()};
    return {FullYear(last), middle.toInt(), first.toInt()};
}

QTime ParseTime(QStringView text)
{
    static const QRegularExpression shape(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.,](\d+))?)?$)");
    const auto parts = shape.match(text.trimmed().toString());
    if (!parts.hasMatch())
        return {};
    // The fraction is padded or cut to three digits: ",5" is 500 ms and ",123456" is 123 ms.
    // Missing parts read as 0, and an hour of 25 gives an invalid time.
    return {parts.captured(1).toInt(), parts.captured(2).toInt(), parts.captured(3).toInt(),
            parts.captured(4).leftJustified(3, '0', true).toInt()};
}

QDateTime ParseDateTime(QStringView text)
{
    text = text.trimmed();
    const qsizetype gap = std::max(text.indexOf(' '), text.indexOf('T'));
    const QDate date = ParseDate(gap < 0 ? text : text.left(gap));
    const QTime time = gap < 0 ? QTime(0, 0) : ParseTime(text.mid(gap + 1));
    // An unreadable time spoils the whole value instead of passing for midnight.
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}
