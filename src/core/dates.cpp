#include "core/dates.h"

#include "platform/values/error.h"
#include "platform/values/format.h"

QString FormatDateIso(const Variant& moment, IsoFormat format)
{
    static constexpr const char* kPatterns[] = {"hh:nn:ss",         "hh:nn:ss.zzz",        "yyyy",
                                                "yyyy-mm",          "yyyy-mm-dd",          "yyyy-mm-dd hh",
                                                "yyyy-mm-dd hh:nn", "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd hh:nn:ss.zzz"};
    const char* pattern = kPatterns[static_cast<int>(format) - static_cast<int>(IsoFormat::Time)];
    if (moment.GetKind() == Variant::Kind::Time)
        return FormatTime(moment.AsTime(), pattern);
    return FormatDateTime(moment.AsDateTime(), pattern);
}

QDate ParseIsoDate(const QString& text)
{
    return QDate::fromString(text.trimmed(), u"yyyy-M-d");
}

QDate IsoStrToDate(const QString& text)
{
    const QDate date = ParseIsoDate(text);
    if (!date.isValid())
        throw ConversionError(Format("'%s' nie jest poprawną datą.", text));
    return date;
}

QDate ParseDateAnyFormat(const QString& text)
{
    for (const char* pattern : {"yyyy-M-d", "yyyy.M.d", "d.M.yyyy", "d-M-yyyy"})
        if (const QDate date = QDate::fromString(text.trimmed(), pattern); date.isValid())
            return date;
    return {};
}

QDate ReplaceDateParts(QDate date, int year, int month, int day)
{
    const QDate result(year ? year : date.year(), month ? month : date.month(), day ? day : date.day());
    if (!result.isValid())
        throw ConversionError("Nie ma takiej daty.");
    return result;
}

bool DateRangesOverlap(QDate from1, QDate to1, QDate from2, QDate to2)
{
    return (from2 >= from1 && from2 <= to1) || (from1 >= from2 && from1 <= to2);
}

DateDifference DateDiffYMD(QDate first, QDate second)
{
    const auto [earlier, later] = std::minmax(first, second);
    int months = (later.year() - earlier.year()) * 12 + later.month() - earlier.month();
    int days = later.day() - earlier.day();
    if (days < 0) {
        days += earlier.daysInMonth();
        --months;
    }
    return {months / 12, months % 12, days};
}
