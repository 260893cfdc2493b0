// Dates in the fixed formats of files and messages, and arithmetic on them.
#pragma once

#include "platform/values/variant.h"

/// How much of "yyyy-mm-dd hh:nn:ss.zzz" is written. The first two leave out the date.
enum class IsoFormat { Time = -4, TimeWithMillis, Year, Month, Date, Hour, Minute, Second, Millisecond };

/// Takes a date, a time stamp or a cell; empty when there is no value.
QString FormatDateIso(const Variant& moment, IsoFormat format = IsoFormat::Date);

/// "yyyy-mm-dd"; an invalid date when the text is none.
QDate ParseIsoDate(const QString& text);
/// Like ParseIsoDate, but raises.
QDate IsoStrToDate(const QString& text);
/// Year first or year last, with "-" or ".".
QDate ParseDateAnyFormat(const QString& text);

/// A part given as 0 stays. Raises when there is no such date.
QDate ReplaceDateParts(QDate date, int year, int month, int day);
/// The bounds belong to the ranges.
bool DateRangesOverlap(QDate from1, QDate to1, QDate from2, QDate to2);

struct DateDifference {
    int years = 0;
    int months = 0;
    int days = 0;

    bool operator==(const DateDifference&) const = default;
};

/// The order of the dates does not matter.
DateDifference DateDiffYMD(QDate first, QDate second);
