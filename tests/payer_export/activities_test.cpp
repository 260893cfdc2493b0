/*
 * Starts activities of the communication package by number in a running shell over the demo
 * database and reads what the user would see. A test first writes the settings and rows that an
 * activity depends on, then starts it and looks at its window, its grid or the files it leaves. An
 * ActivityId of 0 means that no activity is open. A message has to be announced with ExpectMessage
 * before the Start that raises it.
 */
#include "core/rights.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "payer_export/forms/export_dialog.h"
#include "payer_export/forms/verification_results.h"
#include "payer_export/package.h"
#include "payer_export/pipeline_support.h"
#include "settlement/package.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QRegularExpression>
#include <QTest>

namespace {

// The test framework builds a new fixture for each test, so each one begins with its own shell and
// no window left open by another.
class CommunicationActivities : public DemoTest {
protected:
    // The settlement's package opens the visit that the verification results lead to.
    RunningShell shell{{TPF_RozlNFZ, TPF_Komunikacja}};
};

TEST_F(CommunicationActivities, EachExportNeedsItsRightAndItsVersion)
{
    WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPSWIAD", 'X', "");
    ExpectMessage("Nie ustalono wartości parametru wersji eksportu I fazy.\r\nProszę ustawić parametr.");
    EXPECT_EQ(shell.Start(2811).ActivityId(), 0);
    // Gives the first export a version, so that the next refusal can only come from the other
    // export's empty setting.
    WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPSWIAD", 'X', "3;1.2");
    WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPZBPOZ", 'X', "");
    ExpectMessage("Nie ustalono wartości parametru wersji eksportu .\r\nProszę ustawić parametr.");
    EXPECT_EQ(shell.Start(2802).ActivityId(), 0);

    // A version that the system does not write leaves the window with the reason and nothing to run.
    WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPSWIAD", 'X', "7;0.0");
    EXPECT_EQ(shell.Start(2811).ActivityId(), 2811);
    EXPECT_TRUE(shell.Shows("Eksport komunikatu SWIAD w wersji 7;0.0 nie jest dostępny."));
    EXPECT_FALSE(shell.CanClick("Eksportuj"));
    // Closes the window, so that the 0 expected below means that the refused start opened nothing.
    shell.Press("Esc");

    // Loaded last because the starts above need the right. The version is still 7;0.0, which has
    // just opened a window, so what refuses this start is the right alone.
    Rights().Load({{Right::ExportMessages, {"Eksport komunikatów", false}}});
    ExpectMessage("Nie posiadasz uprawnień do tej operacji: \"Eksport komunikatów\"");
    EXPECT_EQ(shell.Start(2811).ActivityId(), 0);
}

TEST_F(CommunicationActivities, TheBillsExportOpensForTheBillItIsHanded)
{
    WriteSetting("SYSTEM.NFZExpImp\\WERSJAEKSPREF", 'X', "2.1");
    ExpectMessage("Nie przekazano id_rachunku.");
    EXPECT_EQ(shell.Start(2819).ActivityId(), 0);
    // The bill is inserted only after the refused start, and its new id goes to the activity under
    // PARAMS/ID_RACHUNKU.
    const int bill = db::Scalar<int>(
        "INSERT INTO ps_rachunek (nr_rachunku, miesiac, umowa_nr) VALUES ('5/2011/T', 3, 'U1') RETURNING id_rachunku");
    shell.Start(2819, {{"PARAMS/ID_RACHUNKU", bill}});
    EXPECT_EQ(shell.ActivityId(), 2819);
    EXPECT_TRUE(shell.CanClick("Eksportuj"));
}

TEST_F(CommunicationActivities, AHiddenVisitOffersOnlyTheRefreshAndChecksTheEpisode)
{
    // The validation text doubles as a switch: this exact wording takes away the way to the visit
    // and is not shown as a tab title. The second start passes the same visit with an ordinary
    // text, which does become the title and leaves the visit within reach.
    shell.Start(2808, {{"opieka/WALIDACJA", "Ukryj dane wizyty"}, {"opieka/id_opi", 1}, {"opieka/r_wizyty", "A"}});
    ASSERT_EQ(shell.ActivityId(), 2808);
    EXPECT_TRUE(shell.CanClick("Odśwież weryfikacje"));
    EXPECT_FALSE(shell.Shows("Dane wizyty"));
    EXPECT_NE(shell.MainForm<TfRN_WynWeryf>().TabText(0), "Ukryj dane wizyty");
    shell.Press("Esc");

    shell.Start(2808, {{"opieka/WALIDACJA", "Brak kuponu."}, {"opieka/id_opi", 1}, {"opieka/r_wizyty", "A"}});
    EXPECT_TRUE(shell.CanClick("Dane wizyty"));
    EXPECT_EQ(shell.MainForm<TfRN_WynWeryf>().TabText(0), "Brak kuponu.");
}

/// The demo's last settled visit, moved with its position and procedures to today: until the first working day of a
/// month has ended, the demo holds no settled visit of it, and the full export takes the services of this month.
void MoveTheLastSettledVisitToToday()
{
    // Picks the latest visit that has a settlement marked for export and not yet confirmed with
    // 'P'. The result is dereferenced at once, so the demo must hold at least one. Subtracting two
    // dates gives whole days.
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, current_date - o.dt_od::date AS days FROM opieka o
         WHERE EXISTS (SELECT FROM ps_rozliczenia p WHERE p.id_opi = o.id_opi AND p.czy_eksport = '1'
                          AND p.status_potw <> 'P' AND p.kod_jedn IS NOT NULL)
         ORDER BY o.dt_od DESC LIMIT 1)");
    // Builds one assignment per column, each adding the same bound number of days. A visit of 12
    // days ago has 12 days added to its start and its end alike, so its hours and its length stay
    // as they were.
    const auto moved = [&](const char* column) { return QString("%1 = %1 + :1 * interval '1 day'").arg(column); };
    db::Execute(QString("UPDATE opieka SET %1, %2, %3, %4 WHERE id_opi = :0")
                    .arg(moved("dt_od"), moved("dt_do"), moved("data_wprow"), moved("data_mod")),
                visit["id_opi"], visit["days"]);
    db::Execute(QString("UPDATE procedury SET %1, %2 WHERE id_opi = :0").arg(moved("dt_wykon"), moved("dt_zakoncz")),
                visit["id_opi"], visit["days"]);
    // This year's contract of the same kind, whose plan has every month.
    db::Execute(R"(
        UPDATE ps_rozliczenia
           SET umowa_rok = extract(YEAR FROM current_date), miesiac = extract(MONTH FROM current_date),
               umowa_nr = regexp_replace(umowa_nr, '..$', to_char(current_date, 'YY')), data_od = current_date,
               data_do = current_date
         WHERE id_opi = :0)",
                visit["id_opi"]);
}

