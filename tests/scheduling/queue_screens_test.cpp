/*
 * Drives the queue screens through a running shell, as a user would, and checks the outcome in the
 * grids and in the tables. Expected dialogs and messages are registered before the click or key
 * that brings them up, and a dialog's own steps run inside the function given to ExpectDialog. The
 * fixture starts from the emptied queue tables, gives five patients predictable names and opens
 * the shell. Other tables are changed behind the screens by SQL, sometimes from another station,
 * to imitate exports and colleagues at work.
 */
#include "data/dictionaries/implementation.h"
#include "patients/package.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"
#include "queue_rows.h"
#include "scheduling/forms/queues/realised_entries_dialog.h"
#include "scheduling/logic/queues/statistics.h"
#include "scheduling/package.h"
#include "support/expectations.h"
#include "support/screens/shell.h"

using testing::ElementsAre;

namespace {

// The base class empties the queue tables before the shell member starts, while the patients are
// renamed in the constructor body, after it has started.
class QueueScreens : public QueueTest {
protected:
    QueueScreens()
    {
        // The code 97 is "a", so 181 - 84 makes patient 181 Zyxa, and 185 becomes Zyxe.
        db::Execute("UPDATE pacjent SET nazwisko = 'Zyx' || chr(id_pac - 84) WHERE id_pac BETWEEN 181 AND 185");
    }

    // Returns the lower form, which lists the entries of the queue selected above. Calls on shell
    // itself go on addressing the current screen, so tests keep both at hand.
    FormDriver OpenQueues()
    {
        shell.Click("Przegląd kolejek");
        return shell.LowerForm();
    }

    /// Patients 181 to 185 are Zyxa to Zyxe.
    RunningShell shell{{TPF_Pacjent, TPF_Rezerwacje}};
    // The coming Monday, 1 to 7 days ahead and never today: from a Monday it adds 7, from a Sunday
    // 1.
    const QDate monday = Today().addDays(8 - Today().dayOfWeek());
    // On the last day of a month this is today, as that month then counts as finished.
    const QDate lastMonthEnd = TPF_Kolejki_FunDod::LatestReportingDates(1).front();
};

} // namespace

