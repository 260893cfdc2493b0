/*
 * Works out the first and last month of a settlement period and counts days between dates. Both
 * month getters go through MonthsOf, so the two ends always follow the same rule.
 */
#include "settlement/logic/periods.h"

#include "platform/dataset/dataset.h"
#include "platform/values/clock.h"

namespace TRNFun {

namespace {

struct Months {
    int first;
    int last;
};

int NumberOr(const QString& text, int fallback)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    return isNumber ? number : fallback;
}

Months MonthsOf(const QString& period, int month)
{
    const QString code = period.trimmed();
    // A side that is no number falls back to the edge of the year: "|5" gives 1 to 5.
    if (code.contains('|'))
        return {NumberOr(code.section('|', 0, 0), 1), NumberOr(code.section('|', 1), 12)};
    if (code == u"M")
        return {month, month};
    // "R", an empty code and any unknown one mean the whole year.
    if (code != u"P" && code != u"K")
        return {1, 12};
    if (month < 1 || month > 12)
        return {0, 0};
    const int length = code == u"P" ? 6 : 3;
    // Integer division finds the months before the period: for "K" and month 5, 4 / 3 * 3 = 3, so
    // it runs from 4 to 6; for "P" and month 8 it is 6, so from 7 to 12.
    const int before = (month - 1) / length * length;
    return {before + 1, before + length};
}

} // namespace

int GetPeriodFirstMonth(const QString& period, int month)
{
    return MonthsOf(period, month).first;
}

int GetPeriodLastMonth(const QString& period, int month)
{
    return MonthsOf(period, month).last;
}

QDate EndOfMonth(QDate date)
{
    date = date.isValid() ? date : Today();
    return {date.year(), date.month(), date.daysInMonth()};
}

} // namespace TRNFun

namespace TPF_RozlNfz_FunDod {

int DaysInclusive(QDate from, QDate to)
{
    // The added 1 counts the first day too, so equal dates give 1.
    return from.isValid() && to.isValid() && from <= to ? static_cast<int>(from.daysTo(to)) + 1 : 0;
}

void SetDayCountField(Dataset& dataset, const QString& fromField, const QString& toField, const QString& countField)
{
    if (!dataset.Active())
        return;
    // With no days to write, the record is not put into edit mode and the old count stays.
    if (const int days = DaysInclusive(dataset[fromField].AsDate(), dataset[toField].AsDate()); days > 0) {
        dataset.Edit();
        dataset[countField] = days;
    }
}

} // namespace TPF_RozlNfz_FunDod
