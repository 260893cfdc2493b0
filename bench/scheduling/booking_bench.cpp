// The registration desk's day: the appointment book, booking, registering, and the list of bookings.
#include "bench/support/kept_visits.h"
#include "bench/support/measure.h"
#include "patients/package.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/package.h"
#include "support/database.h"
#include "support/screens/shell.h"

namespace {

class Booking : public DemoTest {
protected:
    void Leave()
    {
        while (shell.ActivityId() != 0)
            shell.Click(shell.CanClick("Zamknij") ? "Zamknij" : "Wróć");
    }

private:
    // What the desk books and registers is committed as at a desk; it goes again when the benchmark ends, so that the
    // benchmarks after it find the clinic as it was.
    const KeptNewVisits visits_;

protected:
    RunningShell shell{{TPF_Pacjent, TPF_Rezerwacje}, "rejestracja"};
    const QDate monday = Today().addDays(8 - Today().dayOfWeek());
};

TEST_F(Booking, AppointmentBook)
{
    Measure("booking: open the appointment book", [&] { shell.Click("Terminarz"); }, {.before = [&] { Leave(); }});
    int day = 0;
    Measure("booking: show another day in the appointment book",
            [&] { shell.Fill("Data:", FormatDate(Today().addDays(++day % 2 == 0 ? 0 : -1))); });
    EXPECT_GT(shell.Grid().RowCount(), 0);
}

TEST_F(Booking, BookingDialog)
{
    const auto openBook = [&] {
        Leave();
        shell.Click("Terminarz").Fill("Data:", FormatDate(monday)).Fill("Personel:", "LEKARZ1");
    };
    Measure("booking: open the booking dialog", [&] { shell.Click("Nowa rezerwacja"); }, {.before = openBook});
    int person = 0;
    Measure("booking: book the first free slot", [&] { shell.Click("Rezerwuj"); }, {.before = [&] {
                openBook();
                shell.Click("Nowa rezerwacja")
                    .Fill("Nazwisko i imię:", QString("Nowak %1").arg(++person))
                    .Click("Pierwszy wolny");
            }});
}

TEST_F(Booking, Registration)
{
    AllowMessage("Czy kontynuować?", Answer::Yes);
    // Patients with no booking still to come, whose registration would offer to take it up.
    QStringList patients;
    for (const db::Row& row : db::Rows(R"sql(
            SELECT id_pac FROM pacjent p
             WHERE NOT EXISTS (SELECT FROM ter_wydarzenie w
                                WHERE w.id_pac = p.id_pac AND w.status = 'P' AND w.dt_pocz >= current_date)
             ORDER BY id_pac LIMIT 20)sql"))
        patients << row[0].AsString();
    int run = 0;
    const auto start = [&] { shell.Start(2441, {{"pacjent/id_pac", patients[run++ % patients.size()]}}); };
    Measure("registration: open the dialog for a walk-in", start, {.before = [&] { Leave(); }});
    Measure("registration: save a walk-in", [&] { shell.Press("F9"); }, {.before = [&] {
                Leave();
                start();
                shell.Fill("Personel:", "LEKARZ1");
            }});
}

TEST_F(Booking, BookingList)
{
    shell.Click("Lista rezerwacji");
    Measure("booking: list bookings by the beginning of a name", [&] { shell.Click("Filtruj"); },
            {.before = [&] { shell.Click("Wyczyść").Fill("Nazwisko i imię:", "KOW"); }});
}

} // namespace
