// The small questions about schedules and their blocks, and deleting from them.
#pragma once

#include "platform/values/timestamp.h"
#include "scheduling/logic/schedule_scope.h"

#include <optional>
#include <vector>

struct BlockReason {
    QString code;
    QString name;
};

/// A time when a member of the staff is away. It ends at 00:00 of its last day.
struct Block {
    Period time;
    BlockReason reason;

    /// Holds the start or the end of `period`; lying wholly inside it is not enough.
    bool Stops(const Period& period) const;
};

/// The blocks of a resource that meet or touch the period.
std::vector<Block> LoadBlocks(const QString& resource, const Period& period);

/// The most visits that the editors let a window admit; also the longest average visit, in minutes.
inline constexpr int kMaxWindowValue = 99;

/// How many visits of that length it takes to cover the minutes; 99 when the length is not known.
int VisitsToCover(int minutes, int visitLength);
/// The same, kept within what the editors accept.
int EntryCapacity(int minutes, int visitLength);

namespace TPF_Rezerwacje_FunDod {

/// Of the first block that stops the period.
std::optional<BlockReason> GetBlockReason(const QString& resource, const Period& period);
bool HasCellScheduleOnDay(const QString& resource, const QString& visitType, QDate day);
bool IsTimeInSchedule(const QString& resource, const QString& visitType, const QDateTime& time);
/// Empty unless there is exactly one. Without a resource, everybody's schedule counts.
QString GetSingleVisitTypeOnDay(const QString& resource, QDate day);
QString GetSinglePlaceOnDay(const QString& resource, QDate day);

void DeleteScheduleEntry(int entryId);
/// Deletes the working windows that lie wholly inside the period; the place may be empty. Bookings stay.
void DeleteSchedulePeriod(const ScheduleScope& scope, const Period& period);
void DeleteWorkTemplate(int templateId);

} // namespace TPF_Rezerwacje_FunDod
