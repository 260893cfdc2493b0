/*
 * Checks the window in which weekly schedule templates are drawn, copied and saved, and the way
 * from a place's templates to the schedule. Windows are drawn through the planner itself, by a
 * double click and a drag, and the stored rows are read back with SQL. Saving with F9 is tried
 * with input that must be refused, where a message is expected first, and with input that is
 * accepted. The capacity rule is checked apart, without a shell.
 */
#include "platform/ui/planner/week_planner.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/resources/resources.h"
#include "scheduling/forms/templates/templates.h"
#include "scheduling/package.h"
#include "data/dictionaries/implementation.h"
#include "platform/values/scoped.h"
#include "support/expectations.h"
#include "support/screens/shell.h"

namespace {

class ScheduleTemplates : public DemoTest {
protected:
    ScheduleTemplates()
    {
        db::Execute("INSERT INTO zasob (idk_zas, nazwa, nazwa_krotka, typ) VALUES ('LEKARZ9', 'Nowak Jan', 'Nowak', 'OSO')");
    }

    // Looks the planner up at each call, so a test holds no pointer between steps; it throws if
    // the main form has none.
    WeekPlanner& Planner()
    {
        for (QWidget* widget : shell.MainForm<TfTerm_SzablonHarm>().findChildren<QWidget*>())
            if (auto* planner = dynamic_cast<WeekPlanner*>(widget))
                return *planner;
        throw std::runtime_error("no planner");
    }

    /// Double-clicks the cell, then drags the new window's end.
    void Draw(int day, int start, int end)
    {
        // The double click leaves the new window selected, which is how its id is found. On
        // failure ASSERT_TRUE ends only this helper, and the test goes on.
        Planner().onCellDoubleClicked(day, start);
        const int id = Planner().Selected();
        ASSERT_TRUE(Planner().ChangeItem(id, day, start, end));
    }

    QString Entries()
    {
        // The LEFT JOIN keeps windows without a visit type, so a missing link shows as a shorter
        // entry and not as a lost window.
        return db::Scalar<QString>(
            "SELECT string_agg(concat_ws(' ', r_szablonu_dnia, g_start, g_stop, idk_zas_miejsca, sredni_czas_wyd, "
            "maks_il_wydarzen, status_dost, czy_platnik_nfz, r.id_r_wyd), ', ' ORDER BY r_szablonu_dnia, g_start) "
            "FROM ter_sz_grafwpis w JOIN ter_sz_grafik USING (id_sz_grafiku) "
            "LEFT JOIN ter_szgrwp_rwyd r USING (id_sz_wpisu_graf) WHERE idk_zas = 'LEKARZ9'");
    }

    RunningShell shell{{TPF_Rezerwacje}};
};

} // namespace

TEST_F(ScheduleTemplates, ATemplateIsDrawnCheckedAndSaved)
{
    shell.Start(2413, {{"ter_sz_grafik/idk_zas", "LEKARZ9"}, {"ter_sz_grafik/typ", "OSO"}});
    EXPECT_EQ(shell.Read("Nazwa szablonu:"), "Nowak Jan");
    shell.Fill("Komórka org:", "1");
    EXPECT_EQ(shell.Read("Średni czas wizyty:"), "15");
    shell.Fill("Średni czas wizyty:", "20").Fill("Miejsce:", "POK1").Fill("d_konc_obow", FormatDate(Today().addDays(90)));
    ExpectMessage("Brak określonych przedziałów czasowych.");
    shell.Press("F9");

    Draw(0, 8 * 60, 12 * 60);
    Draw(2, 8 * 60, 10 * 60);
    // Starts half an hour before Wednesday's first window ends, so the save is refused. Moved to
    // start at 10:00, it only touches that window and is accepted.
    Draw(2, 9 * 60 + 30, 11 * 60);
    ExpectMessage("Konflikt godzin wpisów szablonu.");
    shell.Press("F9");
    ASSERT_TRUE(Planner().ChangeItem(Planner().Selected(), 2, 10 * 60, 12 * 60));
    // 25 * 60 lies past midnight and is refused, so the window stays at 10:00 to 12:00, as the
    // saved rows show. Their limits follow from 20 minutes a visit: 240 / 20 = 12 and 120 / 20 =
    // 6.
    EXPECT_FALSE(Planner().ChangeItem(Planner().Selected(), 2, 23 * 60, 25 * 60));
    shell.Press("F9");
    EXPECT_EQ(Entries(), "PO 08:00:00 12:00:00 POK1 20 12 A 1 1, SR 08:00:00 10:00:00 POK1 20 6 A 1 1, "
                         "SR 10:00:00 12:00:00 POK1 20 6 A 1 1");

    // Another visit type reaches every window.
    shell.Fill("Komórka org:", "2").Press("F9");
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(DISTINCT id_r_wyd, ',') FROM ter_szgrwp_rwyd r "
                                  "JOIN ter_sz_grafwpis USING (id_sz_wpisu_graf) JOIN ter_sz_grafik g USING (id_sz_grafiku) "
                                  "WHERE g.idk_zas = 'LEKARZ9'"),
              "2");
}

