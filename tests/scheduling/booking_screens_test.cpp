/*
 * Drives the appointment book and the screens reached from it: making and moving a booking,
 * looking for free slots, choosing services, attaching a referral and saving beside another
 * station. OpenBook brings the shell to a day, Book writes rows directly to play the part of
 * another desk or to prepare the day, and Bookings or ConflictsOn reads the outcome. Questions are
 * announced before the click that raises them, and a handler for a dialog or a called screen is
 * set up before the step that opens it.
 */
#include "patients/package.h"
#include "platform/values/format.h"
#include "queue_rows.h"
#include "scheduling/forms/booking/appointment_book.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/package.h"
#include "support/expectations.h"
#include "support/screens/shell.h"

namespace {

class BookingScreens : public QueueTest {
protected:
    /// The book on the doctor's day.
    void OpenBook(QDate day, const QString& staff = "LEKARZ1")
    {
        shell.Click("Terminarz").Fill("Data:", FormatDate(day)).Fill("Personel:", staff);
    }

    /// The beginnings of the doctor's bookings that the book shows for the day, with "!" where it marks a conflict.
    QStringList ConflictsOn(QDate day)
    {
        OpenBook(day);
        QStringList conflicts;
        // The rows are read from the form's dataset, which holds the conflict flag, in the order
        // in which the book has them.
        for (const DataRow row : shell.MainForm<TfTerm_Terminarz>().dsetMain)
            conflicts << FormatTime(row["dt_pocz"].AsDateTime().time()) + (row["czy_konflikt"].AsBool() ? "!" : "");
        return conflicts;
    }

    // Lists the doctor's bookings that start on the day, in order of id. concat_ws skips nulls, so
    // a booking without a name gives "08:00 08:15 P POK1 1 f"; the final t or f tells whether it
    // replaced an earlier one.
    static QString Bookings(QDate day)
    {
        return db::Scalar<QString>(
            "SELECT string_agg(concat_ws(' ', to_char(dt_pocz, 'HH24:MI'), to_char(dt_konc, 'HH24:MI'), status, "
            "idk_zas_miejsca, czy_platnik_nfz, pac_nii, id_wyd_poprz IS NOT NULL), ', ' ORDER BY id_wydarzenia) "
            "FROM ter_wydarzenie WHERE dt_pocz >= :0 AND dt_pocz < :1 AND idk_zas = 'LEKARZ1'",
            QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)));
    }

    // Books without any of the dialog's questions. The creation time is set a day before the
    // start, and the status is overwritten, so a test can have realised, cancelled or registered
    // rows at once.
    static int Book(QDate day, QTime from, QTime to, int patient = 0, const QString& status = "P")
    {
        const int id = TPF_Rezerwacje_FunDod::CreateBooking(
            {.patientId = patient, .scope = {"LEKARZ1", "1", "POK1"}, .time = {{day, from}, {day, to}}});
        db::Execute("UPDATE ter_wydarzenie SET status = :1, dt_tworz = dt_pocz - interval '1 day' "
                    "WHERE id_wydarzenia = :0",
                    id, status);
        return id;
    }

    RunningShell shell{{TPF_Pacjent, TPF_Rezerwacje}};
    const QDate monday = Today().addDays(8 - Today().dayOfWeek());
};

} // namespace

