/*
 * Writes and queries bookings, the rows of ter_wydarzenie, through SQL. Nothing is kept in memory
 * between calls: a booking is known by its id. A move cancels or deletes the old row and inserts a
 * new one through CreateBooking, all in one transaction, and undoing a visit's booking applies the
 * same test of start against creation stamp. The setters run one UPDATE each and open no
 * transaction, so a caller that needs several to hold together must open one.
 */
#include "scheduling/logic/bookings.h"

#include "core/app_context.h"
#include "data/db.h"
#include "scheduling/logic/booking_rules.h"
#include "scheduling/logic/queues/entries.h"
#include "scheduling/logic/schedules.h"

#include <algorithm>

namespace {

// Link columns hold NULL where the code has 0, so passing 0 to a setter removes the link.
Variant IdOrNull(int id)
{
    return Variant(id).NullIfZero();
}

// The queries passed here stop at two rows, as a second one already shows that the choice is not
// unique: ids 4 and 9 give 0, just as an empty result does.
int OnlyId(const std::vector<int>& ids)
{
    return ids.size() == 1 ? ids.front() : 0;
}

// CreateBooking stamps dt_tworz with the start itself, not with the current time, so the rows it
// inserts give false here. MoveBooking and UndoVisitBookings rest on this to choose between
// keeping and deleting a row.
bool WasMadeAhead(const db::Row& booking)
{
    return booking["dt_pocz"] != booking["dt_tworz"];
}

} // namespace

// The enumerators' values are the stored letters, so Registered gives "G"; changing a value
// changes what is written and matched in the table.
QString StatusLetter(BookingStatus status)
{
    return QChar(static_cast<char>(status));
}

bool IsArrivedStatus(const QString& letter)
{
    return std::ranges::any_of(std::initializer_list{BookingStatus::Registered, BookingStatus::TakenUp,
                                                     BookingStatus::Realised},
                               [&](BookingStatus arrived) { return letter == StatusLetter(arrived); });
}

namespace TPF_Rezerwacje_FunDod {

int CreateBooking(const BookingDetails& details, int previousBookingId, int queueEntryId)
{
    return db::InTransaction([&] {
        // Taken before the insert, so that another desk holding the lock can finish its check and
        // commit first. Whether the slot is free is not tested here.
        LockResourceBookings(details.scope.resource);
        const int id =
            db::Scalar<int>(R"sql(
            INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, dt_tworz, status,
                                        l_kat_dod, uwagi, czy_platnik_nfz, uzy_tworz, id_wyd_poprz, id_plan_przyj)
            VALUES (:0, :1, :2, :3, :4, :3, 'P', :5, :6, :7, :8, :9, :10)
            RETURNING id_wydarzenia)sql",
                            details.scope.resource, details.scope.visitType, details.scope.place, details.time.from,
                            details.time.to, details.kind, details.notes, details.nfzPayer,
                            IdOrNull(AppCtxGeneral().GetUserId()), IdOrNull(previousBookingId), IdOrNull(queueEntryId));
        // Needs the new id, hence a second statement; the shared transaction keeps a booking
        // without its patient from being committed.
        SetBookingPatient(id, details.patientId);
        return id;
    });
}

int MoveBooking(int bookingId, const BookingDetails& details)
{
    const std::optional<db::Row> found = db::FirstRow(R"sql(
        SELECT dt_pocz, dt_konc, dt_tworz, id_plan_przyj, idk_zas, id_r_wyd, idk_zas_miejsca
          FROM ter_wydarzenie WHERE id_wydarzenia = :0)sql",
                                                      bookingId);
    // A booking that is gone is made afresh, with no predecessor and no queue entry.
    if (!found)
        return CreateBooking(details);

    const db::Row& old = *found;
    const ScheduleScope scope{old["idk_zas"].AsString(), old["id_r_wyd"].AsString(), old["idk_zas_miejsca"].AsString()};
    // Only the time and the scope decide; a change of notes or kind alone writes nothing.
    if (scope == details.scope && Period{old["dt_pocz"].AsDateTime(), old["dt_konc"].AsDateTime()} == details.time)
        return bookingId;

    return db::InTransaction([&] {
        // A booking for 10:00 stamped 08:15 is cancelled and becomes the new row's predecessor.
        // One stamped 10:00 is deleted, so 0 is passed, as no row is left to refer to. The new row
        // takes over the queue entry either way.
        const bool kept = WasMadeAhead(old);
        if (kept)
            SetBookingStatus(bookingId, BookingStatus::Cancelled);
        else
            DeleteBooking(bookingId);
        return CreateBooking(details, kept ? bookingId : 0, old["id_plan_przyj"].AsInt());
    });
}

