/*
 * Checks the rows and the text of the schedule printouts: how bookings and windows merge into
 * lines, what the printed schedule counts, and what the two dialogs ask for before they open a
 * preview. The fixture writes windows, blocks and bookings for one doctor, dated by days after a
 * fixed Monday. The VisitPlan test needs no database, since it hands windows and bookings straight
 * to AddEntryRows.
 */
#include "scheduling/package.h"
#include "scheduling/prints/print_dialogs.h"
#include "scheduling/prints/staff_schedule.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

using Plan = TfTerm_RapHarmonogram_T101;

class SchedulePrintouts : public DemoTest {
protected:
    QDateTime At(const QString& time, int days = 0) const
    {
        return {monday.addDays(days), QTime::fromString(time, "h:mm")};
    }

    void AddWindow(const QDateTime& start, const QDateTime& end, const char* blockReason = "")
    {
        // The day code of a window is PO whatever its date, and a block gets X. Limit 16 and
        // average 15 are fixed too; they agree for 8:00 to 12:00, where 240 / 15 = 16.
        db::Execute(R"(
            WITH added AS (INSERT INTO ter_wpis_grafik (idk_zas, idk_zas_miejsca, dt_start, dt_stop, pow_niedost,
                                                        r_szablonu_dnia, maks_il_wydarzen, sredni_czas_wyd)
                           VALUES ('LEKARZ9', 'POK1', :0, :1, :2, CASE WHEN :2::text IS NULL THEN 'PO' ELSE 'X' END, 16, 15)
                           RETURNING id_wpisu_grafiku, pow_niedost)
            INSERT INTO ter_grwp_rwyd (id_wpisu_grafiku, id_r_wyd) SELECT id_wpisu_grafiku, '1' FROM added
             WHERE pow_niedost IS NULL)",
                    start, end, blockReason);
    }

    void Book(const QString& name, const QDateTime& start, const QDateTime& end)
    {
        db::Execute("INSERT INTO ter_wydarzenie (idk_zas, idk_zas_miejsca, id_r_wyd, dt_pocz, dt_konc, pac_nii) "
                    "VALUES ('LEKARZ9', 'POK1', '1', :0, :1, :2)",
                    start, end, name);
    }

    SchedulePrintouts()
    {
        db::Execute("INSERT INTO zasob (idk_zas, nazwa, typ) VALUES ('LEKARZ9', 'Nowak Jan', 'OSO')");
    }

    const QDate monday{2040, 5, 7};
};

// Free time has no patient, so it shows as bare hours, such as "8:15-9:00", while a booking ends
// in its name.
QString Lines(const std::vector<Plan::Line>& lines)
{
    QStringList texts;
    for (const Plan::Line& line : lines)
        texts << line.start.toString("h:mm") + "-" + line.end.toString("h:mm") + line.patient;
    return texts.join(' ');
}

} // namespace

TEST(VisitPlan, BookingsAndTheFreeTimeBetweenThemFillTheWindows)
{
    const QDate day{2040, 5, 7};
    const auto at = [&](int hour, int minute) { return QDateTime(day, QTime(hour, minute)); };
    const std::vector<Plan::TRezerwacja> windows{{at(8, 0), at(10, 0), "POK1", {}}, {at(12, 0), at(13, 0), "POK1", {}}};
    const std::vector<Plan::TRezerwacja> bookings{{at(7, 0), at(7, 30), "POK1", "Wczesny"},
                                                  {at(8, 0), at(8, 15), "POK1", "A"},
                                                  {at(9, 0), at(9, 30), "POK1", "B"},
                                                  {at(15, 0), at(15, 30), "POK1", "Późny"}};
    // The bookings cut 8:00-10:00 into the gaps 8:15-9:00 and 9:30-10:00. Those at 7:00 and 15:00
    // lie outside the windows and are still listed.
    EXPECT_EQ(Lines(Plan::AddEntryRows(windows, bookings, true, true)),
              "7:00-7:30Wczesny 8:00-8:15A 8:15-9:00 9:00-9:30B 9:30-10:00 12:00-13:00 15:00-15:30Późny");
    EXPECT_EQ(Lines(Plan::AddEntryRows(windows, bookings, true, false)),
              "7:00-7:30Wczesny 8:00-8:15A 9:00-9:30B 15:00-15:30Późny");
    // Without bookings the windows come out whole, not cut at the booked times.
    EXPECT_EQ(Lines(Plan::AddEntryRows(windows, bookings, false, true)), "8:00-10:00 12:00-13:00");
}

