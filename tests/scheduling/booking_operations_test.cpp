/*
 * Takes bookings through their changes of state: making, cancelling, deleting, realising,
 * withdrawing and editing, with a link to a waiting queue in some tests and with competing
 * stations in others. Book puts a booking straight into the table in the status a test needs; the
 * shell then starts an activity on its id, and the outcome is read back from the database.
 * Questions are announced before the step that asks them, in the order in which they come.
 */
#include "patients/package.h"
#include "platform/values/format.h"
#include "queue_rows.h"
#include "scheduling/logic/booking_rules.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/package.h"
#include "support/expectations.h"
#include "support/screens/shell.h"

namespace {

class BookingOperations : public QueueTest {
protected:
    // Returns the id of a new booking for patient 181. A nonzero previous names the booking that
    // this one replaces. The status is written afterwards, so a test can begin with a cancelled or
    // realised booking without going through the screens.
    int Book(QTime from, QTime to, int previous = 0, const QString& status = "P")
    {
        const int id = TPF_Rezerwacje_FunDod::CreateBooking(
            {.patientId = 181, .scope = {"LEKARZ1", "1", "POK1"}, .time = {{monday, from}, {monday, to}}}, previous);
        db::Execute("UPDATE ter_wydarzenie SET status = :1, dt_tworz = current_timestamp WHERE id_wydarzenia = :0", id,
                    status);
        return id;
    }

    // An aggregate yields a row even when nothing matches, so a deleted booking reads as "-"
    // instead of leaving the query without a result.
    static QString Status(int booking)
    {
        return db::Scalar<QString>("SELECT coalesce(max(status), '-') FROM ter_wydarzenie WHERE id_wydarzenia = :0",
                                   booking);
    }

    RunningShell shell{{TPF_Pacjent, TPF_Rezerwacje}};
    const QDate monday = Today().addDays(8 - Today().dayOfWeek());
};

} // namespace

TEST_F(BookingOperations, EightDesksBookingOneFreeSlotAtOnceMakeOneBooking)
{
    const BookingDetails slot{
        .patientId = 181, .scope = {"LEKARZ1", "1", "POK1"}, .time = {{monday, QTime(8, 0)}, {monday, QTime(8, 15)}}};
    database.AtManyStations(8, [&](int) {
        // Each desk commits a while after its check, so that without the lock all of them would find the slot free.
        db::InTransaction([&] {
            // The result is ignored, because any desk may win; the count below shows that just one
            // did.
            TPF_Rezerwacje_FunDod::BookIfFree(slot);
            db::Execute("SELECT pg_sleep(0.1)");
        });
    });
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ter_wydarzenie WHERE idk_zas = 'LEKARZ1' AND dt_pocz = :0",
                              slot.time.from),
              1);
    // A booking made in any other way waits for the lock too, so the check sees it.
    EXPECT_FALSE(TPF_Rezerwacje_FunDod::BookIfFree(slot));
}

TEST_F(BookingOperations, ABookingWithAnActiveQueueEntryIsRealisedWithItsEntry)
{
    const int queue = AddQueue("Kardiologia");
    const int entry = AddEntry(queue, {181});
    const int booking = Book(QTime(8, 0), QTime(8, 15));
    // This link is what blocks cancelling and deleting below: both are refused and the booking
    // stays P until it is realised.
    TPF_Rezerwacje_FunDod::SetBookingQueueEntry(booking, entry);
    const int version = Version(queue);
    ReportQueues();

    ExpectMessage("Nie można odwołać rezerwacji, ponieważ istnieje aktywna pozycja w kolejce oczekujących.");
    shell.Start(2435, {{"ter_wydarzenie/id_wydarzenia", booking}});
    ExpectMessage("Nie można usunąć rezerwacji");
    shell.Start(2436, {{"ter_wydarzenie/id_wydarzenia", booking}});
    EXPECT_EQ(Status(booking), "P");

    ExpectMessage("Pozycja w kolejce oczekujących także zostanie zaznaczona jako zrealizowana.", Answer::Yes);
    shell.Start(2437, {{"ter_wydarzenie/id_wydarzenia", booking}});
    EXPECT_EQ(Status(booking), "R");
    EXPECT_EQ(Stored(entry, "status, powod_dezakt, data_dezakt IS NOT NULL"), "3 1 t");
    // The queue's version has to grow, as realising the booking has also closed an entry in that
    // queue.
    EXPECT_GT(Version(queue), version);
}

TEST_F(BookingOperations, DeletingABookingDeletesTheBookingsThatItReplaced)
{
    // The chain runs backwards: the third booking replaced the second, which had replaced the
    // first. Deleting the third removes all three, while the unrelated one stays, hence "---P".
    const int first = Book(QTime(8, 0), QTime(8, 15), 0, "O");
    const int second = Book(QTime(9, 0), QTime(9, 15), first, "O");
    const int third = Book(QTime(10, 0), QTime(10, 15), second);
    const int other = Book(QTime(11, 0), QTime(11, 15));
    ExpectMessage("Czy na pewno chcesz usunąć rezerwację?", Answer::Yes);
    shell.Start(2436, {{"ter_wydarzenie/id_wydarzenia", third}});
    EXPECT_EQ(Status(first) + Status(second) + Status(third) + Status(other), "---P");

    ExpectMessage("Czy na pewno chcesz odwołać rezerwację?", Answer::Yes);
    shell.Start(2435, {{"ter_wydarzenie/id_wydarzenia", other}});
    EXPECT_EQ(Status(other), "O");
}