TEST_F(ScheduleTemplates, ANewTemplateOfAPlaceNeedsItsStaff)
{
    // A place's template fills in the place itself but leaves the staff open, and the refused save
    // moves the focus to that field.
    shell.Start(2413, {{"ter_sz_grafik/idk_zas", "POK1"}, {"ter_sz_grafik/typ", "MIE"}});
    EXPECT_EQ(shell.Read("Miejsce:"), "POK1");
    ExpectMessage("Brak zasobu personelu.");
    shell.Press("F9");
    EXPECT_TRUE(shell.HasFocus("Personel:"));
}

TEST(ScheduleTemplateCapacity, CoversTheWindowWithinOneTo99)
{
    struct Case {
        QTime start, stop;
        int average, capacity;
    };
    // In turn: 240 / 15 = 16; 10 minutes are too short for a visit but count as 1; 720 / 5 = 144
    // is cut to 99; an end at 0:00 closes the day, so 240 / 30 = 8; an average of 0 gives 99.
    for (const Case& c : {Case{{8, 0}, {12, 0}, 15, 16}, Case{{8, 0}, {8, 10}, 15, 1}, Case{{8, 0}, {20, 0}, 5, 99},
                          Case{{20, 0}, {0, 0}, 30, 8}, Case{{8, 0}, {9, 0}, 0, 99}})
        EXPECT_EQ(TfTerm_SzablonHarm::EntryCapacity(c.start, c.stop, c.average), c.capacity)
            << c.start.toString() << "-" << c.stop.toString() << " / " << c.average;
}

TEST_F(ScheduleTemplates, ANewTemplateCopiesTheWindowsOfAnother)
{
    const int source = db::Scalar<int>("SELECT id_sz_grafiku FROM ter_sz_grafik WHERE idk_zas = 'LEKARZ2'");
    // Answers with LEKARZ2's template whatever choice is offered, until the end of the test.
    const ScopedValue<DictChooser> chooser(DefaultChoosers().table, [&](auto&, const DictChoice&) {
        return TDictItemArray{{.code = QString::number(source)}};
    });
    shell.Start(2413, {{"ter_sz_grafik/idk_zas", "LEKARZ9"}, {"ter_sz_grafik/typ", "OSO"}});
    ExpectMessage("Średni czas wizyty musi się zawierać w przedziale 1 - 99.");
    shell.Fill("Średni czas wizyty:", "100");
    shell.Fill("Średni czas wizyty:", "");

    // Gives the copy something to overwrite, which is why it asks before the Sunday window is
    // lost.
    Draw(6, 10 * 60, 11 * 60);
    ExpectMessage("Kopiowanie szablonu spowoduje utratę dotychczas wprowadzonych danych.", Answer::Yes);
    shell.Click("Kopiuj z...");
    EXPECT_EQ(Planner().Items().size(), 5u);
    EXPECT_EQ(shell.Read("Średni czas wizyty:"), "20");
    shell.Fill("Komórka org:", "2").Fill("Miejsce:", "POK2").Fill("d_konc_obow", FormatDate(Today().addDays(30)));
    shell.Press("F9");
    EXPECT_FALSE(shell.CanClick("Kopiuj z..."));
    // The limits fit the copied average: 300 minutes at 20 each make 15. CZ sorts before PO.
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(r_szablonu_dnia || ' ' || g_start || '-' || g_stop || ' ' || "
                                  "maks_il_wydarzen, ', ' ORDER BY r_szablonu_dnia) FROM ter_sz_grafwpis "
                                  "JOIN ter_sz_grafik USING (id_sz_grafiku) WHERE idk_zas = 'LEKARZ9' AND "
                                  "r_szablonu_dnia IN ('CZ', 'PO')"),
              "CZ 08:00:00-13:00:00 15, PO 08:00:00-13:00:00 15");
}

TEST_F(ScheduleTemplates, ThePlacesTemplatesLeadToTheirStaffsSchedule)
{
    shell.Click("Szablony harmonogramów");
    FormDriver resources(shell.MainForm<TfTerm_Zasoby1>());
    resources.Fill("Rodzaj:", "Miejsce").Tick("Tylko posiadające szablony", false).Click("Filtruj");
    resources.Grid().Select("POK2");
    EXPECT_EQ(shell.LowerForm().Grid().Cell("nazwa_kom"), "Poradnia kardiologiczna");
    shell.Click("Harmonogram");
    // The schedule opens for LEKARZ2, the doctor of the place's template, and not for POK2 itself.
    EXPECT_EQ(shell.Read("Personel:"), "LEKARZ2");
}