TEST_F(BookingScreens, ABookingIsMadeForSomebodyNewAndThenMoved)
{
    OpenBook(monday);
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    shell.Click("Nowa rezerwacja");
    EXPECT_EQ(shell.Read("Personel:"), "LEKARZ1");
    // The number is not on record, and after No the dialog goes on with the name as typed.
    ExpectMessage("Nie znaleziono pacjenta o podanym numerze PESEL.", Answer::No);
    shell.Fill("PESEL:", "44051401359").Fill("Nazwisko i imię:", "Nowak Jan");
    shell.Click("Pierwszy wolny");
    EXPECT_EQ(shell.Read("Godzina:"), "08:00");
    shell.Click("Rezerwuj");

    EXPECT_EQ(Bookings(monday), "08:00 08:15 P POK1 1 Nowak Jan f");
    EXPECT_EQ(shell.Grid().RowCount(), 1);
    EXPECT_EQ(shell.Grid().Cell("Godzina"), "08:00");
    EXPECT_EQ(shell.Grid().Cell("Pacjent"), "Nowak Jan");

    // The first click opens the booking for a change and the second confirms it.
    shell.Click("Zmień").Fill("Godzina:", "09:00");
    ExpectMessage(Format("Czy chcesz zmienić rezerwację z dnia %s 08:00 na dzień %s 09:00?",
                         FormatDate(monday, "yyyy-mm-dd"), FormatDate(monday, "yyyy-mm-dd")),
                  Answer::Yes);
    shell.Click("Zmień");
    // A move does not alter the time in the row: the old booking is cancelled (O) and a new one,
    // ending in t, points back to it.
    EXPECT_EQ(Bookings(monday), "08:00 08:15 O POK1 1 Nowak Jan f, 09:00 09:15 P POK1 1 Nowak Jan t");
    EXPECT_EQ(shell.Grid().Cell("Godzina"), "09:00");
}

TEST_F(BookingScreens, TheDialogRefusesWhatCannotBeBooked)
{
    OpenBook(monday);
    shell.Click("Nowa rezerwacja").Fill("Nazwisko i imię:", "Nowak Jan");
    struct Case {
        const char* time;
        const char* minutes;
        const char* message;
    };
    // An hour of 00:00 counts as none given. A booking of 15 minutes from 23:50 ends at 00:05 the
    // next day, and one from 23:45 ends exactly at midnight, which is refused as well.
    for (const Case& wrong : {
             Case{"00:00", "15", "Nie określono godziny rezerwacji."},
             Case{"23:50", "15", "Rezerwacja może obowiązywać tylko w jednym dniu."},
             Case{"23:45", "15", "Rezerwacja może obowiązywać tylko w jednym dniu."},
         }) {
        shell.Fill("czas", wrong.minutes).Fill("Godzina:", wrong.time);
        ExpectMessage(wrong.message);
        shell.Click("Rezerwuj");
    }
    // Being outside the schedule is a question and not a refusal, so Yes makes the booking.
    shell.Fill("Godzina:", "20:00");
    ExpectMessage("Rezerwacja poza obowiązującym harmonogramem.", Answer::Yes);
    shell.Click("Rezerwuj");
    EXPECT_EQ(Bookings(monday), "20:00 20:15 P POK1 1 Nowak Jan f");
}

TEST_F(BookingScreens, TheSecondDeskToTakeASlotIsAskedAboutTheCollision)
{
    OpenBook(monday);
    shell.Click("Nowa rezerwacja").Fill("Nazwisko i imię:", "Nowak Jan").Click("Pierwszy wolny");
    // Takes the 08:00 slot after the dialog has found it free, so the collision comes to light
    // when the dialog tries to book.
    Book(monday, QTime(8, 0), QTime(8, 15), 12);
    ExpectMessage("Rezerwacja koliduje z inną rezerwacją.", Answer::No);
    shell.Click("Rezerwuj");
    EXPECT_TRUE(shell.Shows("Pierwszy wolny"));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ter_wydarzenie WHERE pac_nii = 'Nowak Jan'"), 0);
}

TEST_F(BookingScreens, ASlotTakenByAnotherDeskDuringValidationIsAskedAboutOnSaving)
{
    Book(monday, QTime(10, 0), QTime(10, 15), 12);
    OpenBook(monday);
    shell.Click("Zmień").Fill("Godzina:", "08:00");
    const QString question = Format("Czy chcesz zmienić rezerwację z dnia %s 10:00 na dzień %s 08:00?",
                                    FormatDate(monday, "yyyy-mm-dd"), FormatDate(monday, "yyyy-mm-dd"));
    // The other desk books the slot after this one has found it free.
    ExpectMessage(question, Answer::Yes,
                  [&] { database.AtManyStations(1, [&](int) { Book(monday, QTime(8, 0), QTime(8, 15)); }); });
    // The slot was free during validation, so this question can come only from the check made on
    // saving.
    ExpectMessage("Rezerwacja koliduje z inną rezerwacją.", Answer::No);
    shell.Click("Zmień");
    EXPECT_EQ(Bookings(monday), "10:00 10:15 P POK1 1 Kozłowska Ewa f, 08:00 08:15 P POK1 1 f");
    EXPECT_EQ(shell.Read("Godzina:"), "08:00");

    // Accepted once during validation, the collision is not asked about again.
    ExpectMessage(question, Answer::Yes);
    ExpectMessage("Rezerwacja koliduje z inną rezerwacją.", Answer::Yes);
    shell.Click("Zmień");
    // After Yes the two bookings at 08:00 stand side by side; the moved one has t and its original
    // is cancelled.
    EXPECT_EQ(Bookings(monday),
              "10:00 10:15 O POK1 1 Kozłowska Ewa f, 08:00 08:15 P POK1 1 f, 08:00 08:15 P POK1 1 Kozłowska Ewa t");
}

