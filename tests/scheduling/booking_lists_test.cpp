/*
 * Checks the list of bookings: its text search, its period and status filters, the choice offered
 * on registration and which bookings can be settled. The fixture clears the bookings from today
 * on, so the later rows are the ones a test adds through Book. One shell stays open for a whole
 * test and works on the same database as the direct statements.
 */
#include "patients/package.h"
#include "platform/values/format.h"
#include "queue_rows.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/package.h"
#include "support/expectations.h"
#include "support/screens/shell.h"

namespace {

class BookingLists : public QueueTest {
protected:
    BookingLists() { db::Execute("DELETE FROM ter_wydarzenie WHERE dt_pocz >= current_date"); }

    int Book(QDate day, QTime from, const QString& name, int patient = 0, const QString& status = "P")
    {
        // Each booking lasts 900 seconds, that is 15 minutes. The status and name are set
        // afterwards by a direct update, and coalesce keeps a name that the row already has.
        const int id = TPF_Rezerwacje_FunDod::CreateBooking(
            {.patientId = patient, .scope = {"LEKARZ1", "1", "POK1"}, .time = {{day, from}, {day, from.addSecs(900)}}});
        db::Execute("UPDATE ter_wydarzenie SET status = :1, pac_nii = coalesce(pac_nii, :2) WHERE id_wydarzenia = :0",
                    id, status, name);
        return id;
    }

    RunningShell shell{{TPF_Pacjent, TPF_Rezerwacje}};
    // Next Monday, one to seven days ahead: on a Wednesday 8 - 3 adds 5 days, and on a Monday 8 -
    // 1 adds 7, so it is never today.
    const QDate monday = Today().addDays(8 - Today().dayOfWeek());
};

} // namespace

TEST_F(BookingLists, TypedTextIsPlainTextButForTheWildcards)
{
    for (const char* name : {"O'Brien #nazwisko#", "Back\\slash", "Kowal_ski", "Kowalski"})
        Book(monday, QTime(9, 0), name);
    shell.Click("Lista rezerwacji");
    struct Case {
        const char* typed;
        QStringList found;
    };
    // Quotes, hashes and backslashes are taken literally and case is ignored, while % and _ keep
    // their LIKE meaning: kowal_ also finds Kowalski, because _ matches the s.
    for (const Case& search : {
             Case{"o'brien #", {"O'Brien #nazwisko#"}},
             Case{"back\\", {"Back\\slash"}},
             Case{"kowal_", {"Kowal_ski", "Kowalski"}},
             Case{"k%ski", {"Kowal_ski", "Kowalski"}},
         }) {
        shell.Fill("Nazwisko i imię:", search.typed).Click("Filtruj");
        EXPECT_EQ(shell.Grid().Column("Pacjent"), search.found) << search.typed;
    }
}

TEST_F(BookingLists, TheEndDayIsIncludedAndMisplacedBookingsAreFound)
{
    Book(monday, QTime(9, 0), "Rano");
    // Starts on Monday but ends at 00:05 on Tuesday, so the period has to be judged by the start.
    Book(monday, QTime(23, 50), "Wieczór");
    Book(monday.addDays(1), QTime(8, 0), "Jutro");
    Book(monday, QTime(10, 0), "Odwołana", 0, "O");
    shell.Click("Lista rezerwacji");
    shell.Fill("od", FormatDate(monday)).Fill("do", FormatDate(monday)).Click("Filtruj");
    EXPECT_EQ(shell.Grid().Column("Pacjent"), QStringList({"Rano", "Wieczór"}));
    shell.Fill("Status:", "Do przeniesienia").Click("Filtruj");
    EXPECT_EQ(shell.Grid().Column("Pacjent"), QStringList({"Wieczór"}));
    shell.Fill("Status:", "Wszystkie").Click("Filtruj");
    EXPECT_EQ(shell.Grid().Column("Pacjent"), QStringList({"Rano", "Odwołana", "Wieczór"}));
}

TEST_F(BookingLists, RegistrationOffersThePatientsPlannedBookingsFirst)
{
    Book(Today().addDays(-1), QTime(9, 0), "", 12);
    Book(monday, QTime(9, 0), "", 12, "O");
    const int planned = Book(monday, QTime(10, 0), "", 12);
    // The dialog opens inside Start, so its handler is set up first. Yesterday's booking and the
    // cancelled one are not offered, which leaves one row.
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_EQ(chooser.Grid().RowCount(), 1);
        ExpectMessage("Wybrano rezerwację zaplanowaną na przyszły termin", Answer::Yes);
        chooser.Grid().DoubleClick();
    });
    shell.Start(2441, {{"pacjent/id_pac", 12}});
    EXPECT_EQ(shell.Read("Personel:"), "LEKARZ1");
    EXPECT_EQ(shell.Read("czas_trwania"), "15");
    (void)planned;
}

TEST_F(BookingLists, APlannedBookingOrARegisteredOneWithAPaidVisitCanBeSettled)
{
    int visits = 0;
    const auto registered = [&](QTime from, const QString& name, bool paid) {
        // Each call takes the next visit by offset, so the paid flag of one booking does not
        // overwrite that of another.
        const int visit = db::Scalar<int>("SELECT id_opi FROM opieka ORDER BY id_opi OFFSET :0 LIMIT 1", visits++);
        db::Execute("UPDATE opieka SET czy_komercyjna = :1 WHERE id_opi = :0", visit, paid);
        db::Execute("UPDATE ter_wydarzenie SET id_opi = :1 WHERE id_wydarzenia = :0", Book(monday, from, name, 0, "G"),
                    visit);
    };
    registered(QTime(9, 0), "Płatna", true);
    registered(QTime(10, 0), "Bezpłatna", false);
    Book(monday, QTime(11, 0), "Planowana");
    shell.Click("Lista rezerwacji");
    shell.Fill("od", FormatDate(monday)).Fill("do", FormatDate(monday)).Fill("Status:", "Wszystkie").Click("Filtruj");
    QStringList settled;
    for (const char* name : {"Płatna", "Bezpłatna", "Planowana"})
    {
        shell.Grid().Select(name);
        settled << QString(name) + (shell.CanClick("Rozlicz") ? "+" : "-");
    }
    EXPECT_EQ(settled, QStringList({"Płatna+", "Bezpłatna-", "Planowana+"}));
}