// False sorts before true, so a row that is not cancelled is taken ahead of a cancelled one, and
// the lowest id decides among equals. Only that one row is changed.
int UndoVisitBookings(int visitId)
{
    // A move can leave a cancelled row linked to the same visit.
    const std::optional<db::Row> booking = db::FirstRow(R"sql(
        SELECT id_wydarzenia, id_wyd_poprz, dt_pocz, dt_tworz FROM ter_wydarzenie
         WHERE id_opi = :0 ORDER BY status = 'O', id_wydarzenia LIMIT 1)sql",
                                                        visitId);
    if (!booking)
        return 0;

    const int id = (*booking)["id_wydarzenia"].AsInt();
    if (WasMadeAhead(*booking)) {
        // The visit link is cleared along with the status; otherwise the next call for this visit
        // would find the row again.
        db::Execute(R"sql(UPDATE ter_wydarzenie SET status = 'P', id_opi = NULL WHERE id_wydarzenia = :0)sql", id);
        return id;
    }
    DeleteBooking(id);
    return (*booking)["id_wyd_poprz"].AsInt();
}

void DeleteBooking(int bookingId)
{
    db::Execute(R"sql(DELETE FROM ter_wydarzenie WHERE id_wydarzenia = :0)sql", bookingId);
}

// For patient 0 the subquery finds no row and PostgreSQL sets the three copied columns to NULL, so
// nothing of the former patient stays behind.
void SetBookingPatient(int bookingId, int patientId)
{
    db::Execute(R"sql(
        UPDATE ter_wydarzenie
           SET id_pac = :1,
               (pac_nii, pac_pesel, pac_data_ur) =
                   (SELECT left(concat_ws(' ', nazwisko, imiona), 150), pesel, data_ur FROM pacjent WHERE id_pac = :1)
         WHERE id_wydarzenia = :0)sql",
                bookingId, IdOrNull(patientId));
}

void SetBookingQueueEntry(int bookingId, int queueEntryId)
{
    db::Execute(R"sql(UPDATE ter_wydarzenie SET id_plan_przyj = :1 WHERE id_wydarzenia = :0)sql", bookingId,
                IdOrNull(queueEntryId));
}

void SetBookingVisit(int bookingId, int visitId)
{
    db::Execute(R"sql(UPDATE ter_wydarzenie SET id_opi = :1 WHERE id_wydarzenia = :0)sql", bookingId,
                IdOrNull(visitId));
}

void SetBookingStatus(int bookingId, BookingStatus status)
{
    db::Execute(R"sql(UPDATE ter_wydarzenie SET status = :1 WHERE id_wydarzenia = :0)sql", bookingId,
                StatusLetter(status));
}

int GetBookingQueueEntry(int bookingId)
{
    return db::Scalar<int>(R"sql(
        SELECT id_plan_przyj FROM ter_wydarzenie JOIN plan_przyjecie p USING (id_plan_przyj)
         WHERE id_wydarzenia = :0 AND p.status <> '3')sql",
                           bookingId);
}

bool IsBookingNfzPayer(int bookingId)
{
    return db::Exists(R"sql(SELECT 1 FROM ter_wydarzenie WHERE id_wydarzenia = :0 AND czy_platnik_nfz = '1')sql",
                      bookingId);
}

