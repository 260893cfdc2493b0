// The codes stored in the waiting-queue tables.
#pragma once

/// kolejka.rodzaj_kolejki
namespace QueueKind {
inline constexpr auto kCell = "K";
inline constexpr auto kProcedure = "P";
} // namespace QueueKind

/// kolejka.czy_usuniete
namespace QueueState {
inline constexpr auto kActive = "N";
inline constexpr auto kDeleted = "T";
} // namespace QueueState

/// plan_przyjecie.status
namespace QueueEntryStatus {
inline constexpr auto kNew = "0";
inline constexpr auto kClosed = "3";
} // namespace QueueEntryStatus

/// plan_przyjecie.kat_medyczna
namespace MedicalCategory {
inline constexpr auto kUrgent = "P";
inline constexpr auto kStable = "S";
} // namespace MedicalCategory

/// plan_przyjecie.powod_dezakt
namespace RemovalReason {
inline constexpr auto kStillActive = "0";
inline constexpr auto kRealised = "1";
inline constexpr auto kMoved = "5";
inline constexpr auto kOther = "9";
} // namespace RemovalReason
