/*
 * Checks the free-day search, the load of a month, patient merging and registration books against
 * rows written straight to the database. The scheduling tests share a fixture whose helpers place
 * windows, blocks and bookings at day offsets from one fixed date, and then compare what
 * FindFreeDays and LoadOfMonth make of them. No id links a booking to a window: it is written with
 * doctor, place and time alone. The merge and book tests prepare their own rows.
 */
#include "patients/logic/patient_merge.h"
#include "queue_rows.h"
#include "scheduling/logic/availability.h"
#include "scheduling/logic/registration_books.h"
#include "support/expectations.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

/// A doctor of his own, with windows and bookings added by each test, far from the demo's days.
class ScheduleLogic : public DemoTest {
protected:
    ScheduleLogic()
    {
        db::Execute("INSERT INTO zasob (idk_zas, nazwa, typ) VALUES ('LEKARZ9', 'Nowak Jan', 'OSO')");
    }

    QDateTime At(int day, int hour, int minute = 0) const { return {first.addDays(day), QTime(hour, minute)}; }

    // With a reason the row is a block, and the second insert links no visit type to it; without
    // one, the window gets visit type '1'. Doing both in one statement passes the new id on
    // without reading it back.
    void AddWindow(const QDateTime& start, const QDateTime& stop, int capacity, const char* place = "POK1",
                   const char* reason = nullptr)
    {
        db::Execute(R"(
            WITH added AS (INSERT INTO ter_wpis_grafik (idk_zas, idk_zas_miejsca, dt_start, dt_stop, maks_il_wydarzen,
                                                        czy_platnik_nfz, pow_niedost)
                           VALUES ('LEKARZ9', :2, :0, :1, :3, '1', :4) RETURNING id_wpisu_grafiku, pow_niedost)
            INSERT INTO ter_grwp_rwyd (id_wpisu_grafiku, id_r_wyd) SELECT id_wpisu_grafiku, '1' FROM added
             WHERE pow_niedost IS NULL)",
                    start, stop, place, capacity, reason ? Variant(reason) : Variant::Null());
    }

    void Book(const QDateTime& start, int minutes, const char* place = "POK1")
    {
        db::Execute("INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc) "
                    "VALUES ('LEKARZ9', '1', :2, :0, :1)",
                    start, start.addSecs(minutes * 60), place);
    }

    // Gives each row as day offset, place and free/limit, so "0 POK1 7/8" is the first day with 7
    // of 8 places left. The search spans offsets 0 to 6.
    QStringList Days(TimeOfDay time = TimeOfDay::Any, bool freeOnly = true)
    {
        QStringList days;
        for (const FreeDay& day : FindFreeDays({.scope = {"LEKARZ9"},
                                                .first = first,
                                                .last = first.addDays(6),
                                                .timeOfDay = time,
                                                .freeOnly = freeOnly}))
            days << QString("%1 %2 %3/%4").arg(first.daysTo(day.day)).arg(day.scope.place).arg(day.Free()).arg(day.limit);
        return days;
    }

    const QDate first{2040, 5, 7};
};

} // namespace

TEST_F(ScheduleLogic, FreeDaysAddUpTheWindowsOfTheirPlace)
{
    // POK1's two windows of 4 add up to 8 and the 9:00 booking takes one, hence 7/8; POK2 keeps a
    // row of its own. Day 2 has its single place booked, so it shows as 0/1 only when full days
    // are asked for too.
    AddWindow(At(0, 8), At(0, 10), 4);
    AddWindow(At(0, 12), At(0, 14), 4);
    AddWindow(At(0, 15), At(0, 16), 2, "POK2");
    AddWindow(At(1, 10), At(1, 14), 8);
    AddWindow(At(2, 8), At(2, 9), 1);
    Book(At(2, 8), 30);
    Book(At(0, 9), 30);
    EXPECT_THAT(Days(), ElementsAre("0 POK1 7/8", "0 POK2 2/2", "1 POK1 8/8"));
    EXPECT_THAT(Days(TimeOfDay::Any, false), ElementsAre("0 POK1 7/8", "0 POK2 2/2", "1 POK1 8/8", "2 POK1 0/1"));
    // Half of 8 is 4.5, whose even neighbour is 4; a window wholly in the afternoon is not a morning one.
    EXPECT_THAT(Days(TimeOfDay::Morning), ElementsAre("0 POK1 3/4", "1 POK1 4/4"));

    // A window that starts inside a block is gone, even when the block ends before it.
    AddWindow(At(1, 0), At(1, 11), 0, nullptr, "URLOP");
    // Day 1 loses all 8 places, although its window runs to 14:00, three hours past the block's
    // stop.
    EXPECT_THAT(Days(), ElementsAre("0 POK1 7/8", "0 POK2 2/2"));
}