TEST_F(SchedulePrintouts, TheScheduleCountsBookingsThatEndWithTheirWindow)
{
    AddWindow(At("8:00"), At("12:00"));
    AddWindow(At("8:00", 6), At("9:00", 6));
    AddWindow(At("0:00", 1), At("0:00", 3), "URLOP");
    AddWindow(At("8:00", 2), At("12:00", 2));
    // Ends at the window's own stop of 12:00 and must still be counted: the line expected for that
    // window has limit 16, 2 booked, average 15.
    Book("Ostatni", At("11:45"), At("12:00"));
    Book("Pierwszy", At("8:00"), At("8:15"));

    const std::string all = TextOf(TfTerm_RapHarmonogram_T100("", "LEKARZ9", monday, monday.addDays(7)).Prepare());
    // The end passed in is exclusive: seven days from 7 May is the 14th, and the heading stops at
    // the 13th.
    EXPECT_THAT(all, HasSubstr("Okres od: 2040-05-07 do: 2040-05-13"));
    EXPECT_THAT(all, HasSubstr("PO 08:00 12:00 POK1 16 2 15"));
    EXPECT_THAT(all, HasSubstr("2040-05-08 - 2040-05-10 URLOP"));
    EXPECT_THAT(all, HasSubstr("2040-05-13"));
    // The window of 9 May lies inside the leave, so it is not printed.
    EXPECT_THAT(all, Not(HasSubstr("2040-05-09 PO")));

    const std::string cell = TextOf(TfTerm_RapHarmonogram_T100("1", "LEKARZ9", monday, monday.addDays(7)).Prepare());
    EXPECT_THAT(cell, Not(HasSubstr("URLOP")));
}

TEST_F(SchedulePrintouts, TheDialogsCheckWhatIsToBePrinted)
{
    AddWindow(At("8:00"), At("12:00"));
    Book("Nowak", At("8:20"), At("8:40"));
    const FakePrinters printers;

    // The keys give the dates and the doctor but no unit, so the first print is refused.
    auto plan = OpenForm<TfTerm_RapHarmonogram>({.keys = {monday, monday, "LEKARZ9"}, .param = 1});
    ExpectMessage("Brak komórki organizacyjnej.");
    plan.Press("Ctrl+P");
    plan.Fill("Komórka:", "1").Tick("nazwiska pacjentów").Tick("godziny");
    EXPECT_THAT(TextOf(PreviewOf([&] { plan.Press("Ctrl+P"); })),
                HasSubstr("08:00 08:20 POK1 08:20 08:40 POK1 Nowak 08:40 12:00 POK1"));

    auto visits = OpenForm<TfTerm_ParGrafik>({.keys = {"", "", "", monday}});
    ExpectMessage("Brak personelu lub miejsca.");
    visits.Click("Drukuj");
    visits.Fill("Personel:", "LEKARZ9");
    EXPECT_THAT(TextOf(PreviewOf([&] { visits.Click("Drukuj"); })),
                HasSubstr("08:00 08:20 POK1 08:20 08:40 POK1 Nowak"));
    // Printed again from the same dialog, which must stay usable after a preview.
    EXPECT_THAT(TextOf(PreviewOf([&] { visits.Click("Drukuj"); })), HasSubstr("08:40 12:00 POK1"));
}