// The left join keeps a booking without a visit, which can then still qualify by its services.
bool BookingHasServicesOrCommercialVisit(int bookingId)
{
    return db::Exists(R"sql(
        SELECT 1 FROM ter_wydarzenie w LEFT JOIN opieka o ON o.id_opi = w.id_opi
         WHERE w.id_wydarzenia = :0
           AND (o.czy_komercyjna OR EXISTS (SELECT 1 FROM ter_wydarzenie_uslugi WHERE id_wydarzenia = :0)))sql",
                      bookingId);
}

// For 08:00 to 12:00 a booking from 11:30 to 12:00 counts, one from 11:45 to 12:15 does not. A
// null part of the scope switches its condition off.
int CountBookingsInPeriod(const ScheduleScope& scope, const Period& period)
{
    return db::Scalar<int>(R"sql(
        SELECT count(*) FROM ter_wydarzenie
         WHERE status = 'P' AND dt_pocz >= :3 AND dt_pocz <= :4 AND dt_konc <= :4
           AND (:0 IS NULL OR idk_zas = :0) AND (:1 IS NULL OR id_r_wyd = :1)
           AND (:2 IS NULL OR idk_zas_miejsca = :2))sql",
                           scope.resource, scope.visitType, scope.place, period.from, period.to);
}

bool HasBookingsInPeriod(const ScheduleScope& scope, const Period& period)
{
    return CountBookingsInPeriod(scope, period) > 0;
}

SlotCheck CheckBookingSlot(const ScheduleScope& scope, const QDateTime& time, int bookingId)
{
    // The first test that fails decides the answer, so a time outside the schedule is reported as
    // such even if it is also blocked.
    if (!IsTimeInSchedule(scope.resource, scope.visitType, time))
        return SlotCheck::OutsideSchedule;
    if (db::Exists(R"sql(
            SELECT 1 FROM ter_wpis_grafik
             WHERE idk_zas = :0 AND pow_niedost IS NOT NULL AND schedule_covers(dt_start, dt_stop, :1))sql",
                   scope.resource, time))
        return SlotCheck::InsideBlock;
    // The start is included and the end is not: a booking from 09:00 to 09:30 blocks 09:00 but
    // leaves 09:30 free. As a booking lies within one day, the one-day lower bound narrows the
    // search without missing any.
    if (bookingId > 0 && db::Exists(R"sql(
            SELECT 1 FROM ter_wydarzenie
             WHERE idk_zas = :0 AND id_r_wyd = :1 AND idk_zas_miejsca = :2 AND status <> 'O' AND id_wydarzenia <> :4
               AND dt_pocz BETWEEN :3::timestamp - interval '1 day' AND :3 AND dt_konc > :3)sql",
                                    scope.resource, scope.visitType, scope.place, time, bookingId))
        return SlotCheck::InsideAnotherBooking;
    return SlotCheck::Free;
}

// Accuracy and category are not given, so the entry keeps its own.
void RescheduleLinkedQueueEntry(int queueEntryId, const QDateTime& date)
{
    TPF_Kolejki_FunDod::RescheduleEntry(queueEntryId, {date, "Zmiana terminu rezerwacji związanej z pozycją"});
}

int GetSingleActiveQueue()
{
    return OnlyId(db::Column<int>(R"sql(SELECT id_kolejki FROM kolejka WHERE czy_usuniete = 'N' LIMIT 2)sql"));
}

// IN lists a queue once even if several codes match it; a plain join could repeat it and make a
// single queue look like two.
int GetSingleQueueOfVisitType(const QString& visitType)
{
    return OnlyId(db::Column<int>(R"sql(
        SELECT id_kolejki FROM kolejka
         WHERE czy_usuniete = 'N'
           AND kod_tech_komor_new IN (SELECT kod_nfz FROM jos_kody_nfz JOIN ter_r_wydarz USING (idk_jos)
                                       WHERE id_r_wyd = :0)
         LIMIT 2)sql",
                                  visitType));
}

} // namespace TPF_Rezerwacje_FunDod
