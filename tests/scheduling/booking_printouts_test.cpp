/*
 * Checks the printed schedules of a day and a week, the lines of free and booked time in a day,
 * and the list of bookings to move. Each test lays down windows or bookings for one doctor at one
 * place on fixed days, then compares the lines or the printed text. The last test also goes
 * through the dialog in which the reasons for moving are chosen.
 */
#include "scheduling/prints/bookings_to_move.h"
#include "scheduling/prints/daily_schedule.h"
#include "scheduling/prints/day_lines.h"
#include "scheduling/prints/weekly_schedule.h"
#include "support/screens/printouts.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

class BookingPrintouts : public DemoTest {
protected:
    QDateTime At(const QString& time, int days = 0) const
    {
        return {monday.addDays(days), QTime::fromString(time, "h:mm")};
    }

    // One statement adds the window and links it to each row of ter_r_wydarz, so it holds for
    // every kind there. A nonempty blockReason makes the window a block instead of working time.
    static void AddWindow(const QDateTime& start, const QDateTime& end, const char* blockReason = "")
    {
        db::Execute(R"(
            WITH added AS (INSERT INTO ter_wpis_grafik (idk_zas, idk_zas_miejsca, dt_start, dt_stop, pow_niedost)
                           VALUES ('LEKARZ1', 'POK1', :0, :1, :2) RETURNING id_wpisu_grafiku)
            INSERT INTO ter_grwp_rwyd (id_wpisu_grafiku, id_r_wyd) SELECT id_wpisu_grafiku, id_r_wyd FROM added, ter_r_wydarz)",
                    start, end, blockReason);
    }

    void Book(const QString& name, const QString& start, const QString& end, const char* pesel = "") const
    {
        db::Execute(
            R"(INSERT INTO ter_wydarzenie (idk_zas, idk_zas_miejsca, id_r_wyd, dt_pocz, dt_konc, pac_nii, pac_pesel)
                       SELECT 'LEKARZ1', 'POK1', min(id_r_wyd), :0, :1, :2, :3 FROM ter_r_wydarz)",
            At(start), At(end), name, pesel);
    }

    QString Lines() const
    {
        QStringList lines;
        for (const DayLine& line : LoadDayLines(doctor, monday))
            lines << line.start.toString("h:mm") + "-" + line.end.toString("h:mm") + line.name;
        return lines.join(' ');
    }

    const ScheduleScope doctor{"LEKARZ1"};
    const QDate monday{2040, 5, 7};
};

} // namespace

TEST_F(BookingPrintouts, FreeTimeLiesBetweenTheBookings)
{
    AddWindow(At("8:00"), At("12:00"));
    AddWindow(At("0:00", 1), At("2:00", 1));
    EXPECT_EQ(Lines(), "8:00-12:00");
    Book("D", "14:00", "14:30");
    EXPECT_EQ(Lines(), "8:00-12:00 14:00-14:30D");
    Book("A", "8:30", "9:30");
    Book("B", "8:45", "9:00");
    Book("C", "11:00", "12:00");
    AddWindow(At("14:00"), At("15:00"));
    // B lies inside A, so free time resumes at 9:30, when A ends, and not at 9:00. C ends together
    // with the window and leaves no empty line after it.
    EXPECT_EQ(Lines(), "8:00-8:30 8:30-9:30A 8:45-9:00B 9:30-11:00 11:00-12:00C 14:00-14:30D 14:30-15:00");
}

TEST_F(BookingPrintouts, TheDayHasTheChosenColumns)
{
    AddWindow(At("8:00"), At("12:00"));
    Book("Nowak", "8:20", "8:40", "44051401359");
    EXPECT_THAT(TextOf(TrTerm_RapRezerwacje_T102(doctor, monday, {.pesel = true}).Prepare()),
                HasSubstr("08:00 08:20 POK1 08:20 08:40 POK1 Nowak, 44051401359 08:40 12:00 POK1"));
    EXPECT_THAT(TextOf(TrTerm_RapRezerwacje_T102({.place = "POK1"}, monday, {.hours = false}).Prepare()),
                HasSubstr("Lp. Osoba 1 LEKARZ1 2 LEKARZ1 Nowak 3 LEKARZ1"));
}