TEST_F(QueueScreens, AQueueIsDefinedAndPatientsAreEntered)
{
    FormDriver entries = OpenQueues();
    // Runs when "Nowa" is clicked below. The central code alone brings in the name and part VII of
    // the code, which the test does not type.
    ExpectDialog([](FormDriver& dialog) {
        EXPECT_TRUE(dialog.HasFocus("Centralny kod komórki:"));
        dialog.Fill("Centralny kod komórki:", "0100123");
        EXPECT_EQ(dialog.Read("Nazwa kolejki:"), "Poradnia kardiologiczna");
        EXPECT_EQ(dialog.Read("Kod resortowy cz. VII:"), "002");
        dialog.Press("F9").Click("Wyjście");
    });
    shell.Click("Nowa");
    EXPECT_EQ(shell.Grid().Cell("kod_komorki"), "1100");

    EXPECT_TRUE(shell.Click("Nowa pozycja").HasFocus("Kolejka:"));
    // The name is found although typed in lower case; the second patient below is found by PESEL
    // in the same field.
    shell.Fill("nazwisko", "zyxa").Press("F9");
    EXPECT_EQ(shell.Read("Nr na liście:"), "1");
    shell.Click("Nowa")
        .Fill("nazwisko", db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = 182"))
        .Press("F9");
    EXPECT_EQ(shell.Read("nazwisko"), "Zyxb");
    shell.Click("Nowa").Fill("nazwisko", "Zyxa").Fill("Planowana data:", FormatDate(monday) + " 10:00");
    // Zyxa already waits in this queue, so the third entry is refused on saving and has to be
    // abandoned, with a confirmation, before the list can be reached again.
    ExpectMessage("Pacjent już posiada aktywną pozycję w wybranej kolejce.");
    shell.Press("F9");
    ExpectMessage("Anulować", Answer::Yes);
    shell.Click("Anuluj").Click("Wróć");

    EXPECT_EQ(entries.Grid().Cell("nazwisko"), "Zyxb");
    // Just two rows come back, numbered 1 and 2 in the current year, so the refused entry has left
    // nothing behind. Each "t" is a comparison made in SQL, the first showing that the patient's
    // PESEL was copied into pac_id_os.
    EXPECT_EQ(
        db::Scalar<QString>("SELECT string_agg(concat_ws(' ', id_pac, kol_nr_poz, kol_rok, pp.status, kat_medyczna, "
                            "pac_id_os = pesel, ks_ocz_nr > 0, idk_ks_ocz), ', ' ORDER BY 1) "
                            "FROM (SELECT * FROM plan_przyjecie ORDER BY id_pac) pp JOIN pacjent USING (id_pac)"),
        Format("181 1 %d 0 S t t XXXXXX, 182 2 %d 0 S t t XXXXXX", Today().year(), Today().year()));

    // The same cell code alone repeats the existing queue and is refused. As a procedure queue it
    // can be saved, and it is deleted again at once, which is why one row remains.
    ExpectDialog([](FormDriver& dialog) {
        ExpectMessage("kolejka już istnieje");
        dialog.Fill("Centralny kod komórki:", "0100123").Press("F9");
        dialog.Fill("Rodzaj kolejki:", "P - Do procedury").Fill("kod_kol_proc", "10008").Press("F9");
        ExpectMessage("Na pewno skasować?");
        dialog.Click("Usuń");
    });
    shell.Click("Nowa");
    EXPECT_EQ(shell.Grid().RowCount(), 1);
}

TEST_F(QueueScreens, ANewEntryNeedsAnIdentifierADiagnosisAndAGoodDate)
{
    const int ablation = AddQueue("Ablacja", "20002");
    AddEntry(ablation, {.patient = 183, .planned = monday});
    // The CASE has no ELSE, so 181 is left with no passport number while 182 gets one. The first
    // is therefore refused for want of a document and the second can be entered by passport.
    db::Execute(
        "UPDATE pacjent SET pesel = '00000000000', nr_dowosob = NULL, nr_paszport = CASE id_pac WHEN 182 THEN 'EA1' END "
        "WHERE id_pac IN (181, 182)");
    const QDateTime booked(monday.addDays(1), QTime(9, 0));
    // Opens the entry form with the patient and the booked time already given; that time must end
    // up in data_na.
    shell.Start(2455, {{"pacjent/id_pac", 181}, {"ter_wydarzenie/dt_pocz", booked}});
    ExpectMessage("Wymagany numer PESEL lub seria i numer innego dokumentu.");
    shell.Press("F9");

    QString searched;
    // Stands in for the chooser window until the test ends, noting the text it was asked to search
    // for and always picking patient 182. The variable searched is declared first, so it outlives
    // the function that refers to it.
    const ScopedValue<DictChooser> chooser(DefaultChoosers().table, [&](auto&, const DictChoice& choice) {
        searched = choice.start.editCode;
        return TDictItemArray{{.code = "182"}};
    });
    shell.Fill("nazwisko", "zyx").Fill("Kategoria medyczna:", "Przypadek pilny");
    EXPECT_EQ(searched, "zyx");
    // An urgent case cannot be saved without a diagnosis, so the first F9 stops here.
    ExpectMessage("wymagane rozpoznanie");
    shell.Press("F9").Fill("Rozpoznanie:", "I10");
    // The stable patient 183 is planned for Monday and this urgent one for Tuesday, so the message
    // names Monday. Answering Yes saves the later date all the same.
    ExpectMessage("termin realizacji świadczenia to " + FormatDate(monday), Answer::Yes);
    shell.Press("F9");
    EXPECT_EQ(db::Scalar("SELECT data_na FROM plan_przyjecie WHERE pac_typ_id = 'T' AND pac_id_os = 'EA1'"),
              Variant(booked));
}

TEST_F(QueueScreens, ReschedulingLeavesHistoryAndStartsAVersion)
{
    const int queue = AddQueue("Kardiologia");
    const int entry = AddEntry(queue, {181});
    ReportQueues();
    OpenQueues().Grid().DoubleClick();

    ExpectDialog([&](FormDriver& dialog) {
        // The first F9 has a date but no reason and is refused; the dialog stays open and the
        // second one succeeds.
        ExpectMessage("Wymagane podanie przyczyny zmiany.");
        dialog.Fill("nowa_data", FormatDate(monday) + " 10:00").Press("F9");
        dialog.Fill("Przyczyna zmiany:", "prośba pacjenta").Press("F9");
    });
    shell.Click("Zmień termin");
    EXPECT_EQ(shell.Read("Planowana data:"), FormatDate(monday) + " 10:00");
    ExpectDialog([](FormDriver& history) {
        EXPECT_THAT(history.Grid().Column("Powód zmiany"), ElementsAre("prośba pacjenta"));
        history.Click("Wyjście");
    });
    shell.Click("Historia zmian");
    // Reported at version 1, the queue moves to 2 with the new date.
    EXPECT_EQ(Version(queue), 2);

    ExpectDialog([&](FormDriver& dialog) {
        dialog.Fill("nowa_data", FormatDate(monday) + " 09:00").Fill("Przyczyna zmiany:", "pogorszenie").Press("F9");
    });
    shell.Click("Zmień kategorię");
    // The category goes from S to P on the same row, and the entry stays open.
    EXPECT_EQ(Stored(entry, "kat_medyczna, status"), "P 0");
}

TEST_F(QueueScreens, AnEntryIsStruckOffWithTheVisitThatRealisedIt)
{
    const int queue = AddQueue("Kardiologia");
    AddEntry(queue, {181});
    // Entered at 00:01 today, between the two visits added below, so that only the later of them
    // can have realised it.
    const int entry = AddEntry(queue, {.patient = 182, .entered = QDateTime(Today(), QTime(0, 1))});
    AddVisit(182, Now().addDays(-1));
    const int visit = AddVisit(182, QDateTime(Today(), QTime(0, 2)));
    FormDriver entries = OpenQueues();

    entries.Grid().Select("Zyxb");
    ExpectDialog([](FormDriver& dialog) {
        // Choosing "Wykonanie świadczenia" as the reason requires a visit, so the first F9 is
        // refused until one is picked from the list behind "...".
        ExpectMessage("Nie podano identyfikatora wizyty");
        dialog.Fill("Przyczyna skreślenia:", "Wykonanie świadczenia").Press("F9");
        ExpectDialog([](FormDriver& visits) {
            // Yesterday's visit began before the entry was made and is not offered.
            EXPECT_EQ(visits.Grid().RowCount(), 1);
            visits.Grid().DoubleClick();
        });
        dialog.Click("...").Press("F9");
    });
    shell.Click("Wykreśl pozycję");
    EXPECT_THAT(entries.Grid().Column("nazwisko"), ElementsAre("Zyxa"));
    // A struck-off entry leaves the usual list and is found again only through this condition.
    entries.Fill("Warunki:", "Tylko zrealizowane").Click("Filtruj");
    EXPECT_THAT(entries.Grid().Column("nazwisko"), ElementsAre("Zyxb"));
    EXPECT_EQ(Stored(entry, "id_opi_realiz"), QString::number(visit));

    // A closed entry can no longer be rescheduled, yet its remarks can still be saved, and that
    // leaves its status at 3.
    ExpectMessage("Czynność niedostępna dla wykreślonych pozycji.");
    shell.Click("Zmień termin");
    shell.Click("Dane pozycji").Fill("uwagi", "odebrał wyniki").Press("F9");
    EXPECT_EQ(Stored(entry, "status, uwagi"), "3 odebrał wyniki");
}

TEST_F(QueueScreens, EntriesAreFiltered)
{
    const int queue = AddQueue("Kardiologia");
    AddEntry(queue, {.patient = 181, .planned = QDateTime(monday, QTime(15, 0))});
    AddEntry(AddQueue("Echo", "10008"), {182});
    // The name contains a quote and a backslash, which mean something in SQL literals and LIKE
    // patterns. The search below must take them as plain characters.
    db::Execute(R"(UPDATE pacjent SET nazwisko = 'O''#\z' WHERE id_pac = 182)");
    shell.Click("Zbiorcza lista oczekujących");
    // Applies the filter and then reads the queue names, so each use shows the effect of the
    // fields filled just before.
    const auto shown = [&] { return shell.Click("Filtruj").Grid().Column("nazwa").join(','); };

    shell.Fill("Nazwisko:", R"(o'#\)");
    EXPECT_EQ(shown(), "Echo");
    // Giving the patient's number replaces the name typed earlier, so the two conditions do not
    // contradict each other.
    shell.Fill("ID oczekującego:", "181");
    EXPECT_EQ(shown(), "Kardiologia");
    EXPECT_THAT(shell.Read("Nazwisko:"), HasText("Zyxa "));
    shell.Click("Wyczyść");
    EXPECT_EQ(shell.Read("Warunki:"), "Wszystkie");
    EXPECT_EQ(shown(), "Kardiologia,Echo");
    // The bound is a bare date while the entry is planned for 15:00 that day, so the whole last
    // day has to be included. The Echo entry, 30 days ahead, falls outside.
    shell.Fill("data_na_do", FormatDate(monday));
    EXPECT_EQ(shown(), "Kardiologia");
    ExpectMessage("Wartość powinna być liczbą całkowitą z przedziału 1 - 1000000.");
    // Zero is below the range and brings the message when the field is left. Once emptied, the
    // field can be left without a second one.
    shell.Focus("Nr na liście:").Type("0").Press("Tab").Press("Backspace").Press("Tab");
}

TEST_F(QueueScreens, WhatThePayerKnowsIsNotDeleted)
{
    const int queue = AddQueue("Kardiologia");
    // Only this entry is marked as reported; the next one is added after ReportEntries and stays
    // deletable.
    AddEntry(queue, {181});
    ReportEntries();
    AddEntry(queue, {182});
    ReportQueues();
    FormDriver entries = OpenQueues();
    // Takes the delete action straight from the form, since the entry screen does not let its
    // button be clicked for a reported entry. The cast to a reference throws if the first extra
    // form is of another type.
    Action& deletion = dynamic_cast<TfBFDSets&>(*Flow().CurrentActivity()->extraForms.front()).ActDelete;

    ExpectMessage("Nie można usunąć danych, które zostały przesłane na poziom OW NFZ.");
    Guarded([&] { deletion.Execute(); });
    EXPECT_FALSE(shell.Click("Dane pozycji").CanClick("Usuń"));
    shell.Click("Wróć");
    entries.Grid().Select("Zyxb").DoubleClick();
    ExpectMessage("Na pewno skasować?");
    shell.Click("Usuń");
    EXPECT_THAT(entries.Grid().Column("nazwisko"), ElementsAre("Zyxa"));
    // The queue had been reported, so deleting even an unreported entry starts a version.
    EXPECT_EQ(Version(queue), 2);

    ExpectMessage("Na pewno skasować?");
    shell.Click("Usuń kolejkę");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    ExpectMessage("Czynność niedostępna dla nieaktywnych kolejek.");
    // Opening the entry screen for the deleted queue by its number must be refused as well, not
    // just hidden from the list.
    shell.Start(2454, {{"kolejka/id_kolejki", queue}});
}

TEST_F(QueueScreens, OverdueEntriesAreMarkedRealised)
{
    const int queue = AddQueue("Kardiologia");
    const int overdue = AddEntry(queue, {.patient = 181, .planned = "2020-05-01"});
    const int struckMeanwhile = AddEntry(queue, {.patient = 182, .planned = "2020-05-02"});
    AddEntry(queue, {183});
    ReportQueues();
    FormDriver entries = OpenQueues();
    // Changed after the list was opened, so the screen still shows this entry as waiting when the
    // marking starts.
    db::Execute("UPDATE plan_przyjecie SET status = '3', powod_dezakt = '2' WHERE id_plan_przyj = :0", struckMeanwhile);
    const auto asOwner = [&](const char* sql) { database.AtAnotherStation([&] { db::Execute(sql); }); };

    // Allows no version but 1, so the marking fails when it tries to start version 2. The entry
    // must then still have status 0, which shows that the marking and the version are saved
    // together or not at all.
    asOwner("ALTER TABLE kolejka ADD CONSTRAINT zepsute CHECK (akt_nr_wersji = 1)");
    ExpectMessage("zostaną zaznaczone jako zrealizowane", Answer::Yes);
    ExpectMessage("zepsute");
    shell.Click("Zaznacz zrealizowane");
    EXPECT_EQ(Stored(overdue, "status"), "0");

    asOwner("ALTER TABLE kolejka DROP CONSTRAINT zepsute");
    ExpectMessage("zostaną zaznaczone jako zrealizowane", Answer::Yes);
    shell.Click("Zaznacz zrealizowane");
    EXPECT_THAT(entries.Grid().Column("nazwisko"), ElementsAre("Zyxc"));
    // The removal date is the planned date, not the day of the marking.
    EXPECT_EQ(Stored(overdue, "powod_dezakt, data_dezakt::date"), "1 2020-05-01");
    // The entry struck off in the meantime keeps reason 2 instead of being overwritten with 1.
    EXPECT_EQ(Stored(struckMeanwhile, "powod_dezakt"), "2");
    EXPECT_EQ(Version(queue), 2);
}

TEST_F(QueueScreens, ALongQueueComesByThePacketAndIsMarkedWhole)
{
    // Zyxb and Zyxa take turns, all of them overdue; the numbers run against the order of entry, and the last ten
    // entries have none.
    const int queue = AddQueue("Kardiologia");
    // Odd n gives 182 and even n gives 181, which is 555 entries each. The number is 1101 - n, so
    // the first row gets 1100 and the row with n = 1100 gets 1; the ten rows after it get NULL.
    db::Execute(R"(
        INSERT INTO plan_przyjecie (id_kolejki, id_pac, kat_medyczna, dt_rozp, data_na, status, powod_dezakt, kol_rok,
                                    kol_nr_poz, doklad_plan, id_lek_plan, pac_typ_id, pac_id_os)
        SELECT :0, 181 + n % 2, 'S', '2020-03-01', DATE '2020-05-01' + n % 30, '0', '0', 2020,
               CASE WHEN n <= 1100 THEN 1101 - n END, 'D', 11, 'P', '44051401359'
          FROM generate_series(1, 1110) AS n)",
                queue);
    // Counted after 1110 others, this entry gets number 1111. It is planned ahead, so it is the
    // one that must survive the marking.
    const int waiting = AddEntry(queue, {181});
    ReportQueues();
    FormDriver entries = OpenQueues();
    Dataset& list = *entries.Grid().Widget().GetDataset();
    // Only the first packet has arrived so far; the other 611 of the 1111 rows come with FetchAll.
    EXPECT_EQ(list.RowCount(), 500);
    list.FetchAll();
    QStringList numbers;
    for (int number = 1; number <= 1100; ++number)
        numbers << QString::number(number);
    EXPECT_EQ(entries.Grid().Column("kol_nr_poz"),
              numbers + QStringList{Stored(waiting, "kol_nr_poz")} + QStringList(10, QString()));
    const auto shownIds = [&] {
        QStringList ids;
        for (const DataRow row : list)
            ids << row["id_plan_przyj"].AsString();
        return ids;
    };
    const auto unnumbered = db::Column<QString>(
        "SELECT id_plan_przyj::text FROM plan_przyjecie WHERE kol_nr_poz IS NULL ORDER BY id_plan_przyj");
    // The first 1101 rows have numbers. The rest have none to sort by and must come in the order
    // of their ids.
    EXPECT_EQ(shownIds().mid(1101), QStringList(unnumbered.begin(), unnumbered.end()));

    shell.Fill("Nazwisko:", "Zyxa").Click("Filtruj");
    // The filter matches 556 entries but 500 are loaded. The marking has to reach all 555 overdue
    // ones, not just those on screen.
    EXPECT_EQ(list.RowCount(), 500);
    ExpectMessage("zostaną zaznaczone jako zrealizowane", Answer::Yes);
    shell.Click("Zaznacz zrealizowane");
    // DISTINCT folds the marked rows into one line only if they all belong to 181, have reason 1
    // and were removed on their planned date.
    EXPECT_EQ(db::Scalar<QString>(R"(
                  SELECT string_agg(DISTINCT concat_ws(' ', id_pac, powod_dezakt, data_dezakt = data_na), ', ')
                    FROM plan_przyjecie WHERE status = '3')"),
              "181 1 t");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM plan_przyjecie WHERE status = '3'"), 555);
    EXPECT_EQ(Stored(waiting, "status"), "0");
    // One version for the whole marking, not one for each entry.
    EXPECT_EQ(Version(queue), 2);
    EXPECT_THAT(shownIds(), ElementsAre(QString::number(waiting)));
}

