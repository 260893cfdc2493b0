/*
 * Answers short questions about a resource's schedule and deletes parts of it, through SQL on
 * ter_wpis_grafik. A row there is a block when pow_niedost is set and a working window when it is
 * null. GetBlockReason narrows what LoadBlocks returns with Block::Stops, and the single-value
 * lookups share OnlyCode. Nothing is kept between calls.
 */
#include "scheduling/logic/schedules.h"

#include "data/db.h"

#include <algorithm>

namespace {

QString OnlyCode(const std::vector<QString>& codes)
{
    return codes.size() == 1 ? codes.front() : QString();
}

} // namespace

// The end of the block counts as blocked for a period that starts there, but a period that ends
// where the block starts is free. With a block from 10:00 to 12:00, 12:00-12:15 is stopped and
// 9:45-10:00 is not; 9:00-13:00 is not either, as neither of its ends falls in the block.
bool Block::Stops(const Period& period) const
{
    return (time.from <= period.from && period.from <= time.to) || (time.from < period.to && period.to <= time.to);
}

std::vector<Block> LoadBlocks(const QString& resource, const Period& period)
{
    std::vector<Block> blocks;
    for (const db::Row& row : db::Rows(R"sql(
             SELECT g.dt_start, g.dt_stop, g.pow_niedost, k.nazwa
               FROM ter_wpis_grafik g
               LEFT JOIN wart_kodowa k ON k.slownik = 'TER_POW_BLOK' AND k.kod = g.pow_niedost
              WHERE g.idk_zas = :0 AND g.pow_niedost IS NOT NULL AND g.dt_stop >= :1 AND g.dt_start <= :2
              ORDER BY g.dt_start)sql",
                                       resource, period.from, period.to))
        blocks.push_back({{row["dt_start"].AsDateTime(), row["dt_stop"].AsDateTime()},
                          {row["pow_niedost"].AsString(), row["nazwa"].AsString()}});
    return blocks;
}

int VisitsToCover(int minutes, int visitLength)
{
    // Rounds up: 50 minutes at 15 each give (50 + 14) / 15 = 4. A long window can pass 99 here,
    // since only EntryCapacity clamps.
    return visitLength > 0 ? (minutes + visitLength - 1) / visitLength : kMaxWindowValue;
}

int EntryCapacity(int minutes, int visitLength)
{
    return std::clamp(VisitsToCover(minutes, visitLength), 1, kMaxWindowValue);
}

namespace TPF_Rezerwacje_FunDod {

std::optional<BlockReason> GetBlockReason(const QString& resource, const Period& period)
{
    for (const Block& block : LoadBlocks(resource, period))
        if (block.Stops(period))
            return block.reason;
    return std::nullopt;
}

bool HasCellScheduleOnDay(const QString& resource, const QString& visitType, QDate day)
{
    // A window belongs to the day it starts on, so one running over from the evening before is not
    // found.
    return db::Exists(R"sql(
        SELECT 1 FROM ter_wpis_grafik JOIN ter_grwp_rwyd USING (id_wpisu_grafiku)
         WHERE idk_zas = :0 AND id_r_wyd = :1 AND pow_niedost IS NULL AND dt_start >= :2 AND dt_start < :3)sql",
                      resource, visitType, day, day.addDays(1));
}

bool IsTimeInSchedule(const QString& resource, const QString& visitType, const QDateTime& time)
{
    // No window is longer than a day, which keeps the search short.
    return db::Exists(R"sql(
        SELECT 1 FROM ter_wpis_grafik JOIN ter_grwp_rwyd USING (id_wpisu_grafiku)
         WHERE idk_zas = :0 AND id_r_wyd = :1 AND encja_r_wyd = 'R_WYD' AND pow_niedost IS NULL
           AND dt_start BETWEEN :2::timestamp - interval '1 day' AND :2 AND dt_stop > :2)sql",
                      resource, visitType, time);
}

QString GetSingleVisitTypeOnDay(const QString& resource, QDate day)
{
    // Two rows are enough to tell a single code from several.
    return OnlyCode(db::Column<QString>(R"sql(
        SELECT DISTINCT id_r_wyd FROM ter_wpis_grafik JOIN ter_grwp_rwyd USING (id_wpisu_grafiku)
         WHERE (:0 IS NULL OR idk_zas = :0) AND dt_start >= :1 AND dt_start < :2 LIMIT 2)sql",
                                        resource, day, day.addDays(1)));
}

QString GetSinglePlaceOnDay(const QString& resource, QDate day)
{
    // Entries without a place are skipped, so they don't spoil an otherwise single answer.
    return OnlyCode(db::Column<QString>(R"sql(
        SELECT DISTINCT idk_zas_miejsca FROM ter_wpis_grafik
         WHERE idk_zas = :0 AND dt_start >= :1 AND dt_start < :2 AND idk_zas_miejsca IS NOT NULL LIMIT 2)sql",
                                        resource, day, day.addDays(1)));
}

// In these three the database takes the dependent rows along.

void DeleteScheduleEntry(int entryId)
{
    db::Execute(R"sql(DELETE FROM ter_wpis_grafik WHERE id_wpisu_grafiku = :0)sql", entryId);
}

void DeleteSchedulePeriod(const ScheduleScope& scope, const Period& period)
{
    // An entry that reaches over either edge stays: for 8:00-12:00, a window of 11:00-13:00 is
    // kept. An entry linked to several visit types goes as a whole as soon as one of them matches.
    db::Execute(R"sql(
        DELETE FROM ter_wpis_grafik g USING ter_grwp_rwyd r
         WHERE r.id_wpisu_grafiku = g.id_wpisu_grafiku AND g.pow_niedost IS NULL
           AND g.idk_zas = :0 AND r.id_r_wyd = :1 AND (:2 IS NULL OR g.idk_zas_miejsca = :2)
           AND g.dt_start >= :3 AND g.dt_start < :4 AND g.dt_stop > :3 AND g.dt_stop <= :4)sql",
                scope.resource, scope.visitType, scope.place, period.from, period.to);
}

void DeleteWorkTemplate(int templateId)
{
    db::Execute(R"sql(DELETE FROM ter_sz_grafik WHERE id_sz_grafiku = :0)sql", templateId);
}

} // namespace TPF_Rezerwacje_FunDod
