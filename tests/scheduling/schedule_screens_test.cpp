/*
 * Drives the schedule windows as a user would, by filling fields, pressing keys and clicking, and
 * then reads the screen and the database to see what came of it. The tests cover generating and
 * deleting a schedule from a template, blocks, moving a single entry, and the search for free
 * days. Dialogs and messages are answered by handlers, so each ExpectDialog or ExpectMessage comes
 * before the action that opens it. The fixture holds the clock on a Monday and works from the
 * Monday after it, with a doctor who starts with no schedule.
 */
#include "core/activities/flow.h"
#include "platform/ui/planner/week_planner.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/schedules/schedule_window.h"
#include "scheduling/forms/slots/free_slots.h"
#include "scheduling/package.h"
#include "support/expectations.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

/// A doctor without a schedule, with a template for Monday and Wednesday mornings in GAB1.
class ScheduleScreens : public DemoTest {
protected:
    ScheduleScreens()
    {
        db::Execute("INSERT INTO zasob (idk_zas, nazwa, nazwa_krotka, typ) VALUES ('LEKARZ9', 'Nowak Jan', 'Nowak', 'OSO')");
    }

    /// The place GAB1 through the dialog, then the template.
    void AddPlaceAndTemplate()
    {
        // The code typed as gab1 is stored as GAB1, and the template entries below refer to it in
        // that form.
        ExpectDialog([](FormDriver& dialog) {
            dialog.Fill("Kod:", "gab1").Fill("Nazwa:", "Gabinet 1").Fill("Nazwa krótka:", "Gab. 1").Press("F9");
        });
        shell.Start(2411);
        const int templateId = db::Scalar<int>(
            "INSERT INTO ter_sz_grafik (idk_zas, nazwa, d_pocz_obow, d_konc_obow) VALUES ('LEKARZ9', 'Poranki', :0, :1) "
            "RETURNING id_sz_grafiku",
            monday.addDays(-7), monday.addDays(60));
        // unnest gives two rows, one for PO and one for SR. Each window of 240 minutes at 20
        // minutes a visit has a limit of 12.
        db::Execute("INSERT INTO ter_sz_grafwpis (id_sz_grafiku, r_szablonu_dnia, g_start, g_stop, idk_zas_miejsca, "
                    "czy_platnik_nfz, sredni_czas_wyd, maks_il_wydarzen, status_dost) "
                    "SELECT :0, day, '08:00', '12:00', 'GAB1', '1', 20, 12, 'A' FROM unnest('{PO,SR}'::text[]) day",
                    templateId);
        db::Execute("INSERT INTO ter_szgrwp_rwyd (id_sz_wpisu_graf, id_r_wyd) "
                    "SELECT id_sz_wpisu_graf, '1' FROM ter_sz_grafwpis WHERE id_sz_grafiku = :0",
                    templateId);
    }

    void Generate(QDate first, int weeks)
    {
        ExpectDialog([&](FormDriver& dialog) {
            dialog.Fill("Komórka org.:", "1").Fill("data_od", FormatDate(first));
            // The end date is inclusive: two weeks end 7 * 2 - 1 = 13 days after the first day.
            dialog.Fill("data_do", FormatDate(first.addDays(7 * weeks - 1)));
            dialog.Grid().Select("Poranki", Qt::ControlModifier);
            ExpectMessage("Harmonogram został pomyślnie wygenerowany.");
            dialog.Click("Generuj").Click("Wyjście");
        });
        shell.Click("Generowanie harmonogramu");
    }

    void Book(const QDateTime& start, int minutes)
    {
        db::Execute("INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, id_pac, pac_nii) "
                    "VALUES ('LEKARZ9', '1', 'GAB1', :0, :1, 181, 'Pacjent Testowy')",
                    start, start.addSecs(60 * minutes));
    }

