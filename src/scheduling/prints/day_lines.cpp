/*
 * Builds the printable lines of one day for a person or a place. LoadDayLines first reads the
 * bookings in order of their start, then passes each working window to AddFreeTime, which puts the
 * uncovered stretches into the same list. The bookings must be in the list before the first
 * window, because the gaps are worked out from what it already holds.
 */
#include "scheduling/prints/day_lines.h"

#include "core/text/tokens.h"
#include "data/db.h"
#include "scheduling/prints/schedule_owner.h"

namespace {

// A booking without a row in the view is not listed, while the patient record may be missing. Only
// the start is tested against the day.
constexpr auto kBookings = R"sql(
    SELECT w.dt_pocz, w.dt_konc, w.idk_zas_miejsca, w.idk_zas, w.uwagi, v.pac_nii, v.pac_pesel, v.pac_adres, v.pac_kontakt,
           p.id_pac, p.id_dodatkowy, slu_nazwa('QOLT', 'R_WIZYTY', w.l_kat_dod) AS rodzaj_wizyty
      FROM ter_wydarzenie w JOIN v_ter_wydarz_pac v USING (id_wydarzenia) LEFT JOIN pacjent p ON p.id_pac = w.id_pac
     WHERE w.status <> 'O' AND w.dt_pocz >= :from AND w.dt_pocz < :to AND (:cell IS NULL OR w.id_r_wyd = :cell)
       AND (:staff IS NULL OR w.idk_zas = :staff) AND (:place IS NULL OR w.idk_zas_miejsca = :place)
     ORDER BY w.dt_pocz, w.dt_konc)sql";

// EXISTS gives a window once even if several of its visit types match.
constexpr auto kWindows = R"sql(
    SELECT dt_start, dt_stop, idk_zas_miejsca, idk_zas FROM ter_wpis_grafik g
     WHERE pow_niedost IS NULL AND dt_start >= :from AND dt_start < :to
       AND (:staff IS NULL OR idk_zas = :staff) AND (:place IS NULL OR idk_zas_miejsca = :place)
       AND EXISTS (SELECT FROM ter_grwp_rwyd c
                    WHERE c.id_wpisu_grafiku = g.id_wpisu_grafiku AND (:cell IS NULL OR c.id_r_wyd = :cell))
     ORDER BY dt_start, dt_stop)sql";

/// Adds the parts of `window` that no line covers yet.
void AddFreeTime(std::vector<DayLine>& lines, const DayLine& window)
{
    QDateTime covered = window.start;
    for (auto line = lines.begin(); line != lines.end() && covered < window.end; ++line) {
        if (line->start > covered)
            line = lines.insert(line, {covered, std::min(line->start, window.end), window.counterpart});
        covered = std::max(covered, line->end);
    }
    // Each line has been passed by now and starts no later than `covered`, so appending keeps the
    // order.
    if (covered < window.end)
        lines.push_back({covered, window.end, window.counterpart});
}

} // namespace

std::vector<DayLine> LoadDayLines(const ScheduleScope& scope, QDate day)
{
    const db::Params params{{"from", day},
                            {"to", day.addDays(1)},
                            {"staff", scope.resource},
                            {"place", scope.place},
                            {"cell", scope.visitType}};
    const ScheduleOwner owner(scope);
    std::vector<DayLine> lines;
    for (const db::Row& row : db::Rows(kBookings, params)) {
        lines.push_back({.start = row["dt_pocz"].AsDateTime(),
                         .end = row["dt_konc"].AsDateTime(),
                         .counterpart = row[owner.counterpartField].AsString(),
                         .visitKind = row["rodzaj_wizyty"].AsString(),
                         .name = row["pac_nii"].AsString(),
                         .pesel = row["pac_pesel"].AsString().trimmed(),
                         .address = row["pac_adres"].AsString().trimmed(),
                         .contact = Unbroken(row["pac_kontakt"].AsString().trimmed()),
                         .patientId = row["id_pac"].AsString(),
                         .additionalId = row["id_dodatkowy"].AsString(),
                         .notes = row["uwagi"].AsString()});
    }
    // Free lines from an earlier window count as covered too, so overlapping windows do not list
    // the same time twice.
    for (const db::Row& row : db::Rows(kWindows, params)) {
        AddFreeTime(
            lines, {row["dt_start"].AsDateTime(), row["dt_stop"].AsDateTime(), row[owner.counterpartField].AsString()});
    }
    return lines;
}
