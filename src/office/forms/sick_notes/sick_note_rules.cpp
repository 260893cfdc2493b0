/*
 * Computes a sick note's period, its chain of continuous days, collisions and the insured person's
 * document. The functions keep no state: the period and document rules work on their arguments
 * alone, while ContinuousDays and FindCollision also read zwol_lekar.
 */
#include "office/forms/sick_notes/sick_note_rules.h"

#include "data/db.h"
#include "patients/logic/identity.h"

namespace SickNote {

Period CompletePeriod(Period period, PeriodPart changed)
{
    const bool setStart = changed == PeriodPart::Start && period.start.isValid();
    const bool setEnd = changed == PeriodPart::End && period.end.isValid();
    const bool setDays = changed == PeriodPart::Days && period.days.has_value();
    if (!setStart && !setEnd && !setDays)
        return period;
    // Both ends count, so 1 to 5 March is 5 days, and an end before the start gives 0. A changed
    // date recalculates the days when both dates are known; changed days move the end and keep the
    // start, or set the start when only the end is known.
    if ((setStart || setEnd) && period.start.isValid() && period.end.isValid())
        period.days = std::max<int>(0, int(period.start.daysTo(period.end)) + 1);
    else if ((setStart || setDays) && period.start.isValid() && period.days)
        period.end = std::max(period.start, period.start.addDays(*period.days - 1));
    else if ((setEnd || setDays) && period.end.isValid() && period.days)
        period.start = std::min(period.end, period.end.addDays(1 - *period.days));
    return period;
}

std::optional<int> DaysBetween(QDate start, QDate end)
{
    if (!start.isValid() || !end.isValid() || start > end)
        return std::nullopt;
    return int(start.daysTo(end)) + 1;
}

std::optional<int> ContinuousDays(int patient, const QString& code, QDate start, std::optional<int> days,
                                  const Variant& note)
{
    if (!start.isValid() || !days || code.isEmpty())
        return std::nullopt;
    int sum = 0;
    for (const db::Row& earlier : db::Rows(R"sql(
            SELECT data_pocz, coalesce(l_dni_zwol, 0) FROM zwol_lekar
             WHERE id_pac = :0 AND powod_kod_chor = :1 AND data_pocz < :2
               AND id_zwol_lekar IS DISTINCT FROM CAST(:3 AS integer)
             ORDER BY data_pocz DESC)sql",
                                           patient, code, start, note)) {
        const int itsDays = earlier[1].AsInt();
        // Going back from a start of 11 March, 5-day notes from 6 and 1 March both fit: 6 + 5 and
        // 1 + 5 + 5 give 11. A gap ends the chain.
        if (earlier[0].AsDate().addDays(itsDays + sum) != start)
            break;
        sum += itsDays;
    }
    return *days + sum;
}

std::optional<Collision> FindCollision(int patient, const Variant& visit, const QString& code, QDate start, QDate end,
                                       const Variant& note)
{
    // Against 3 to 5 March, a note of 1 to 10 March collides but one of 4 to 10 March doesn't. IS
    // DISTINCT FROM keeps the comparison true for a new note's null id.
    const auto other = db::FirstRow(R"sql(
        SELECT data_pocz, data_konc FROM zwol_lekar
         WHERE id_pac = :0 AND id_opi IS DISTINCT FROM CAST(:1 AS integer) AND powod_kod_chor = :2
           AND data_pocz <= :3 AND data_konc >= :4 AND id_zwol_lekar IS DISTINCT FROM CAST(:5 AS integer)
         ORDER BY data_pocz LIMIT 1)sql",
                                    patient, visit, code, start, end, note);
    if (!other)
        return std::nullopt;
    return Collision{(*other)[0].AsDate(), (*other)[1].AsDate()};
}

Document InsuredDocument(int edition, const QString& pesel, const QString& nip, const QString& idCard,
                         const QString& passport)
{
    // The second edition never falls back from one document to the other, and ignores the identity
    // card.
    if (edition == 2) {
        if (IsGivenPesel(pesel))
            return {nip, nip.isEmpty() ? "" : "1"};
        return {passport, passport.isEmpty() ? "" : "2"};
    }
    if (!nip.isEmpty())
        return {nip, "1"};
    if (!idCard.isEmpty())
        return {idCard, "2"};
    if (!passport.isEmpty())
        return {passport, "3"};
    return {};
}

QString FormatNip(const QString& nip)
{
    if (nip.size() != 10)
        return nip;
    return nip.left(3) + u'-' + nip.mid(3, 3) + u'-' + nip.mid(6, 2) + u'-' + nip.mid(8);
}

} // namespace SickNote