    /// A leave of LEKARZ9 through the block window, which stays open below the list of blocks.
    FormDriver AddLeave(QDate from, QDate to)
    {
        // The lower form is handed back so that the caller can go on with the same block. dt_stop
        // is the first day after the leave: from Tuesday to Thursday blocks Tuesday and Wednesday.
        shell.Start(2416, {{"ter_wpis_grafik/idk_zas", "LEKARZ9"}});
        FormDriver block = shell.LowerForm();
        shell.Click("Nowa");
        block.Fill("Rodzaj:", "Urlop").Fill("dt_start", FormatDate(from)).Fill("dt_stop", FormatDate(to));
        shell.Press("F9");
        return block;
    }

    QStringList WeekItems()
    {
        QStringList items;
        const WeekPlanner* planner = nullptr;
        // Keeps the first planner found and passes over later ones. Each item then reads as day,
        // caption and lines, with day 0 for Monday.
        for (QWidget* widget : shell.MainForm<TfTerm_Harmonogram>().findChildren<QWidget*>())
            planner = planner ? planner : dynamic_cast<WeekPlanner*>(widget);
        for (const WeekPlanner::Item& item : planner->Items())
            items << QString::number(item.day) + " " + item.caption + " " + item.lines.join(" ");
        return items;
    }

    // The finder opens on the week from today: the tests open it on a Monday, whatever day they run on.
    const FixedClock onMonday{QDateTime(Today().addDays(1 - Today().dayOfWeek()), QTime(12, 0))};
    // Members are built in the order they are declared, so the shell starts with the clock already
    // fixed.
    RunningShell shell{{TPF_Rezerwacje}};
    // Taken from the fixed clock, hence the Monday after it; declared above onMonday it would
    // follow the real date.
    const QDate monday = Today().addDays(7);
};

} // namespace

TEST_F(ScheduleScreens, ATemplateIsGeneratedShownAndDeleted)
{
    AddPlaceAndTemplate();
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', typ, kod_mnem, stan_dostepn, czy_predef, podtyp) FROM zasob "
                                  "WHERE idk_zas = 'GAB1'"),
              "MIE GAB1 D 0 GAB");
    // Two template days over two weeks make four entries, of which the week shown holds two.
    Generate(monday, 2);

    shell.Start(2415, {{"ter_sz_grafik/idk_zas", "LEKARZ9"}, {"ter_sz_grafik/d_pocz_obow", monday}});
    EXPECT_THAT(WeekItems(), ElementsAre("0 08:00 - 12:00 (W/L): 12/12", "2 08:00 - 12:00 (W/L): 12/12"));

    // Generating again writes nothing and tells why.
    ExpectDialog([&](FormDriver& dialog) {
        dialog.Fill("Komórka org.:", "1").Fill("data_od", FormatDate(monday));
        dialog.Fill("data_do", FormatDate(monday.addDays(13))).Grid().Select("Poranki", Qt::ControlModifier);
        ExpectDialog([](FormDriver& errors) { errors.Click("Zamknij"); });
        dialog.Click("Generuj").Click("Wyjście");
    });
    shell.Click("Generuj");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ter_wpis_grafik WHERE idk_zas = 'LEKARZ9'"), 4);

    // Falls on Wednesday of the second week, the one deleted next, to show that a booking outlives
    // its schedule.
    Book(QDateTime(monday.addDays(9), QTime(9, 0)), 20);
    ExpectDialog([&](FormDriver& dialog) {
        dialog.Fill("Komórka org.:", "1").Fill("Personel:", "LEKARZ9").Fill("Okres:", "tydzień");
        dialog.Fill("data_od", FormatDate(monday.addDays(7))).Fill("data_do", FormatDate(monday.addDays(13)));
        ExpectMessage("Zostanie usunięty harmonogram pracy w podanym okresie.", Answer::Yes);
        ExpectMessage("Harmonogram został usunięty.");
        dialog.Click("Usuń").Click("Wyjście");
    });
    shell.Click("Usuń");
    // Subtracting dates gives a number of days, which || '' turns into text for string_agg. Days 7
    // and 9 are gone, and the first week's 0 and 2 stay.
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(dt_start::date - :0::date || '', ' ' ORDER BY dt_start) "
                                  "FROM ter_wpis_grafik WHERE idk_zas = 'LEKARZ9'",
                                  monday),
              "0 2");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ter_wydarzenie WHERE idk_zas = 'LEKARZ9'"), 1);
}