TEST_F(QueueScreens, PatientsAreMovedUnlessTheyWaitInBothQueues)
{
    const int source = AddQueue("Kardiologia");
    const int target = AddQueue("Echo", "10008");
    const int moved = AddEntry(source, {181});
    AddEntry(source, {182});
    AddEntry(source, {183});
    AddEntry(target, {182});

    ExpectDialog([&](FormDriver& dialog) {
        dialog.Fill("z_kolejka", Format("%d - Kardiologia", source)).Fill("do_kolejka", Format("%d - Echo", target));
        dialog.Grid(0).Select("Zyxa");
        dialog.Click(">");
        // Once a patient has been moved across, the target queue is fixed until the move is saved
        // or cancelled.
        EXPECT_FALSE(dialog.IsEditable("do_kolejka"));
        ExpectMessage("Anulować", Answer::Yes);
        dialog.Click("Anuluj");
        EXPECT_EQ(dialog.Grid(0).RowCount(), 3);

        ExpectMessage("nie zostaną przeniesieni:\r\n\r\nZyxb", Answer::Yes);
        dialog.Click(">>");
        // These three are Zyxb, who was there before, with Zyxa and Zyxc; the source entry of Zyxb
        // stays where it is.
        EXPECT_EQ(dialog.Grid(1).RowCount(), 3);
        // Zyxc now gets into the target queue after being chosen, so saving must check again. Zyxb
        // and Zyxc remain on the left.
        AddEntry(target, {183});
        dialog.Press("F9");
        EXPECT_EQ(dialog.Grid(0).RowCount(), 2);
        dialog.Click("Wyjście");
    });
    shell.Click("Przenoszenie między kolejkami");
    // The entry was never reported, so the same row changes queue instead of being closed and
    // copied. Number 3 follows those of Zyxb and the late entry of Zyxc.
    EXPECT_EQ(Stored(moved, "id_kolejki, kol_nr_poz"), Format("%d 3", target));
}