TEST_F(CommunicationActivities, TheScheduledFullExportRunsByItselfSavesItsReportAndCloses)
{
    // Has to precede the start, because the export begins by itself and would otherwise find this
    // month's services missing early in a month.
    MoveTheLastSettledVisitToToday();
    ExportFolders folders;
    // A folder of its own makes the report the only file to be found there afterwards.
    const QString reports = ScratchFolder();
    WriteSetting("SYSTEM.NFZExpImp\\Sciezkarap", 'X', reports);
    WriteSetting("SYSTEM.NFZExpImp\\Autozaprap", 'X', "1");
    WriteSetting("SYSTEM.NFZExpImp\\Wyslij", 'X', "0");
    shell.Start(2818);
    EXPECT_EQ(shell.ActivityId(), 2818);
    // Waits at most 40 times 50 ms, about two seconds besides the time spent settling, and leaves
    // as soon as the activity has closed. The waiting also lets the event loop run, on which the
    // export depends.
    for (int wait = 0; wait < 40 && shell.ActivityId() == 2818; ++wait) {
        QTest::qWait(50);
        Settle();
    }
    EXPECT_EQ(shell.ActivityId(), 0);
    const QStringList saved = QDir(reports).entryList(QDir::Files);
    // Stops the test here if the count is wrong, since the name is taken from the first entry
    // below.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_THAT(saved[0].toStdString(), testing::StartsWith("Raport_eksportu_XYZ_"));
    const QString report = QString::fromUtf8(ReadFile(QDir(reports).filePath(saved[0])));
    // The services, every one selected exported (the demo's visits, and so their count, follow the calendar), then
    // the primary-care summary of the POZ contract, which has no closed report, and the run goes on to its end.
    const QRegularExpressionMatch selected =
        QRegularExpression("Liczba zestawów świadczeń do wyeksportowania: (\\d+)").match(report);
    ASSERT_TRUE(selected.hasMatch()) << report.toStdString();
    // Without this, a run that selected nothing would pass the comparison below with 0 equal to 0.
    EXPECT_GT(selected.captured(1).toInt(), 0);
    // The line break closes the number: without it, an expected 1 would also be found in 12.
    EXPECT_THAT(report.toStdString(), testing::HasSubstr("Liczba zestawów świadczeń wyeksportowanych poprawnie: " +
                                                         selected.captured(1).toStdString() + "\n"));
    EXPECT_THAT(report.toStdString(),
                testing::HasSubstr("Liczba zestawów świadczeń, które nie zostały wyeksportowane: 0"));
    EXPECT_THAT(report.toStdString(), testing::HasSubstr("Brak zamkniętych sprawozdań do eksportu."));
    EXPECT_THAT(report.toStdString(), testing::HasSubstr(" Eksport zakończony."));
}

} // namespace