TEST_F(ScheduleScreens, ThePeriodEndsByTheStartJustTyped)
{
    AddPlaceAndTemplate();
    ExpectDialog([](FormDriver& dialog) {
        // The month after 31 January is cut to 28 February, and the day before that is the 27th.
        // From 15 March it runs to 14 April. data_do is not typed here, so it must follow each new
        // start.
        dialog.Fill("Okres:", "miesiąc").Fill("data_od", "2025-01-31");
        EXPECT_EQ(dialog.Read("data_do"), "2025-02-27");
        dialog.Fill("data_od", "2025-03-15");
        EXPECT_EQ(dialog.Read("data_do"), "2025-04-14");
        dialog.Click("Wyjście");
    });
    shell.Click("Generowanie harmonogramu");
}

TEST_F(ScheduleScreens, ABlockCountsItsBookingsAndHidesItsDaysFromTheFinder)
{
    AddPlaceAndTemplate();
    Generate(monday, 1);
    Book(QDateTime(monday.addDays(2), QTime(9, 0)), 20);

    // The finder opens on the current week, so > is needed to reach the week that was generated.
    shell.Start(2445, {{"ter_wydarzenie/idk_zas", "LEKARZ9"}}).Click(">");
    EXPECT_THAT(shell.Grid().Column("Wolne"), ElementsAre("12", "11"));
    shell.Press("Escape");

    // Tuesday up to Thursday covers Wednesday and its one booking, but not Monday.
    FormDriver block = AddLeave(monday.addDays(1), monday.addDays(3));
    EXPECT_EQ(block.Read("Liczba rezerwacji pozostających w konflikcie z blokadą:"), "1");
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', r_szablonu_dnia, status, czy_platnik_nfz, pow_niedost) "
                                  "FROM ter_wpis_grafik WHERE pow_niedost IS NOT NULL AND idk_zas = 'LEKARZ9'"),
              "X N 0 URLOP");
    {
        const FakePrinters printers;
        // The report must show the name from the patient's record, so it is read from pacjent and
        // not from the text that Book wrote.
        const QString patient = db::Scalar<QString>("SELECT nazwisko || ' ' || imiona FROM pacjent WHERE id_pac = 181");
        ExpectDialog([&](FormDriver& report) {
            EXPECT_THAT(TextOf(PreviewOf([&] { report.Click("Drukuj"); })),
                        HasSubstr((patient + " ").toStdString()));
        });
        block.ClickLink("wydrukuj raport");
    }

    // The same reason may not overlap; one that only touches it may.
    shell.Click("Nowa");
    block.Fill("Rodzaj:", "Urlop").Fill("dt_start", FormatDate(monday.addDays(2))).Fill("dt_stop",
                                                                                        FormatDate(monday.addDays(4)));
    ExpectMessage("W podanym terminie już istnieje blokada tego samego typu.");
    shell.Press("F9");
    // The refused form keeps its values, so only the start is changed: to Thursday, where the
    // first leave stops. Two blocks are then listed.
    block.Fill("dt_start", FormatDate(monday.addDays(3)));
    shell.Press("F9");
    EXPECT_EQ(shell.Grid().RowCount(), 2);
    shell.Press("Escape");

    shell.Start(2445, {{"ter_wydarzenie/idk_zas", "LEKARZ9"}}).Click(">");
    // Wednesday still had 11 places, but its window starts inside the leave.
    EXPECT_THAT(shell.Grid().Column("Data"), ElementsAre(FormatDate(monday)));
}

