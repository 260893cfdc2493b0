// Making, moving, linking and checking bookings. An id of 0 means none.
#pragma once

#include "platform/values/timestamp.h"
#include "scheduling/logic/schedule_scope.h"

enum class BookingStatus : char {
    Booked = 'P',
    Registered = 'G',
    TakenUp = 'W',
    Realised = 'R',
    Cancelled = 'O',
};

/// The letter that ter_wydarzenie.status holds.
QString StatusLetter(BookingStatus status);
/// The patient has come: the booking is registered, taken up or realised.
bool IsArrivedStatus(const QString& letter);

struct BookingDetails {
    int patientId = 0;
    ScheduleScope scope = {};
    Period time = {};
    /// A code of the dictionary of kinds of visit.
    QString kind = {};
    QString notes = {};
    bool nfzPayer = true;
};

enum class SlotCheck { Free, OutsideSchedule, InsideBlock, InsideAnotherBooking };

namespace TPF_Rezerwacje_FunDod {

/// A booking made at registration: its creation stamp equals its start, which tells it from one made ahead.
int CreateBooking(const BookingDetails& details, int previousBookingId = 0, int queueEntryId = 0);
/// Replaces the booking with a new one unless its time and scope stay, and returns the id that holds from now on.
/// A booking made ahead is kept as cancelled; one made at registration is deleted.
int MoveBooking(int bookingId, const BookingDetails& details);
/// Returns a booking made ahead to "booked" and gives its id; deletes one made at registration and gives the id of the
/// booking that it had replaced.
int UndoVisitBookings(int visitId);
void DeleteBooking(int bookingId);

/// Also copies the patient's name, PESEL and date of birth into the booking.
void SetBookingPatient(int bookingId, int patientId);
void SetBookingQueueEntry(int bookingId, int queueEntryId);
void SetBookingVisit(int bookingId, int visitId);
void SetBookingStatus(int bookingId, BookingStatus status);

/// The linked queue entry, unless it is closed.
int GetBookingQueueEntry(int bookingId);
bool IsBookingNfzPayer(int bookingId);
bool BookingHasServicesOrCommercialVisit(int bookingId);

/// Waiting bookings that lie wholly inside the period. Any part of the scope may be empty.
int CountBookingsInPeriod(const ScheduleScope& scope, const Period& period);
bool HasBookingsInPeriod(const ScheduleScope& scope, const Period& period);
/// Other bookings are looked at only when `bookingId` names one.
SlotCheck CheckBookingSlot(const ScheduleScope& scope, const QDateTime& time, int bookingId);

/// Moves the planned date of the queue entry whose booking has moved.
void RescheduleLinkedQueueEntry(int queueEntryId, const QDateTime& date);
/// 0 unless there is exactly one.
int GetSingleActiveQueue();
int GetSingleQueueOfVisitType(const QString& visitType);

} // namespace TPF_Rezerwacje_FunDod
