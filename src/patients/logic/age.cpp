/*
 * Counts age in completed months and derives both the years and the Polish text from that count.
 * AgeInYears divides it by 12, and FormatAge adds the days left over after those months, so number
 * and text agree. An invalid end date becomes today before any comparison.
 */
#include "patients/logic/age.h"

#include "platform/values/clock.h"

namespace TPF_Pacjent_FunDod {

namespace {

struct Unit {
    const char* abbreviation;
    const char* one;
    const char* few;
    const char* many;
};

constexpr Unit kYears{"l.", "rok", "lata", "lat"};
constexpr Unit kMonths{"m.", "miesiąc", "miesiące", "miesięcy"};
constexpr Unit kDays{"d.", "dzień", "dni", "dni"};

QString Counted(qint64 count, const Unit& unit, AgeStyle style)
{
    // Polish uses the few form after 2 to 4 but not after 12 to 14: 22 gives "22 lata", 12 gives
    // "12 lat".
    const bool isFew = count % 10 >= 2 && count % 10 <= 4 && count % 100 / 10 != 1;
    const char* noun = style.isShort ? unit.abbreviation : count == 1 ? unit.one : isFew ? unit.few : unit.many;
    return QString::number(count) + ' ' + noun;
}

QDate OrToday(QDate date)
{
    return date.isValid() ? date : Today();
}

} // namespace

int AgeInYears(QDate born, QDate at)
{
    return AgeInMonths(born, at) / 12;
}

int AgeInMonths(QDate born, QDate at)
{
    at = OrToday(at);
    if (!born.isValid() || at < born)
        return 0;
    const int months = (at.year() - born.year()) * 12 + at.month() - born.month();
    // The difference above ignores the day, so an unfinished month is taken off: 15 March 2020 to
    // 14 March 2021 gives 12, then 11.
    return born.addMonths(months) > at ? months - 1 : months;
}

QString FormatAge(QDate born, QDate at, AgeStyle style)
{
    // Settled here too, because the leftover days are counted up to this date.
    at = OrToday(at);
    if (!born.isValid() || at < born)
        return {};
    const int months = AgeInMonths(born, at);
    const qint64 days = born.addMonths(months).daysTo(at);
    const auto remainder = [&](qint64 count, const Unit& unit) {
        return style.withRemainder && count > 0 ? ' ' + Counted(count, unit, style) : QString();
    };

    if (months >= 12)
        return Counted(months / 12, kYears, style) + remainder(months % 12, kMonths);
    if (months > 0)
        return Counted(months, kMonths, style) + remainder(days, kDays);
    return Counted(days, kDays, style);
}

} // namespace TPF_Pacjent_FunDod