TEST_F(ScheduleScreens, AnEntryIsMovedItsLimitKeptAndItIsDeleted)
{
    // Tuesday 8:00 to 10:00 at 15 minutes a visit gives the limit of 8. The 8:30 booking lies in
    // this window until the window is moved.
    db::Execute("INSERT INTO ter_wpis_grafik (idk_zas, r_szablonu_dnia, dt_start, dt_stop, idk_zas_miejsca, status, "
                "czy_platnik_nfz, sredni_czas_wyd, maks_il_wydarzen) VALUES ('LEKARZ9', 'WT', :0, :1, 'POK1', 'D', '1', "
                "15, 8)",
                QDateTime(monday.addDays(1), QTime(8, 0)), QDateTime(monday.addDays(1), QTime(10, 0)));
    db::Execute("INSERT INTO ter_grwp_rwyd (id_wpisu_grafiku, id_r_wyd) SELECT id_wpisu_grafiku, '1' "
                "FROM ter_wpis_grafik WHERE idk_zas = 'LEKARZ9'");
    db::Execute("INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, pac_nii) "
                "VALUES ('LEKARZ9', '1', 'POK1', :0, :1, 'Wtorkowy')",
                QDateTime(monday.addDays(1), QTime(8, 30)), QDateTime(monday.addDays(1), QTime(8, 45)));
    // ID is the ISO weekday, so "SR 3" shows that the day code and the date agree on Wednesday.
    const auto stored = [] {
        return db::Scalar<QString>("SELECT concat_ws(' ', r_szablonu_dnia, to_char(dt_start, 'ID HH24:MI'), "
                                   "to_char(dt_stop, 'HH24:MI'), maks_il_wydarzen) FROM ter_wpis_grafik "
                                   "WHERE idk_zas = 'LEKARZ9'");
    };

    shell.Start(2415, {{"ter_sz_grafik/idk_zas", "LEKARZ9"}, {"ter_sz_grafik/d_pocz_obow", monday}});
    WeekPlanner* planner = nullptr;
    for (QWidget* widget : shell.MainForm<TfTerm_Harmonogram>().findChildren<QWidget*>())
        planner = planner ? planner : dynamic_cast<WeekPlanner*>(widget);
    // Day 2 is Wednesday, and times are minutes from midnight: 9 * 60 to 11 * 60 is 9:00 to 11:00.
    // The move only edits the form; F9 writes it.
    ASSERT_TRUE(planner->ChangeItem(planner->Items().front().id, 2, 9 * 60, 11 * 60));
    EXPECT_EQ(shell.Read("Dzień:"), "Środa");
    EXPECT_FALSE(shell.CanClick(">>"));
    // Tuesday's 8:30 booking stays where it was, outside the moved window, so saving asks first.
    ExpectMessage("że przynajmniej jedna rezerwacja znajdzie się poza harmonogramem", Answer::Yes);
    shell.Press("F9");
    EXPECT_EQ(stored(), "SR 3 09:00 11:00 8");

    // Two hours at 15 minutes make 8, so a limit of 10 prompts an offer to reset it; No keeps the
    // typed value.
    shell.Fill("Limit:", "10");
    ExpectMessage("Ustawić automatycznie limit?", Answer::No);
    shell.Press("F9");
    EXPECT_EQ(stored(), "SR 3 09:00 11:00 10");
    // An end at midnight counts to midnight.
    shell.Fill("od", "20:00").Fill("do", "00:00");
    // 20:00 to 00:00 is read as 240 minutes, and 240 / 15 = 16. Escape then drops the edit, and
    // the stored 09:00 comes back.
    EXPECT_EQ(shell.Read("Limit:"), "16");
    ExpectMessage("Anulować", Answer::Yes);
    shell.Press("Escape");
    EXPECT_EQ(shell.Read("od"), "09:00");

    // This booking ends exactly at the window's stop of 11:00 and lies in it, so deleting asks
    // first. Agreeing removes the entry alone; Tuesday's and Wednesday's bookings both remain.
    db::Execute("INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, pac_nii) "
                "VALUES ('LEKARZ9', '1', 'POK1', :0, :1, 'Środowy')",
                QDateTime(monday.addDays(2), QTime(10, 45)), QDateTime(monday.addDays(2), QTime(11, 0)));
    ExpectMessage("W wybranym terminie istnieją zaplanowane rezerwacje.", Answer::Yes);
    shell.Click("Usuń pozycję");
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ter_wydarzenie WHERE idk_zas = 'LEKARZ9'"), 2);
}