namespace {

TEST_F(CommunicationActivities, TheExportLogCountsTheLastDayWholeAndLeavesOutRunsWithoutADate)
{
    // The first two runs lie one minute apart on either side of midnight, to try the upper bound
    // of the filter; the third has no date.
    db::Execute(R"(INSERT INTO ps_eksporty (nr_eksportu, status, komunikat_typ, komunikat_data)
                   VALUES (1, 'Z', 'SWIAD', '2011-05-31 23:59'), (2, 'Z', 'SWIAD', '2011-06-01 00:00'),
                          (3, 'B', 'SWIAD', NULL))");
    shell.Start(2804);
    EXPECT_EQ(shell.Grid().RowCount(), 2);
    EXPECT_EQ(shell.Grid().Cell("Id eksportu"), "2");
    // The closing day is given without a time, yet the run at 23:59 stays in and the one at 00:00
    // on the next day drops out.
    shell.Fill("Zakończone od:", "2011-05-01").Fill("do", "2011-05-31").Click("Filtruj");
    EXPECT_EQ(shell.Grid().RowCount(), 1);
    EXPECT_EQ(shell.Grid().Cell("Id eksportu"), "1");
}

TEST_F(CommunicationActivities, TheExportLogShowsItsCellsWhole)
{
    // Run 2 has status 'B' as well but carries a date and is listed, so in the test above it was
    // the missing date that kept run 3 out.
    db::Execute(R"(INSERT INTO ps_eksporty (nr_eksportu, status, komunikat_typ, komunikat_wersja, komunikat_data,
                                            potw_status, miesiac, umowa_nr, umowa_rok)
                   VALUES (1, 'Z', 'SWIAD', '3;1.2', '2011-05-31 23:59', 'N', 5, 'U/07/2011', 2011),
                          (2, 'B', 'DEKL', '4;1.4', '2011-06-01 08:00', 'N', 6, NULL, 2011))");
    shell.Start(2804);
    // The later run comes first, and the stored type codes appear as descriptions. No cell may be
    // too narrow for its text.
    EXPECT_EQ(shell.Grid().Column("Typ komunikatu"), QStringList({"Deklaracje POZ", "Świadczenia (I faza)"}));
    EXPECT_EQ(shell.Grid().CutCells(), QStringList());
}

} // namespace