TEST_F(QueueScreens, TheUserTicksTheEntriesThatAVisitRealises)
{
    AddEntry(AddQueue("Kardiologia"), {181});
    const int echo = AddEntry(AddQueue("Echo", "10008"), {181});
    ExpectDialog([](FormDriver& dialog) {
        // The entries come already ticked, so this click takes Kardiologia out and Echo alone is
        // returned.
        dialog.Grid().Select("Kardiologia").ClickCell("wybrany");
        dialog.Press("F5");
    });
    EXPECT_EQ(TfAktywnePozKolPac::Execute(181, "2"), std::vector{echo});
    ExpectDialog([](FormDriver& dialog) { dialog.Click("Wyjście"); });
    // Leaving the dialog without accepting gives no list at all.
    EXPECT_FALSE(TfAktywnePozKolPac::Execute(181, "2"));
}

TEST_F(QueueScreens, StatisticsAreCompletedInBulk)
{
    const int queue = AddQueue("Kardiologia");
    AddQueue("Ablacja", "20002");
    // Three stable cases and one urgent, entered 70 days ago and so already waiting at the last
    // month-end.
    for (const int patient : {181, 182, 183, 184})
        AddEntry(queue, {patient, patient == 184 ? "P" : "S"});
    ReportQueues();
    OpenQueues();

    shell.Click("Uzupełnianie statystyk").Click("Oblicz statystyki");
    // The assessment date is still empty, so saving is refused; after it is filled in, the figures
    // are calculated again.
    ExpectMessage("Wymagana data dokonania oceny.");
    shell.Press("F9").Fill("data_oceny", FormatDate(Today())).Click("Oblicz statystyki");
    // The calculated figure for Ablacja is overwritten by hand, and moving to another row keeps
    // the 9 for saving.
    shell.Grid().Select("Ablacja").Fill("lb_oczek_sta", "9").Select("Kardiologia");
    shell.Click("Zatwierdź");
    // The rows are stored under the last month-end although today was entered as the assessment
    // date.
    EXPECT_THAT(
        db::Column<QString>("SELECT concat_ws(' ', lb_oczek_sta, lb_oczek_pil, dt_oceny = :0) FROM kolejka_stat "
                            "ORDER BY id_kolejki",
                            lastMonthEnd),
        ElementsAre("3 1 t", "9 0 t"));
    EXPECT_EQ(Version(queue), 2);
    EXPECT_EQ(shell.Fill("Warunki:", "Tylko nowe do uzupełnienia").Grid().RowCount(), 0);

    shell.Click("Wróć").Click("Statystyki");
    EXPECT_THAT(shell.LowerForm().Grid().Column("Status"), ElementsAre("Do eksportu"));
    db::Execute("UPDATE kolejka_stat SET status = 'B'");
    // Selecting the other queue makes the lower grid read the status that was changed by SQL.
    shell.Grid().Select("Ablacja");
    EXPECT_THAT(shell.LowerForm().Grid().Column("Status"), ElementsAre("Odrzucona"));
}

