/*
 * Holds the checks and the changes that bookings go through: their length, collisions, other
 * bookings of a patient, creation, deletion and realisation. BookIfFree shows the order that a
 * check needs in order to hold: lock the resource, look for a collision, then write, all in one
 * transaction. LockResourceBookings and LockBookingStatus keep their locks until the transaction
 * ends, so a caller has to have one open for them to be of use.
 */
#include "scheduling/logic/booking_rules.h"

#include "data/db.h"
#include "platform/values/clock.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/logic/days.h"
#include "scheduling/logic/queues/entries.h"

QString FormatBookingLength(const Variant& minutes)
{
    if (!minutes.HasValue())
        return {};
    const int length = minutes.AsInt();
    // Up to 59 the minutes stand alone, and from an hour on they follow the hours with two digits:
    // 45 gives "45", 60 gives "1:00" and 125 gives "2:05".
    if (length <= 59)
        return QString::number(length);
    return QString("%1:%2").arg(length / 60).arg(length % 60, 2, 10, QChar('0'));
}

namespace TPF_Rezerwacje_FunDod {

int BookingLength(const QDateTime& start, const QDateTime& end)
{
    if (!start.isValid() || !end.isValid())
        return 0;
    // An end at 00:00 falls on the next date and has to count as 1440: from 23:30 to midnight is
    // 1440 - 1410 = 30 minutes.
    const int endMinute = end.date() > start.date() ? EndMinuteOfDay(end.time()) : MinuteOfDay(end.time());
    return endMinute - MinuteOfDay(start.time());
}

// Returns the earliest match. `statuses` holds the accepted status codes in one string, in which
// strpos looks for the booking's own. A booking of the day before that ends at exactly 00:00
// counts as touching the day.
std::optional<BookingOnDay> FindPatientBookingOnDay(int patientId, QDate day, int exceptBookingId,
                                                    const QString& statuses)
{
    // A booking lies within one day, so one that touches the day starts no earlier than the day before.
    const std::optional<db::Row> found = db::FirstRow(R"sql(
        SELECT w.dt_pocz, z.nazwa
          FROM ter_wydarzenie w LEFT JOIN zasob z ON z.idk_zas = w.idk_zas
         WHERE w.id_pac = :0 AND w.id_wydarzenia <> :2 AND strpos(:3, w.status) > 0
           AND w.dt_pocz >= CAST(:1 AS date) - 1 AND w.dt_pocz < CAST(:1 AS date) + 1
           AND (w.dt_pocz >= CAST(:1 AS date) OR w.dt_konc >= CAST(:1 AS date))
         ORDER BY w.dt_pocz
         LIMIT 1)sql",
                                                      patientId, day, exceptBookingId, statuses);
    if (!found)
        return std::nullopt;
    return BookingOnDay{(*found)[0].AsDateTime(), (*found)[1].AsString()};
}

// Tests a single moment against bookings of the same resource, visit type and place. The start
// belongs to a booking and the end does not: one from 10:00 to 10:30 collides with 10:00 but not
// with 10:30.
bool HasCollidingBooking(const ScheduleScope& scope, const QDateTime& time, int exceptBookingId)
{
    return db::Exists(R"sql(
        SELECT 1 FROM ter_wydarzenie
         WHERE idk_zas = :0 AND id_r_wyd = :1 AND idk_zas_miejsca = :2 AND status <> 'O' AND id_wydarzenia <> :4
           AND dt_pocz <= :3 AND dt_pocz > CAST(:3 AS timestamp) - interval '1 day' AND dt_konc > :3)sql",
                      scope.resource, scope.visitType, scope.place, time, exceptBookingId);
}

// Makes other callers for the same resource wait until this transaction ends. It holds back only
// code that takes the same lock.
void LockResourceBookings(const QString& resource)
{
    db::Execute(R"sql(SELECT pg_advisory_xact_lock(hashtext('ter_wydarzenie'), hashtext(:0)))sql", resource);
}

std::optional<int> BookIfFree(const BookingDetails& details)
{
    return db::InTransaction([&]() -> std::optional<int> {
        // The lock has to come before the check; otherwise two callers could both find the time
        // free and both book it. The 0 below excludes no booking, as the new one has no id yet.
        LockResourceBookings(details.scope.resource);
        if (HasCollidingBooking(details.scope, details.time.from, 0))
            return std::nullopt;
        return CreateBooking(details);
    });
}

// Deletes the booking and those before it, following id_wyd_poprz backwards; bookings that come
// later in the chain are not gathered. UNION drops rows already found, so the recursion ends even
// if the links form a circle.
void DeleteBookingChain(int bookingId)
{
    db::InTransaction([&] {
        db::Execute(R"sql(
            WITH RECURSIVE chain AS (
                SELECT id_wydarzenia, id_wyd_poprz FROM ter_wydarzenie WHERE id_wydarzenia = :0
                UNION
                SELECT w.id_wydarzenia, w.id_wyd_poprz FROM ter_wydarzenie w JOIN chain c ON w.id_wydarzenia = c.id_wyd_poprz)
            DELETE FROM ter_wydarzenie WHERE id_wydarzenia IN (SELECT id_wydarzenia FROM chain))sql",
                    bookingId);
    });
}

void RealiseBooking(int bookingId)
{
    // One transaction covers both steps, so that the queue entry is not struck off while the
    // booking keeps its old status. An entry of 0 means that the booking has none, and only the
    // status changes.
    db::InTransaction([&] {
        if (const int entry = GetBookingQueueEntry(bookingId))
            TPF_Kolejki_FunDod::StrikeOffEntry(entry, {.reason = "1", .date = Now()});
        SetBookingStatus(bookingId, BookingStatus::Realised);
    });
}

// FOR UPDATE holds the row, so the status returned cannot be changed by another transaction before
// this one ends.
QString LockBookingStatus(int bookingId)
{
    return db::Scalar(R"sql(SELECT status FROM ter_wydarzenie WHERE id_wydarzenia = :0 FOR UPDATE)sql", bookingId)
        .AsString();
}

} // namespace TPF_Rezerwacje_FunDod