TEST_F(BookingScreens, TheBookListsMeasuresAndMarksTheConflictsOfItsRows)
{
    Book(monday, QTime(8, 0), QTime(9, 15), 0, "R");
    Book(monday, QTime(8, 30), QTime(8, 45));
    Book(monday, QTime(10, 0), QTime(10, 15));
    const int outside = Book(monday, QTime(15, 0), QTime(15, 20));
    Book(monday, QTime(23, 0), QTime(0, 0), 0, "G");
    // The booking at 23:00 was given an end of 00:00 on the same day, before its start; adding a
    // day makes it one hour long.
    db::Execute("UPDATE ter_wydarzenie SET dt_konc = dt_konc + interval '1 day' WHERE dt_konc < dt_pocz");
    Book(monday, QTime(9, 15), QTime(9, 30), 0, "O");
    db::Execute("UPDATE ter_wydarzenie SET czy_platnik_nfz = '0' WHERE id_wydarzenia = :0", outside);
    db::Execute("INSERT INTO ter_wpis_grafik (idk_zas, dt_start, dt_stop, pow_niedost) VALUES ('LEKARZ1', :0, :1, 'U')",
                QDateTime(monday, QTime(10, 0)), QDateTime(monday, QTime(11, 0)));
    OpenBook(monday);
    // The realised booking at 08:00 is hidden until it is asked for, and the cancelled one at
    // 09:15 is missing from both lists.
    EXPECT_EQ(shell.Grid().Column("Godzina"), QStringList({"08:30", "10:00", "15:00", "23:00"}));
    EXPECT_EQ(shell.Grid().Column("Czas"), QStringList({"15", "15", "20", "1:00"}));
    shell.Tick("Pokaż zrealizowane");
    EXPECT_EQ(shell.Grid().Column("Czas"), QStringList({"1:15", "15", "15", "20", "1:00"}));

    // Inside the realised booking, inside a block, outside the schedule.
    QStringList conflicts;
    for (const DataRow row : shell.MainForm<TfTerm_Terminarz>().dsetMain)
        conflicts << FormatTime(row["dt_pocz"].AsDateTime().time()) + (row["czy_konflikt"].AsBool() ? "!" : "");
    // The realised booking has no mark itself, though the booking at 08:30 that falls inside it
    // does.
    EXPECT_EQ(conflicts, QStringList({"08:00", "08:30!", "10:00!", "15:00!", "23:00!"}));
}

TEST_F(BookingScreens, TheBookMarksOverlapsOnlyOfTheSamePlaceAndNotOfCancelledOrAdjacentBookings)
{
    Book(monday, QTime(9, 0), QTime(9, 15));
    Book(monday, QTime(9, 0), QTime(9, 15));
    Book(monday, QTime(11, 0), QTime(11, 30));
    const int elsewhere = Book(monday, QTime(11, 10), QTime(11, 20));
    // The overlap from 11:10 to 11:20 is in another place, so neither booking is marked.
    db::Execute("UPDATE ter_wydarzenie SET idk_zas_miejsca = 'POK2' WHERE id_wydarzenia = :0", elsewhere);
    Book(monday, QTime(12, 0), QTime(12, 30), 0, "O");
    Book(monday, QTime(12, 10), QTime(12, 20));
    Book(monday, QTime(13, 0), QTime(13, 15));
    // Starts at the minute the one before ends, which is no overlap.
    Book(monday, QTime(13, 15), QTime(13, 30));
    EXPECT_EQ(ConflictsOn(monday), QStringList({"09:00!", "09:00!", "11:00", "11:10", "12:10", "13:00", "13:15"}));
}