TEST_F(QueueScreens, OneStatisticIsProposedReportedAndCorrected)
{
    const int queue = AddQueue("Kardiologia");
    AddEntry(queue, {181});
    shell.Click("Statystyki kolejek");
    // This message may come or not, so it is allowed rather than expected.
    AllowMessage("Nie wygenerowano statystyk za poprzedni miesiąc", Answer::Yes);
    ExpectDialog([](FormDriver& dialog) {
        EXPECT_EQ(dialog.Read("lb_oczek_sta"), "1");
        EXPECT_THAT(dialog.Read("Okres spr.:"), HasText(" 20"));
        dialog.Fill("Data oceny:", FormatDate(Today())).Press("F9");
    });
    shell.Click("Nowa statystyka");
    EXPECT_EQ(db::Scalar<QDate>("SELECT data_oceny FROM kolejka"), lastMonthEnd);

    // Makes the statistic look exported and questioned, with a wrong figure of 5.
    db::Execute("UPDATE kolejka_stat SET status = 'W', nr_generacji = 7, zakwestionowana = '1', lb_oczek_sta = 5");
    ExpectDialog([](FormDriver& dialog) {
        EXPECT_TRUE(dialog.Shows("Eksportowane \\ Zakwestionowana"));
        ExpectMessage("Nie można usunąć statystyki przesłanej do OW NFZ.");
        // Deleting is refused, but the correction can be saved. It returns the status to N, clears
        // the generation, which concat_ws then leaves out, and puts the counted 1 in place of the
        // 5.
        dialog.Click("Usuń").Press("F2").Press("F9");
    });
    shell.Click("Dane statystyki");
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', status, nr_generacji, lb_oczek_sta) FROM kolejka_stat"),
              "N 1");

    // The queue is reported only now, so the 2 below comes from deleting the statistic and not
    // from the steps before.
    ReportQueues();
    ExpectDialog([](FormDriver& dialog) {
        ExpectMessage("Na pewno skasować?");
        dialog.Click("Usuń");
    });
    shell.Click("Dane statystyki");
    EXPECT_EQ(shell.LowerForm().Grid().RowCount(), 0);
    EXPECT_EQ(Version(queue), 2);

    // With the last twelve reporting dates all taken, there is none left to propose for a new
    // statistic.
    for (const QDate date : TPF_Kolejki_FunDod::LatestReportingDates(12))
        db::Execute("INSERT INTO kolejka_stat (id_kolejki, dt_oceny) VALUES (:0, :1)", queue, date);
    ExpectMessage("W bazie znajduje się komplet statystyk");
    shell.Click("Nowa statystyka");
}

