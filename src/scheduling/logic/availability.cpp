/*
 * Compares the limits of the schedule windows in ter_wpis_grafik with the bookings in
 * ter_wydarzenie. LoadOfMonth reduces a month to one state per day, while FindFreeDays adds up
 * limits and bookings per day, resource, visit type, place and payer. Both pass over bookings with
 * status 'O' and do not count schedule rows that have pow_niedost set as room for visits.
 */
#include "scheduling/logic/availability.h"

#include "data/db.h"
#include "scheduling/logic/days.h"
#include "scheduling/logic/schedules.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNoon = 12 * 60;

/// The limit of the part of a window that lies in the chosen time of day. A half goes to the even neighbour.
int LimitOfPart(int capacity, int partMinutes, int windowMinutes)
{
    // A whole window must not go through the formula below, where the added 0.5 would turn a
    // capacity of 7 into 7.5 and then 8.
    if (partMinutes == windowMinutes)
        return capacity;
    // With 10 visits in 240 minutes, of which 60 lie in the chosen part, the share is 2.5, and
    // adding 0.5 gives 3. An exact share of 2 gives 2.5, which goes to the even 2.
    return std::max(0, static_cast<int>(std::nearbyint(double(capacity) * partMinutes / windowMinutes + 0.5)));
}

/// The day's group that `part` belongs to; `days` is in the order of the calendar.
FreeDay* FindGroup(std::vector<FreeDay>& days, const FreeDay& part)
{
    // Groups of the same day stand together at the back, because the windows arrive in order of
    // their start, so the search may stop at the first other day. The pointer holds until the next
    // push_back.
    for (auto group = days.rbegin(); group != days.rend() && group->day == part.day; ++group)
        if (group->scope == part.scope && group->nfzPayer == part.nfzPayer)
            return &*group;
    return nullptr;
}

} // namespace

std::map<QDate, DayLoad> LoadOfMonth(const ScheduleScope& scope, QDate month)
{
    const QDate first(month.year(), month.month(), 1);
    // Going to the next month and one day back gives the right last day for any month: from 1
    // February 2024 it is 29 February.
    const QDate last = first.addMonths(1).addDays(-1);
    const Period period = Period::Days(first, last);

    std::map<QDate, DayLoad> load;
    // A day is filled in one of two ways: no window has room left, or bookings cover each window
    // in full. Room is cut at 0 per window before it is summed, so an overbooked window takes
    // nothing from the others: limits 4 and 4 with 6 and 1 bookings leave 0 + 3, and the day is
    // free. The greatest() inside tsrange avoids the error that PostgreSQL raises when a range
    // ends before it starts.
    for (const db::Row& row : db::Rows(R"sql(
             SELECT g.dt_start::date AS day,
                    sum(greatest(coalesce(g.maks_il_wydarzen, 0) - b.booked, 0)) = 0
                        OR bool_and(coalesce(b.taken @> tsrange(g.dt_start, greatest(g.dt_start, g.dt_stop)), false)) AS filled
               FROM ter_wpis_grafik g,
                    LATERAL (SELECT count(*) AS booked, range_agg(tsrange(w.dt_pocz, greatest(w.dt_pocz, w.dt_konc))) AS taken
                               FROM ter_wydarzenie w
                              WHERE w.idk_zas = :0 AND schedule_covers(g.dt_start, g.dt_stop, w.dt_pocz)
                                AND w.status <> 'O' AND (:1 IS NULL OR w.id_r_wyd = :1)
                                AND (:2 IS NULL OR w.idk_zas_miejsca = :2)) b
              WHERE g.idk_zas = :0 AND g.pow_niedost IS NULL AND g.dt_start >= :3 AND g.dt_start < :4
                AND (:2 IS NULL OR g.idk_zas_miejsca = :2)
                AND (:1 IS NULL OR EXISTS (SELECT 1 FROM ter_grwp_rwyd r
                                            WHERE r.id_wpisu_grafiku = g.id_wpisu_grafiku
                                              AND r.encja_r_wyd = 'R_WYD' AND r.id_r_wyd = :1))
              GROUP BY 1)sql",
                                       scope.resource, scope.visitType, scope.place, period.from, period.to))
        load[row["day"].AsDate()] = row["filled"].AsBool() ? DayLoad::Full : DayLoad::Free;

    // Blocks come after the windows, so that Blocked replaces Free or Full. They are cut to the
    // month: a block from 28 January to 3 February marks 1 to 3 February when February is asked
    // for.
    for (const Block& block : LoadBlocks(scope.resource, period))
        for (QDate day = std::max(block.time.from.date(), first); day <= std::min(block.time.to.date(), last);
             day = day.addDays(1))
            load[day] = DayLoad::Blocked;
    return load;
}

