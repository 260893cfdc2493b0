// The checks that the booking and the registration share, and the short operations on one booking.
#pragma once

#include "platform/values/timestamp.h"
#include "platform/values/variant.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/schedule_scope.h"

#include <optional>

struct BookingOnDay {
    QDateTime start;
    QString staffName;
};

/// How a booking of the day is shown: minutes up to 59, then "h:nn".
QString FormatBookingLength(const Variant& minutes);

namespace TPF_Rezerwacje_FunDod {

/// In minutes. A booking lies within one day, so an end at 00:00 of the next day is minute 1440.
int BookingLength(const QDateTime& start, const QDateTime& end);

/// Another booking of the patient, other than `exceptBookingId`, whose start or end falls on that day, in one of the
/// statuses ("PG": booked or registered).
std::optional<BookingOnDay> FindPatientBookingOnDay(int patientId, QDate day, int exceptBookingId,
                                                    const QString& statuses);
/// Whether a booking other than `exceptBookingId`, not cancelled, of the same staff, visit type and place, is under way
/// at `time`.
bool HasCollidingBooking(const ScheduleScope& scope, const QDateTime& time, int exceptBookingId);
/// Keeps other desks from booking the resource until the end of the transaction. CreateBooking takes it too, so a
/// check made after it stays true until the commit.
void LockResourceBookings(const QString& resource);
/// A booking into a slot found free, with the collision check and the insert under the resource's lock. Empty, and
/// nothing written, when another desk has booked the slot meanwhile.
std::optional<int> BookIfFree(const BookingDetails& details);

/// Deletes the booking with every booking that it replaced, in one transaction.
void DeleteBookingChain(int bookingId);
/// Marks the booking realised; its active queue entry is struck off as realised now.
void RealiseBooking(int bookingId);
/// Locks the booking's row until the end of the transaction and gives its status; empty when it is gone.
QString LockBookingStatus(int bookingId);

} // namespace TPF_Rezerwacje_FunDod