TEST_F(BookingPrintouts, OnlyARealPeselIsBarCoded)
{
    Book("Nowak", "8:00", "8:20", "44051401359");
    Book("Obcy", "8:20", "8:40", "AB 12");
    const report::Printout printout = TrTerm_RapRezerwacje_T102_2(doctor, monday, {.pesel = true}).Prepare();
    EXPECT_EQ(CodesOf(printout).size(), 1);
    EXPECT_THAT(TextOf(printout), HasSubstr("AB 12"));
}

TEST_F(BookingPrintouts, TheWeekFillsTheFirstFreeLineOfEachDay)
{
    AddWindow(At("8:00"), At("10:00"));
    AddWindow(At("14:00"), At("16:00"));
    AddWindow(At("9:00", 1), At("11:00", 1));
    AddWindow(At("6:00", 2), At("7:00", 2));
    // The block covers the whole of Wednesday, so the window at 6:00 on that day must not be
    // printed.
    AddWindow(At("0:00", 2), At("0:00", 3), "U");
    AddWindow(At("6:00", 6), At("7:00", 6));
    const std::string text = TextOf(TrTerm_RapRezerwacje_T103(doctor, monday.addDays(6)).Prepare());
    // Each day fills its own lines from the top: Monday's 08:00 and Tuesday's 09:00 share the
    // first line, and Monday's 14:00 goes to the second.
    EXPECT_THAT(text, HasSubstr("Sobota POK1 08:00 - 10:00 09:00 - 11:00 14:00 - 16:00"));
    EXPECT_THAT(text, Not(HasSubstr("06:00 -")));
}

TEST_F(BookingPrintouts, BookingsToMoveAreListedByReason)
{
    AddWindow(At("8:00"), At("11:00"));
    AddWindow(At("10:00"), At("13:00"), "U");
    Book("Spokojny", "8:00", "8:20");
    Book("Zablokowany", "10:20", "10:40");
    Book("Podwójny", "12:00", "12:20");
    Book("Wieczorny", "18:00", "18:20");
    // Names are given in this fixed order and repeated as often as they are printed, so a booking
    // listed twice would show.
    const auto listed = [](const report::Printout& printout) {
        QStringList names;
        for (const char* name : {"Spokojny", "Zablokowany", "Podwójny", "Wieczorny"})
            names << QStringList(FindAll(printout, name).size(), name);
        return names.join(' ');
    };
    // Zablokowany lies in a block only, Wieczorny outside the windows only, and Podwójny at 12:00
    // is both: after the window ends at 11:00 and before the block ends at 13:00.
    EXPECT_EQ(listed(TfTerm_RapRezerwacjeDoPrzen({"LEKARZ1", monday, monday}).Prepare()), "Zablokowany Podwójny");
    EXPECT_EQ(listed(TfTerm_RapRezerwacjeDoPrzen({"", monday, monday, true, true}).Prepare()),
              "Zablokowany Podwójny Wieczorny");

    const FakePrinters printers;
    auto dialog = OpenForm<TfTerm_RapRezerwacje>({.keys = {"LEKARZ1", monday, monday}});
    ExpectMessage("Wymagany przynajmniej jeden powód przeniesienia");
    // With Blokada off no reason is left, so the first click is refused and the dialog stays open
    // for the next tick.
    dialog.Tick("Blokada", false).Click("Drukuj").Tick("Rezerwacje spoza harmonogramu");
    EXPECT_EQ(listed(PreviewOf([&] { dialog.Click("Drukuj"); })), "Podwójny Wieczorny");
    EXPECT_FALSE(dialog.IsOpen());
}