TEST_F(QueueScreens, AnEntryKeepsWhatAnotherDeskSavedMeanwhile)
{
    const int entry = AddEntry(AddQueue("Kardiologia"), {.patient = 181});
    FormDriver entries = OpenQueues();
    entries.Grid().Select("Zyxa");
    shell.Click("Dane pozycji").Fill("uwagi", "prosi o rano");
    // The other desk changes a different column while the remark is typed but not saved. Both
    // values must survive the save.
    database.AtAnotherStation([&] {
        db::Execute("UPDATE plan_przyjecie SET kontakt_inny = '600 100 200' WHERE id_plan_przyj = :0", entry);
    });
    shell.Press("F9");
    EXPECT_EQ(Stored(entry, "uwagi, kontakt_inny"), "prosi o rano 600 100 200");

    shell.Fill("uwagi", "prosi o popołudnie");
    // This time the same column is changed elsewhere, so the save is refused and the other desk's
    // text stays in the table.
    database.AtAnotherStation(
        [&] { db::Execute("UPDATE plan_przyjecie SET uwagi = 'zadzwoni' WHERE id_plan_przyj = :0", entry); });
    ExpectMessage("zmodyfikowane lub usunięte przez innego użytkownika");
    shell.Press("F9");
    EXPECT_EQ(Stored(entry, "uwagi, kontakt_inny"), "zadzwoni 600 100 200");
}