TEST_F(BookingScreens, TheBookMarksOverlapsOfBookingsOfADayOrMoreOnlyWhenTheyBeganLessThanADayEarlier)
{
    // A day and a half from Saturday, and a day from Sunday at noon.
    const int saturday = Book(monday.addDays(-2), QTime(10, 0), QTime(10, 15));
    const int sunday = Book(monday.addDays(-1), QTime(12, 0), QTime(12, 15));
    // Book takes both times on one day, so the longer ends are written afterwards.
    db::Execute("UPDATE ter_wydarzenie SET dt_konc = :1 WHERE id_wydarzenia = :0", saturday,
                QDateTime(monday, QTime(14, 0)));
    db::Execute("UPDATE ter_wydarzenie SET dt_konc = :1 WHERE id_wydarzenia = :0", sunday,
                QDateTime(monday, QTime(12, 0)));
    Book(monday, QTime(9, 0), QTime(9, 15));
    Book(monday, QTime(11, 45), QTime(12, 0));
    Book(monday, QTime(12, 0), QTime(12, 15));
    Book(monday, QTime(13, 0), QTime(13, 15));
    // The Sunday booking began 21 hours before 09:00 and 23 hours 45 minutes before 11:45, so both
    // are marked. At 12:00 it has just ended. The booking at 13:00 lies inside the Saturday one,
    // but that began 51 hours earlier, so it has no mark.
    EXPECT_EQ(ConflictsOn(monday), QStringList({"09:00!", "11:45!", "12:00", "13:00"}));
}

TEST_F(BookingScreens, ABookingThatNeedsTheQueueGetsItsEntryAndIsRealisedWithIt)
{
    const int queue = AddQueue("Kardiologia");
    OpenBook(monday, "LEKARZ2");
    shell.Click("Nowa rezerwacja").Fill("Pacjent:", "12");
    EXPECT_EQ(shell.Read("Komórka org.:"), "2");
    shell.Click("Pierwszy wolny").Tick("Wymaga kolejki oczekujących");
    // The queue's screen is called in the middle of booking; F9 saves the entry there and Wróć
    // goes back to finish the booking.
    shell.ExpectCalledScreen([&] {
        EXPECT_EQ(shell.Read("Planowana data:"), FormatDate(monday) + " 08:00");
        shell.Press("F9").Click("Wróć");
    });
    shell.Click("Rezerwuj");
    const int entry = db::Scalar<int>("SELECT id_plan_przyj FROM plan_przyjecie WHERE id_kolejki = :0", queue);
    EXPECT_EQ(shell.Grid().Cell("Kolejka"), "Tak");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ter_wydarzenie WHERE id_plan_przyj = :0 AND status = 'P'", entry),
              1);

    shell.Click("Zamknij").Click("Lista rezerwacji").Fill("ID:", "12").Click("Filtruj");
    shell.Grid().Select("08:00");
    // Cancelling is refused while the entry is active; realising the booking closes both.
    ExpectMessage("Nie można odwołać rezerwacji, ponieważ istnieje aktywna pozycja w kolejce oczekujących.");
    shell.Click("Odwołaj");
    shell.Grid().DoubleClick();
    ExpectMessage("Pozycja w kolejce oczekujących także zostanie zaznaczona jako zrealizowana.", Answer::Yes);
    shell.Click("Zrealizuj");
    EXPECT_EQ(Stored(entry, "status, powod_dezakt"), "3 1");
    EXPECT_EQ(shell.Read("Status:"), "Zrealizowana");
}