std::vector<FreeDay> FindFreeDays(const FreeDaysFilter& filter)
{
    // The morning is 0-720, the afternoon 720-1440 and any time 0-1440. The end is exclusive, so a
    // booking at 12:00 counts for the afternoon.
    const int fromMinute = filter.timeOfDay == TimeOfDay::Afternoon ? kNoon : 0;
    const int toMinute = filter.timeOfDay == TimeOfDay::Morning ? kNoon : kMinutesPerDay;
    // Each window is cut to the chosen time of day: 10:00 to 14:00 in the afternoon leaves 120 of
    // its 240 minutes. A window that lies wholly outside is dropped by part.start < part.stop. A
    // window comes back once for each of its visit types, and not at all when a block covers its
    // start. The upper date is exclusive, hence last plus one day.
    const db::Result windows = db::Rows(R"sql(
        SELECT g.dt_start, g.idk_zas, r.id_r_wyd, g.idk_zas_miejsca, g.maks_il_wydarzen, g.czy_platnik_nfz,
               (extract(EPOCH FROM g.dt_stop - g.dt_start) / 60)::integer AS window_minutes,
               (extract(EPOCH FROM part.stop - part.start) / 60)::integer AS part_minutes,
               (SELECT count(*) FROM ter_wydarzenie w
                 WHERE w.idk_zas = g.idk_zas AND w.dt_pocz >= part.start AND w.dt_pocz < part.stop
                   AND w.id_r_wyd = r.id_r_wyd AND w.idk_zas_miejsca = g.idk_zas_miejsca AND w.status <> 'O') AS booked
          FROM ter_wpis_grafik g
          JOIN ter_grwp_rwyd r USING (id_wpisu_grafiku),
               LATERAL (SELECT greatest(g.dt_start, g.dt_start::date + make_interval(mins => :5)) AS start,
                               least(g.dt_stop, g.dt_start::date + make_interval(mins => :6)) AS stop) part
         WHERE r.encja_r_wyd = 'R_WYD' AND g.pow_niedost IS NULL AND g.dt_start >= :3 AND g.dt_start < :4
           AND part.start < part.stop
           AND (:0 IS NULL OR g.idk_zas = :0) AND (:1 IS NULL OR r.id_r_wyd = :1)
           AND (:2 IS NULL OR g.idk_zas_miejsca = :2) AND (NOT :7 OR g.czy_platnik_nfz = '1')
           AND NOT EXISTS (SELECT 1 FROM ter_wpis_grafik b
                            WHERE b.idk_zas = g.idk_zas AND b.pow_niedost IS NOT NULL
                              AND schedule_covers(b.dt_start, b.dt_stop, g.dt_start))
         ORDER BY g.dt_start, g.idk_zas, r.id_r_wyd, g.idk_zas_miejsca, g.czy_platnik_nfz)sql",
                                        filter.scope.resource, filter.scope.visitType, filter.scope.place, filter.first,
                                        filter.last.addDays(1), fromMinute, toMinute, filter.nfzOnly);

    std::vector<FreeDay> days;
    for (const db::Row& row : windows) {
        const FreeDay part{
            row["dt_start"].AsDate(),
            {row["idk_zas"].AsString(), row["id_r_wyd"].AsString(), row["idk_zas_miejsca"].AsString()},
            row["czy_platnik_nfz"] == "1",
            LimitOfPart(row["maks_il_wydarzen"].AsInt(), row["part_minutes"].AsInt(), row["window_minutes"].AsInt()),
            row["booked"].AsInt()};
        if (FreeDay* group = FindGroup(days, part)) {
            group->limit += part.limit;
            group->booked += part.booked;
        } else {
            days.push_back(part);
        }
    }
    // Full days can be dropped only after the grouping, since a later window may still add room to
    // its group.
    if (filter.freeOnly)
        std::erase_if(days, [](const FreeDay& day) { return day.Free() == 0; });
    return days;
}