TEST_F(ScheduleLogic, ADayIsFullOnlyWhenBookingsCoverEachOfItsWindows)
{
    // One booking out of 16 leaves the day free, while on day 1 two half-hour bookings fill both
    // the hour and the two places. Day 3 has no window, only a block from midnight to midnight.
    AddWindow(At(0, 8), At(0, 12), 16);
    Book(At(0, 8), 15);
    AddWindow(At(1, 8), At(1, 9), 2);
    Book(At(1, 8), 30);
    Book(At(1, 8, 30), 30);
    AddWindow(At(2, 8), At(2, 9), 1);
    Book(At(2, 8), 15);
    AddWindow(At(3, 0), At(4, 0), 0, nullptr, "URLOP");
    const std::map<QDate, DayLoad> load = LoadOfMonth({"LEKARZ9"}, first);
    EXPECT_EQ(load.at(first), DayLoad::Free);
    EXPECT_EQ(load.at(first.addDays(1)), DayLoad::Full);
    EXPECT_EQ(load.at(first.addDays(2)), DayLoad::Full); // no place left, though time is
    EXPECT_EQ(load.at(first.addDays(3)), DayLoad::Blocked);
}

class QueueMerge : public QueueTest {};

TEST_F(QueueMerge, PatientsWaitingInOneQueueAreNotMerged)
{
    const int queue = AddQueue("Kardiologia");
    AddEntry(queue, {181});
    AddEntry(queue, {182});
    EXPECT_EQ(TPF_Pacjent_FunDod::FindMergeObstacle({181, 182}),
              "Obydwaj pacjenci występują w tej samej kolejce oczekujących.\r\nScalenie danych niemożliwe.");
    // Patient 183 was not put in this queue. Only the queue message is ruled out, so another
    // obstacle would still pass.
    EXPECT_FALSE(TPF_Pacjent_FunDod::FindMergeObstacle({181, 183}).contains("kolejce"));
}

TEST(RegistrationBooks, AVisitMovedToAnotherUnitTakesThatUnitsBookAndAStayNeedsAMainBook)
{
    const TestDatabase database{TestDatabase::Contents::DemoClinic, "admin"};
    const db::Row entry = *db::FirstRow(
        "SELECT id_opi, idk_ks_przych, ks_przych_rok, ks_przych_nr FROM ks_amb WHERE ks_przych_nr > 0 LIMIT 1");
    const int visit = entry["id_opi"].AsInt();
    const QString unit = "TESTJ";
    db::Execute("INSERT INTO jos (idk_jos, nazwa) VALUES ('TESTJ', 'Poradnia próbna')");
    db::Execute("INSERT INTO ksiega (idk_ksiegi, k_typu_ks, nr_ksiegi) VALUES ('TEST1', 'AMB', '9')");
    db::Execute("INSERT INTO ksiega_w_jos (idk_jos, idk_ksiegi) VALUES (:0, 'TEST1')", unit);
    const RegistrationBookEntry current{entry["idk_ks_przych"].AsString(), entry["ks_przych_rok"].AsInt(),
                                        entry["ks_przych_nr"].AsInt()};

    // The unit's book is new, so the visit becomes number 1 in TEST1. The second call passes true
    // for a stay, and the unit has only this AMB book, so it must fail.
    TPF_Rezerwacje_FunDod::MoveRegistrationToUnitBook(visit, false, unit, current, current.year);
    EXPECT_EQ(RowsText("SELECT idk_ks_przych, ks_przych_nr FROM ks_amb WHERE id_opi = :0", visit), "TEST1|1");
    EXPECT_THAT(ErrorOf([&] { TPF_Rezerwacje_FunDod::MoveRegistrationToUnitBook(visit, true, unit, current, 2024); }),
                HasText("nie jest skojarzona księga główna"));
}