TEST_F(BookingScreens, APrivateBookingKeepsItsServices)
{
    OpenBook(monday);
    // Clearing Czy NFZ makes the booking private, and so its services are saved instead of being
    // dropped.
    shell.Click("Nowa rezerwacja").Fill("Pacjent:", "12").Click("Pierwszy wolny").Tick("Czy NFZ", false);
    shell.GoToTab("&2. Rezerwacja usług");
    // The chosen services come first, the price list of the cell second.
    shell.Grid(1).Select("PORADA").DoubleClick();
    const int chosen = 0;
    shell.Grid(chosen).Fill("Krotność", "2");
    EXPECT_EQ(shell.Grid(chosen).Cell("Opłata pac."), "200,00");
    shell.Click("Rezerwuj");
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', w.czy_platnik_nfz, u.kod, s.krotnosc, s.rodzaj) "
                                  "FROM ter_wydarzenie w JOIN ter_wydarzenie_uslugi s USING (id_wydarzenia) "
                                  "JOIN kom_uslugi u USING (id_uslugi) WHERE w.id_pac = 12 AND w.dt_pocz >= :0",
                                  QDateTime(monday, QTime(0, 0))),
              "0 PORADA 2 P");
}

TEST_F(BookingScreens, TheNextFreeSlotIsSoughtDayAfterDayAndMonthAfterMonth)
{
    OpenBook(monday);
    shell.Click("Nowa rezerwacja").Fill("Nazwisko i imię:", "Nowak Jan").Click("Pierwszy wolny");
    // From 08:00, 23 steps of 15 minutes make 5 hours 45 minutes and reach 13:45; the next step
    // passes to 08:00 of the following day.
    for (int slot = 0; slot < 23; ++slot)
        shell.Click("Następny wolny");
    EXPECT_EQ(shell.Read("Godzina:"), "13:45");
    shell.Click("Następny wolny");
    EXPECT_EQ(shell.Read("Data:"), FormatDate(monday.addDays(1)));
    EXPECT_EQ(shell.Read("Godzina:"), "08:00");

    // The schedules end eight weeks from today.
    const QDate beyond = Today().addDays(60);
    shell.Fill("Data:", FormatDate(beyond));
    // The search covers 30 days at a time, from the day after the chosen one. Yes goes on to a
    // further period, No ends it and leaves the date as it was.
    ExpectMessage(Format("W okresie od %s do %s nie znaleziono wolnych slotów.", FormatDate(beyond.addDays(1)),
                         FormatDate(beyond.addDays(30))),
                  Answer::Yes);
    ExpectMessage("nie znaleziono wolnych slotów", Answer::No);
    shell.Click("Następny wolny");
    EXPECT_EQ(shell.Read("Data:"), FormatDate(beyond));
}

TEST_F(BookingScreens, ABookingForThePayerDropsTheChosenServicesAfterAsking)
{
    OpenBook(monday);
    shell.Click("Nowa rezerwacja").Fill("Pacjent:", "12").Click("Pierwszy wolny");
    shell.GoToTab("&2. Rezerwacja usług");
    shell.Grid(1).Select("PORADA").DoubleClick();
    EXPECT_TRUE(shell.IsTicked("Czy NFZ"));
    // After No the dialog remains with the service still chosen, so the same click asks once more.
    ExpectMessage("Zatwierdzenie danych spowoduje usunięcie wybranych usług.", Answer::No);
    shell.Click("Rezerwuj");
    ExpectMessage("Zatwierdzenie danych spowoduje usunięcie wybranych usług.", Answer::Yes);
    shell.Click("Rezerwuj");
    // The left join keeps a booking without services in the result with a count of 0; an inner
    // join would drop its row.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', w.czy_platnik_nfz, count(s.id_uslugi)) FROM ter_wydarzenie w "
                                  "LEFT JOIN ter_wydarzenie_uslugi s USING (id_wydarzenia) "
                                  "WHERE w.id_pac = 12 AND w.dt_pocz >= :0 GROUP BY w.czy_platnik_nfz",
                                  QDateTime(monday, QTime(0, 0))),
              "1 0");
}