TEST_F(ScheduleScreens, TheFinderGoesToFreeDaysAndHandsBackTheChosenOne)
{
    // Monday to Wednesday have one place each. The first two are booked for 20 minutes of the
    // hour, so it is the limit, not the time, that makes them full.
    for (int day = 0; day < 3; ++day) {
        db::Execute("INSERT INTO ter_wpis_grafik (idk_zas, dt_start, dt_stop, idk_zas_miejsca, maks_il_wydarzen, "
                    "czy_platnik_nfz) VALUES ('LEKARZ9', :0, :1, 'POK1', 1, '1')",
                    QDateTime(monday.addDays(day), QTime(8, 0)), QDateTime(monday.addDays(day), QTime(9, 0)));
        if (day < 2)
            db::Execute("INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc) "
                        "VALUES ('LEKARZ9', '1', 'POK1', :0, :0::timestamp + interval '20 minutes')",
                        QDateTime(monday.addDays(day), QTime(8, 0)));
    }
    db::Execute("INSERT INTO ter_grwp_rwyd (id_wpisu_grafiku, id_r_wyd) SELECT id_wpisu_grafiku, '1' "
                "FROM ter_wpis_grafik WHERE idk_zas = 'LEKARZ9'");

    shell.Start(2445, {{"ter_wydarzenie/idk_zas", "LEKARZ9"}}).Click(">");
    EXPECT_THAT(shell.Grid().Column("Wolne"), ElementsAre("1"));
    shell.Tick("Tylko wolne", false).Click("Filtruj");
    EXPECT_THAT(shell.Grid().Column("Wolne"), ElementsAre("0", "0", "1"));
    shell.Click("Następny wolny");
    EXPECT_EQ(shell.Grid().Cell("Data"), FormatDate(monday.addDays(1)));
    shell.Click("Pierwszy wolny");
    EXPECT_EQ(shell.Grid().Cell("Data"), FormatDate(monday.addDays(2)));

    // Row 1 is Tuesday, with no place left: the finder asks, and on Yes still hands it back.
    shell.Grid().SelectRow(1);
    ExpectMessage("W wybranym terminie brak wolnych slotów (limit = 0).", Answer::Yes);
    shell.Click("Wybierz");
    EXPECT_EQ(shell.ActivityId(), 0);
    // Choosing ends the finder, so its values are read from the flow's last finished output, not
    // from the form.
    const TStructuredData chosen = Flow().LastFinishedOutput();
    EXPECT_EQ(chosen.ValueAt("data").AsDate(), monday.addDays(1));
    EXPECT_EQ(chosen.ValueAt("personel").AsString(), "LEKARZ9");
    EXPECT_EQ(chosen.ValueAt("miejsce").AsString(), "POK1");
}

TEST_F(ScheduleScreens, ABlockCoversFromItsStartUpToItsStopInItsCountAndItsReport)
{
    AddPlaceAndTemplate();
    // At the block's first moment, just before its stop, and at its stop.
    for (const QDateTime& start : {QDateTime(monday.addDays(1), QTime(0, 0)), QDateTime(monday.addDays(2), QTime(23, 45)),
                                   QDateTime(monday.addDays(3), QTime(0, 0))})
        Book(start, 15);
    // The stop is not part of the leave: Tuesday 0:00 and Wednesday 23:45 count, Thursday 0:00
    // does not. The number on the form and the printed report must agree on this.
    FormDriver block = AddLeave(monday.addDays(1), monday.addDays(3));
    EXPECT_EQ(block.Read("Liczba rezerwacji pozostających w konflikcie z blokadą:"), "2");
    const FakePrinters printers;
    const QString patient = db::Scalar<QString>("SELECT nazwisko || ' ' || imiona FROM pacjent WHERE id_pac = 181");
    ExpectDialog([&](FormDriver& report) {
        const QString text = QString::fromStdString(TextOf(PreviewOf([&] { report.Click("Drukuj"); })));
        // Every booking here is for patient 181, so each one printed adds one occurrence of the
        // name.
        EXPECT_EQ(text.count(patient), 2) << text.toStdString();
    });
    block.ClickLink("wydrukuj raport");
}