TEST_F(BookingOperations, OnlyBookedAndRegisteredRowsOfTheBookCanBeChanged)
{
    // Bookings in these three statuses must not lead to activity 2434 when 2439 is started on
    // them.
    for (const char* status : {"W", "R", "O"}) {
        const int booking = Book(QTime(8, 0), QTime(8, 15), 0, status);
        shell.Start(2439, {{"ter_wydarzenie/id_wydarzenia", booking}, {"ter_wydarzenie/status", status}});
        EXPECT_NE(shell.ActivityId(), 2434) << status;
    }
}

TEST_F(BookingOperations, TheEditorMovesTheTimeWithinTheDayAndDropsServicesForThePayer)
{
    const int booking = Book(QTime(8, 0), QTime(8, 20));
    db::Execute("UPDATE ter_wydarzenie SET czy_platnik_nfz = '0' WHERE id_wydarzenia = :0", booking);
    db::Execute("INSERT INTO ter_wydarzenie_uslugi (id_wydarzenia, id_uslugi, krotnosc, rodzaj) "
                "SELECT :0, min(id_uslugi), 2, 'P' FROM kom_uslugi",
                booking);
    shell.Start(2433, {{"ter_wydarzenie/id_wydarzenia", booking}});
    EXPECT_EQ(shell.Read("czas"), "20");
    EXPECT_EQ(shell.Grid().RowCount(), 1);
    EXPECT_FALSE(shell.CanClick("Rozlicz"));

    // Just the start is changed, so the length of 20 minutes is kept and the end moves to 09:50.
    // Ticking the payer removes the one service, which gives "09:30 09:50 1 0".
    shell.Fill("Godzina:", "09:30").Tick("Czy NFZ");
    ExpectMessage("Zatwierdzenie danych spowoduje usunięcie wybranych usług.", Answer::Yes);
    shell.Press("F9");
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', to_char(dt_pocz, 'HH24:MI'), to_char(dt_konc, 'HH24:MI'), "
                                  "czy_platnik_nfz, (SELECT count(*) FROM ter_wydarzenie_uslugi u "
                                  "WHERE u.id_wydarzenia = w.id_wydarzenia)) FROM ter_wydarzenie w "
                                  "WHERE id_wydarzenia = :0",
                                  booking),
              "09:30 09:50 1 0");

    // From 09:30, 900 minutes are 15 hours and would end at 00:30 the next day, so the change is
    // refused.
    shell.Fill("czas", "900");
    ExpectMessage("Rezerwacja może obowiązywać tylko w jednym dniu.");
    shell.Press("F9");
}

TEST_F(BookingOperations, TheEditorAsksAgainWhenAnotherDeskTookTheTimeDuringItsValidation)
{
    const int booking = Book(QTime(8, 0), QTime(8, 20));
    db::Execute("UPDATE ter_wydarzenie SET czy_platnik_nfz = '0' WHERE id_wydarzenia = :0", booking);
    db::Execute("INSERT INTO ter_wydarzenie_uslugi (id_wydarzenia, id_uslugi, krotnosc, rodzaj) "
                "SELECT :0, min(id_uslugi), 1, 'P' FROM kom_uslugi",
                booking);
    shell.Start(2433, {{"ter_wydarzenie/id_wydarzenia", booking}});
    shell.Fill("Godzina:", "09:30").Tick("Czy NFZ");
    // The other desk books the time after this one has found it free.
    ExpectMessage("Zatwierdzenie danych spowoduje usunięcie wybranych usług.", Answer::Yes,
                  [&] { database.AtManyStations(1, [&](int) { Book(QTime(9, 30), QTime(9, 45)); }); });
    ExpectMessage("Rezerwacja koliduje z inną rezerwacją.", Answer::No);
    shell.Press("F9");
    const auto time = [&] {
        return db::Scalar<QString>("SELECT to_char(dt_pocz, 'HH24:MI') FROM ter_wydarzenie WHERE id_wydarzenia = :0",
                                   booking);
    };
    // The refusal leaves the stored time alone but keeps the typed one on screen, so the user can
    // try again without retyping.
    EXPECT_EQ(time(), "08:00");
    EXPECT_EQ(shell.Read("Godzina:"), "09:30");

    // Accepted once during the validation, the collision is not asked about again.
    ExpectMessage("Rezerwacja koliduje z inną rezerwacją.", Answer::Yes);
    // The collision is now found before this question, whereas in the first attempt it came up
    // after it, on saving.
    ExpectMessage("Zatwierdzenie danych spowoduje usunięcie wybranych usług.", Answer::Yes);
    shell.Press("F9");
    EXPECT_EQ(time(), "09:30");
}

TEST_F(BookingOperations, WithdrawingTheRealisationRestoresTheStruckOffEntry)
{
    const int queue = AddQueue("Kardiologia");
    const int entry = AddEntry(queue, {181});
    const int booking = Book(QTime(8, 0), QTime(8, 15));
    TPF_Rezerwacje_FunDod::SetBookingQueueEntry(booking, entry);
    ExpectMessage("Kontynuować?", Answer::Yes);
    shell.Start(2437, {{"ter_wydarzenie/id_wydarzenia", booking}});
    ReportQueues();
    // Read after the booking is realised, so that the later comparison measures the withdrawal
    // alone.
    const int version = Version(queue);

    shell.Start(2433, {{"ter_wydarzenie/id_wydarzenia", booking}});
    // A realised booking cannot be edited until its realisation is withdrawn; the last check shows
    // the button enabled again.
    EXPECT_FALSE(shell.CanClick("Zmień"));
    ExpectMessage("Wykreślona pozycja w kolejce oczekujących zostanie przywrócona.", Answer::Yes);
    shell.Click("Wycofaj realizację");
    EXPECT_EQ(Status(booking), "P");
    EXPECT_EQ(Stored(entry, "status"), "1");
    EXPECT_GT(Version(queue), version);
    EXPECT_TRUE(shell.CanClick("Zmień"));
}