TEST_F(BookingScreens, TheReferralOfABookingGoesWithItWhenItMoves)
{
    OpenBook(monday);
    shell.Click("Nowa rezerwacja").Fill("Nazwisko i imię:", "Nowak Jan").Click("Pierwszy wolny");
    // Leaving the first dialog must not prevent the referral from being opened again and filled
    // in.
    ExpectDialog([](FormDriver& referral) { referral.Click("Wyjście"); });
    shell.Click("Dane skierowania");
    ExpectDialog([](FormDriver& referral) {
        referral.Fill("Data skierowania:", FormatDate(Today()))
            .Fill("Lekarz kierujący:",
                  db::Scalar<QString>("SELECT id_lekarza FROM lekarz WHERE nazwisko = 'Jabłoński'"))
            .Fill("Instytucja kierująca:",
                  db::Scalar<QString>("SELECT id_inst FROM instytucja WHERE regon = '123456785'"))
            .Fill("Kod choroby:", "J06.9")
            .Press("F9");
    });
    shell.Click("Dane skierowania").Click("Rezerwuj");
    shell.Click("Zmień").Fill("Godzina:", "09:00");
    AllowMessage("Czy chcesz zmienić rezerwację", Answer::Yes);
    shell.Click("Zmień");
    // Both rows must carry the referral: the cancelled original and the booking that replaced it.
    EXPECT_EQ(
        db::Scalar<QString>("SELECT string_agg(concat_ws(' ', status, typ_zlec, jos_kier_kod_res7, kod_chor), ', ' "
                            "ORDER BY id_wydarzenia) FROM ter_wydarzenie WHERE pac_nii = 'Nowak Jan'"),
        "O S 001 J06.9, P S 001 J06.9");
}

TEST_F(BookingScreens, TabGoesDownThePatientThenTheTerm)
{
    shell.Start(2432, {{"ter_wydarzenie/idk_zas", "LEKARZ1"}, {"ter_wydarzenie/dt_pocz", Today()}});
    for (const QString caption : {"Pacjent:", "Nazwisko i imię:", "PESEL:", "Data urodzenia:", "Kontakt:", "Komórka org.:",
                                  "Personel:", "Miejsce:", "Domowe", "Rodzaj wizyty:", "Czas trwania:", "czas", "Data:",
                                  "Godzina:", "Uwagi:"}) {
        // The focus is checked before each Tab, so the first caption is where the screen starts.
        EXPECT_TRUE(shell.HasFocus(caption)) << caption.toStdString();
        shell.Press("Tab");
    }
}

TEST_F(BookingScreens, TheBookingsDataKeepWhatAnotherDeskSavedMeanwhile)
{
    const int booking = Book(monday, QTime(10, 0), QTime(10, 15), 12);
    const auto stored = [&] {
        return RowsText("SELECT uwagi, pac_kontakt, to_char(dt_pocz, 'HH24:MI') FROM ter_wydarzenie "
                        "WHERE id_wydarzenia = :0",
                        booking);
    };
    shell.Start(2433, {{"ter_wydarzenie/id_wydarzenia", booking}});
    // F6 opens the record for editing before the other desk writes, so this screen holds the old
    // contact and time.
    shell.Press("F6").Fill("Uwagi:", "Przyjdzie z mamą");
    // The other desk gives a contact and moves the booking by an hour.
    database.AtAnotherStation([&] {
        db::Execute("UPDATE ter_wydarzenie SET pac_kontakt = '600 100 200', dt_pocz = dt_pocz + interval '1 hour', "
                    "dt_konc = dt_konc + interval '1 hour' WHERE id_wydarzenia = :0",
                    booking);
    });
    shell.Press("F9");
    // The two desks changed different columns, so both changes stay: the notes of this one, the
    // contact and the hour of the other.
    EXPECT_EQ(stored(), "Przyjdzie z mamą|600 100 200|11:00");

    // Both write the notes: the second to save is told, and the first one's stay.
    shell.Press("F6").Fill("Uwagi:", "Przyjdzie sama");
    database.AtAnotherStation(
        [&] { db::Execute("UPDATE ter_wydarzenie SET uwagi = 'Odwoła' WHERE id_wydarzenia = :0", booking); });
    ExpectMessage("zmodyfikowane lub usunięte przez innego użytkownika");
    shell.Press("F9");
    EXPECT_EQ(stored(), "Odwoła|600 100 200|11:00");
}
