// The activities of the waiting queues.
#pragma once

#include "shell/activity.h"

namespace queue_activity {
// The one code here that has no row in QueueActivities; the entry dialog only starts it and takes
// its result.
inline constexpr int kPatientData = 1203;
inline constexpr int kNewQueue = 2451;
inline constexpr int kQueueData = 2452;
inline constexpr int kNewEntry = 2454;
// Opens the same dialog as kNewEntry, but choosing a queue there does not replace the planned
// date.
inline constexpr int kNewEntryForBooking = 2455;
inline constexpr int kEntryData = 2456;
inline constexpr int kChangeDate = 2457;
inline constexpr int kChangeCategory = 2458;
inline constexpr int kEntryHistory = 2459;
inline constexpr int kStrikeOff = 2461;
inline constexpr int kMarkOverdueRealised = 2462;
inline constexpr int kNewStatistic = 2463;
inline constexpr int kStatisticData = 2464;
inline constexpr int kQueues = 2480;
inline constexpr int kAllEntries = 2490;
inline constexpr int kStatistics = 2500;
inline constexpr int kMoveEntries = 2510;
inline constexpr int kCompleteStatistics = 2520;
} // namespace queue_activity

// Each call builds the whole list anew, so changing a returned row affects no other caller.
Activities QueueActivities();
/// After each logon.
void AttachQueueDictionary();
