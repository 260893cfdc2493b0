/*
 * Drives the settlement screens through a running shell and compares what the grids show with what
 * the database holds afterwards. Most tests choose the year 2010 first, since the catalogue and
 * the reports list open for the chosen year, while the clock stands in 2011. Answers to messages
 * and dialogs are announced before the click that raises them, in the order in which they come up.
 * Work run at another station stands for a second desk, which shows whether rows are still locked.
 * Some tests skip the shell and open a form or a chooser directly with its keys.
 */
#include "contract_u1.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "platform/postgres/database_error.h"
#include "platform/ui/planner/month_calendar.h"
#include "platform/values/clock.h"
#include "settlement/forms/reports/reports_browse.h"
#include "settlement/package.h"
#include "support/screens/shell.h"

namespace {

/// The settlement office in the middle of 2011, at the contracts of 2010.
class SettlementPackage : public DemoTest {
protected:
    // Goes through the same dialog a user would. It has to run before a screen of the year is
    // opened, because the titles and rows of those screens follow the chosen year.
    void ChooseYear(int year)
    {
        // The answer is announced first, as the dialog comes up during the click below. The year
        // is captured by value because the lambda runs later than the line that creates it.
        ExpectDialog(
            [year](FormDriver& dialog) { dialog.Fill("Rok rozliczeniowy", QString::number(year)).Click("OK"); });
        shell.Click("Rok rozliczeniowy");
    }

    // Names no row, so the answer depends on which report is current in the grid at the time of
    // the call.
    QString ReportCell(const QString& column) { return shell.Grid().Cell(column); }

    // Members are built in this order and destroyed in reverse, so the day is fixed before the
    // contract is prepared and before the shell starts. With 2011 as the current year, 2010 counts
    // as a past one.
    FixedClock clock{QDateTime({2011, 6, 15}, {12, 0})};
    ContractU1 contract;
    RunningShell shell{{TPF_RozlNFZ}};
};

} // namespace

// Walks down three levels by double click: the catalogue, the plan (1502) and the packages (1503).
// The activity number is checked after each step so that a later grid check can't pass on the
// wrong screen.
TEST_F(SettlementPackage, TheCatalogueOfTheChosenYearLeadsToThePlanAndToItsPackage)
{
    ChooseYear(2010);
    shell.Click("Katalog umów");
    EXPECT_TRUE(shell.Shows("Katalog umów 2010"));
    EXPECT_EQ(shell.Grid().Column("Numer umowy"), QStringList({"U1", "U2"}));
    shell.Grid().Select("U1");
    EXPECT_EQ(shell.Grid(1).RowCount(), 12);
    // QStringList(12, x) is a list of twelve equal entries, so this also fixes the number of plan
    // rows, as does the check of the position codes below.
    EXPECT_EQ(shell.Grid(1).Column("Wartość"), QStringList(12, "100,00"));

    shell.Grid().DoubleClick();
    EXPECT_EQ(shell.ActivityId(), 1502);
    EXPECT_EQ(shell.Grid().Column("Kod pozycji"), QStringList(12, "P1"));
    // The plan position has no rows in the lower grid; an empty list says so without a separate
    // row count.
    EXPECT_EQ(shell.Grid(1).Column("Centralny kod komórki"), QStringList());

    shell.Grid().DoubleClick();
    EXPECT_EQ(shell.ActivityId(), 1503);
    // Rows() joins the cells of a row with " | ", so one string checks the values and the order of
    // the columns together.
    EXPECT_EQ(shell.Grid().Rows(), QStringList{"15 | Porady kardiologiczne | Podstawowy | Aktualny"});
    // The service's own schemas stand where the package says "NN" and "N".
    EXPECT_EQ(shell.Grid(1).Rows(), QStringList({"5.01.00.0000121 | Porada specjalistyczna | J | D | 1,0000 | 1,00",
                                                 "5.01.00.0000122 | Porada kompleksowa | K |  | 3,0000 | 1,20"}));

    // Both filters narrow current and archived packages alike.
    shell.Tick("Tylko aktualne", false);
    // The letter after the number does no harm: with "16x" typed, the list is expected to hold
    // package 16, and package 15 drops out.
    shell.Fill("Identyfikator:", "16x");
    EXPECT_EQ(shell.Grid().Column("Identyfikator pakietu"), QStringList{"16"});
}

// Follows one report from creation to deletion. The steps build on each other: the renamed report
// is the one whose deletion is first refused and then carried out.
TEST_F(SettlementPackage, AReportOfAMonthIsAddedRenamedAndDeleted)
{
    // Three positions of the same month differ in one respect at a time: this one is confirmed and
    // marked into March, the second has another status, the third is marked into April. The report
    // must show this one alone, so both its status and the month it is marked into count.
    const int confirmed = contract.Add({.month = 3, .status = "P", .markedInto = 3});
    contract.Add({.month = 3, .status = "N", .markedInto = 3});
    contract.Add({.month = 3, .status = "P", .markedInto = 4});
    ChooseYear(2010);
    shell.Click("Sprawozdania");
    EXPECT_TRUE(shell.Shows("Sprawozdania 2010"));
    EXPECT_EQ(shell.Read("Miesiąc rozliczeniowy:"), "Grudzień") << "a past year starts at its end";
    // The contract and the month must be set before "Nowe", because the new report is made for
    // them, as its generated name shows.
    shell.Fill("Numer umowy:", "U1").Fill("Miesiąc rozliczeniowy:", "Marzec").Click("Filtruj");

    // Two messages for one click: the question first, then the notice that follows the answer Yes.
    ExpectMessage("Czy na pewno wygenerować nowe sprawozdanie?", Answer::Yes);
    ExpectMessage("Nowe sprawozdanie zostało wygenerowane.");
    shell.Click("Nowe");
    EXPECT_EQ(ReportCell("Nazwa"), "Sprawozdanie z realizacji umowy nr U1 za miesiąc marzec");
    EXPECT_EQ(ReportCell("Status sprawozdania"), "Otwarte");
    EXPECT_EQ(shell.Grid(1).Column("Id rozliczenia"), QStringList{QString::number(confirmed)})
        << "an open report shows the confirmed positions of its month";

    ExpectDialog([](FormDriver& dialog) {
        EXPECT_EQ(dialog.Read("Nazwa:"), "Sprawozdanie z realizacji umowy nr U1 za miesiąc marzec");
        dialog.Fill("Nazwa:", "Marzec").Click("OK");
    });
    shell.Click("Zmień nazwę");
    EXPECT_EQ(ReportCell("Nazwa"), "Marzec");
    // Reads the table as well as the grid, so a name changed on the screen alone would fail. No
    // condition is needed, as the test has made a single report.
    EXPECT_EQ(db::Scalar<QString>("SELECT nazwa FROM ps_sprawozdania"), "Marzec");

    // A confirmed position of the month keeps the report; an accepted one goes back to be marked again.
    ExpectMessage("Czy na pewno usunąć wybrane sprawozdanie?", Answer::Yes);
    // Even after Yes the deletion is refused, with a reason and then a result. The report stays in
    // the list, which is why "Usuń" can be clicked again below.
    ExpectMessage("W danym okresie istnieją wysłane/potwierdzone pozycje rozliczeniowe");
    ExpectMessage("Sprawozdanie nie zostalo skasowane.");
    shell.Click("Usuń");
    // Moving the position from 'P' to 'Z' is the one change between the two attempts, so it alone
    // explains why the second succeeds.
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'Z' WHERE id_rozliczenia = :0", confirmed);
    ExpectMessage("Czy na pewno usunąć wybrane sprawozdanie?", Answer::Yes);
    ExpectMessage("Sprawozdanie zostało skasowane.");
    shell.Click("Usuń");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    EXPECT_FALSE(shell.CanClick("Usuń")) << "nothing to delete";
    // Deleting the report also resets the position's own mark to "0"; without that it could not be
    // marked into a new report.
    EXPECT_EQ(db::Scalar<QString>("SELECT status_rozl FROM ps_rozliczenia WHERE id_rozliczenia = :0", confirmed), "0");
}

// Checks the lock at the moment it matters: while the second question is on the screen, another
// desk tries to change a position of the contract.
TEST_F(SettlementPackage, TheModelOf2011IsMarkedWhileTheContractsPositionsAreLocked)
{
    const int position = contract.Add({.month = 3});
    ChooseYear(2010);
    shell.Click("Katalog umów");
    shell.Grid().Select("U1");
    const QString before = shell.Grid().Cell("Model 2011+");

    ExpectMessage("Czy chcesz kontynuować?", Answer::Yes);
    // The callback runs while the message is up, before Yes is given, so the locks taken after the
    // first answer are still held.
    ExpectMessage("Dane zablokowane", Answer::Yes, [&] {
        database.AtAnotherStation([&] {
            // Without a limit the other station would wait for a lock that this one frees only
            // after the callback returns, and the test would hang. After 200 ms PostgreSQL gives
            // up instead.
            db::Execute("SET lock_timeout = '200ms'");
            try {
                db::Execute("UPDATE ps_rozliczenia SET krotnosc = 2 WHERE id_rozliczenia = :0", position);
                ADD_FAILURE() << "the position was not locked";
            } catch (const db::DatabaseError& error) {
                // 55P03 is PostgreSQL's lock_not_available; any other error would mean the update
                // failed for a different reason than the lock.
                EXPECT_EQ(error.SqlState(), "55P03");
            }
        });
    });
    ExpectMessage("Model rozliczania umowy został zmieniony.");
    shell.Click("Oznacz model rozliczenia 2011+");
    // U1 is selected again before the cell is read, since the catalogue is refreshed after the
    // change. Comparing with the earlier text avoids spelling out how a tick is displayed.
    EXPECT_NE(shell.Grid().Select("U1").Cell("Model 2011+"), before) << "the catalogue shows the tick";
    EXPECT_EQ(db::Scalar<int>("SELECT model_rozl FROM ps_umowy WHERE umowa_nr = 'U1'"), 1);
}

// The first Yes takes the locks and the second answer, No, has to give them up again. Both halves
// are checked: the model stays 0 and another desk can write.
TEST_F(SettlementPackage, TheSecondNoLeavesTheModelAndFreesThePositions)
{
    const int position = contract.Add({.month = 3});
    ChooseYear(2010);
    shell.Click("Katalog umów");
    shell.Grid().Select("U1");
    ExpectMessage("Czy chcesz kontynuować?", Answer::Yes);
    ExpectMessage("Dane zablokowane", Answer::No);
    shell.Click("Oznacz model rozliczenia 2011+");
    EXPECT_EQ(db::Scalar<int>("SELECT model_rozl FROM ps_umowy WHERE umowa_nr = 'U1'"), 0);
    database.AtAnotherStation([&] {
        db::Execute("SET lock_timeout = '200ms'");
        // The result is the number of rows changed. A lock still held would end in an error after
        // 200 ms, and a wrong id would give 0.
        EXPECT_EQ(db::Execute("UPDATE ps_rozliczenia SET krotnosc = 2 WHERE id_rozliczenia = :0", position), 1);
    });
}

// With a correction waiting, the same click opens the list of positions instead of asking the two
// questions, so no message is announced here.
TEST_F(SettlementPackage, PendingCorrectionsAreShownInsteadOfSwitchingTheModel)
{
    const int corrected = contract.Add({.month = 3, .markedInto = 3, .correction = 0});
    const int correcting = contract.AddCorrection(corrected, 4);
    // The list shows positions with the place where they were served.
    db::Execute("UPDATE ps_rozliczenia SET idk_jos = (SELECT min(idk_jos) FROM jos) WHERE id_rozliczenia IN (:0, :1)",
                corrected, correcting);
    ChooseYear(2010);
    shell.Click("Katalog umów");
    shell.Grid().Select("U1");
    // Nothing is asked: the corrections are to be confirmed first.
    shell.ExpectCalledScreen([&] {
        // Runs inside the called screen; the catalogue waits underneath until "Wróć" closes it.
        EXPECT_EQ(shell.ActivityId(), 1535);
        // The positions list waits for its filter, as it always does.
        shell.Click("Filtruj");
        // The correcting position is listed and the corrected one is not, although both were given
        // a place.
        EXPECT_EQ(shell.Grid().Column("Id rozliczenia"), QStringList{QString::number(correcting)});
        // Changes the amount behind the catalogue's back while it is covered. It can show 1 500,00
        // afterwards only by querying again, not from the rows it already holds.
        db::Execute("UPDATE ps_umowy SET umowa_kwota = 1500 WHERE umowa_nr = 'U1'");
        shell.Click("Wróć");
    });
    shell.Click("Oznacz model rozliczenia 2011+");
    EXPECT_EQ(shell.ActivityId(), 1501);
    EXPECT_EQ(shell.Grid().Select("U1").Cell("Kwota"), "1 500,00") << "the catalogue is read again";
    EXPECT_EQ(db::Scalar<int>("SELECT model_rozl FROM ps_umowy WHERE umowa_nr = 'U1'"), 0);
}

// A plain TEST, because the fixture would already start a shell for its own user. Here the
// database and the shell are both opened as "lekarz1".
TEST(SettlementRights, ATaskWithoutItsRightIsNeitherSeenNorStarted)
{
    TestDatabase database{TestDatabase::Contents::DemoClinic, "lekarz1"};
    RunningShell shell({TPF_RozlNFZ}, "lekarz1");
    EXPECT_FALSE(shell.Shows("Katalog umów"));
    EXPECT_FALSE(shell.Shows("Sprawozdania"));
    ExpectMessage("Nie posiadasz uprawnień do tej operacji: \"Przeglądanie umów i planów\"");
    // Asking for the task by number goes round the menu, so the right is checked at the start too.
    // Activity 0 means that nothing was opened.
    EXPECT_EQ(shell.Start(1501).ActivityId(), 0);
    // A task without a right of its own opens for anybody.
    EXPECT_EQ(shell.Start(1503, {{"PLAN_UMOWY/umowa_rok", 2010}, {"PLAN_UMOWY/id_pakietu", 1}}).ActivityId(), 1503);
}

// Calls the choosers as a form would, with positional parameters, and checks that these fix both
// the title and the rows offered.
TEST_F(SettlementPackage, TheChoosersOfProductsAndServicesFollowTheirParameters)
{
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_EQ(chooser.Title(), "Świadczenia 2010/03, prod. 02.1100.001.02, umowa U1");
        EXPECT_EQ(chooser.Grid().Column("Kod"), QStringList({"5.01.00.0000121", "5.01.00.0000122"}));
        EXPECT_EQ(chooser.Grid().Column("Schemat krotności"), QStringList({"J", "K"}));
        chooser.Grid().Select("5.01.00.0000122");
        // F4 accepts the selected row and ends the chooser; the code selected here is the one
        // returned below.
        chooser.Press("F4");
    });
    // The first parameter carries the year and the month together: "2010|3" appears in the title
    // as 2010/03.
    const auto service = Slu().ChooseItem("QOLT&PS_PAKIETY_POZYCJE", {}, {"2010|3", "02.1100.001.02", "U1"});
    // Stops the test here if nothing was chosen, as the next line dereferences the result.
    ASSERT_TRUE(service);
    EXPECT_EQ(service->code, "5.01.00.0000122");

    ExpectDialog([](FormDriver& chooser) {
        EXPECT_EQ(chooser.Title(), "Produkty kontraktowe 2010, umowa U2");
        // The contract is already given by a parameter, so the chooser does not offer a field for
        // it.
        EXPECT_FALSE(chooser.Shows("Nr umowy:"));
        EXPECT_EQ(chooser.Grid().Column("Kod"), QStringList{"02.1100.001.02"});
        chooser.Press("Esc");
    });
    // Leaving with Esc gives an empty result, not the row that happened to be current.
    EXPECT_FALSE(Slu().ChooseItem("QOLT&PS_PROD_KONTR", {}, {"2010", "", "U2"}));
}

// Two procedures on three days make six items, grouped by day.
TEST_F(SettlementPackage, ProceduresAreChosenForSeveralDaysAtOnce)
{
    // Clears the other classifications, so the three rows inserted next are all that ICD94 can
    // offer.
    db::Execute("DELETE FROM kod_procmed WHERE klasyf_proc <> 'ICD9'");
    db::Execute(R"(INSERT INTO kod_procmed (klasyf_proc, kod_proc, nazwa, data_od, data_do)
                   VALUES ('ICD94', '89.00', 'Porada lekarska', '2000-01-01', '2100-01-01'),
                          ('ICD94', '89.52', 'Elektrokardiogram', '2000-01-01', '2100-01-01'),
                          ('ICD94', '89.01', 'Wywiad', '2000-01-01', '2005-01-01'))");
    const std::vector<QDate> days = {{2010, 3, 2}, {2010, 3, 4}, {2010, 3, 9}};
    ExpectDialog([&](FormDriver& chooser) {
        // The day asked for is 2010-03-02. The third procedure ended in 2005, which leaves two of
        // three.
        EXPECT_EQ(chooser.Grid().RowCount(), 2) << "valid on the day asked for";
        chooser.Grid().SelectRow(0).SelectRow(1, Qt::ShiftModifier);
        // Announced from inside the chooser, because the calendar opens on top of it when the
        // button below is clicked.
        ExpectDialog([&](FormDriver& calendar) {
            // Before a day is picked there is nothing to confirm, so the button must be off.
            EXPECT_FALSE(calendar.CanClick("Wybierz"));
            // Hands the days to the calendar's own handler, which saves finding the place of each
            // day on the screen.
            for (const QDate day : days)
                calendar.Widget().findChild<MonthCalendar*>()->onDayChosen(day);
            calendar.Fill("Krotność:", "2").Click("Wybierz");
        });
        chooser.Click("Wybierz z kalendarza");
    });
    const TDictItemArray chosen = Slu().ChooseItemArray("QOLT&KOD_PROC^ICD94", {}, {"", "2010-03-02", "1"});
    // Must stop on a wrong size: with more than six items days[index / 2] would read past the end
    // of the three days.
    ASSERT_EQ(chosen.size(), 6u);
    for (size_t index = 0; index < chosen.size(); ++index) {
        // Items 0 and 1 belong to the first day, 2 and 3 to the second, 4 and 5 to the third.
        EXPECT_EQ(chosen[index].date, days[index / 2]);
        // The multiplicity typed in the calendar comes back as text in the description.
        EXPECT_EQ(chosen[index].descr, "2");
    }
    // Items 0 and 2 are the first procedure of two neighbouring days, so the procedures keep their
    // order from day to day.
    EXPECT_EQ(chosen[0].code, chosen[2].code);
}

// Makes the final write fail after both questions were answered Yes, then checks that neither the
// change nor the locks survive.
TEST_F(SettlementPackage, AModelThatCannotBeStoredIsReportedAndRolledBack)
{
    const int position = contract.Add({.month = 3});
    // NOT VALID skips the rows already stored but still checks later writes, so the constraint
    // bites when model_rozl is set to 1.
    database.AtAnotherStation(
        [] { db::Execute("ALTER TABLE ps_umowy ADD CONSTRAINT fails CHECK (model_rozl <> 1) NOT VALID"); });
    ChooseYear(2010);
    shell.Click("Katalog umów");
    shell.Grid().Select("U1");
    ExpectMessage("Czy chcesz kontynuować?", Answer::Yes);
    ExpectMessage("Dane zablokowane", Answer::Yes);
    // The constraint's name identifies the message, which shows that the database's own error
    // reaches the user.
    ExpectMessage("fails");
    shell.Click("Oznacz model rozliczenia 2011+");
    EXPECT_EQ(db::Scalar<int>("SELECT model_rozl FROM ps_umowy WHERE umowa_nr = 'U1'"), 0);
    database.AtAnotherStation([&] {
        db::Execute("SET lock_timeout = '200ms'");
        EXPECT_EQ(db::Execute("UPDATE ps_rozliczenia SET krotnosc = 2 WHERE id_rozliczenia = :0", position), 1);
    });
}

// Stores an earlier version of U1 in the archive tables and follows it from the catalogue to its
// packages.
TEST_F(SettlementPackage, AnnexesShowTheVersionsTheyReplacedWithTheirPlans)
{
    // Id 900 ties the three archive rows together. The plan row has 5 units at 10, shown below as
    // 50,00, and the package reuses number 15 of a current one.
    db::Execute(R"(
        INSERT INTO ps_umowy_arch (id_umowy, umowa_rok, umowa_nr, aneks_nr, rodzaj_swiadcz, umowa_kwota)
        VALUES (900, 2010, 'U1', NULL, '02', 600);
        INSERT INTO ps_plan_umow_arch (id_umowy, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu, umowa_liczba,
                                       umowa_cena, status_akt)
        VALUES (900, 'P1', '02.1100.001.02', 1, 1, 15, 5, 10, 'N');
        INSERT INTO ps_pakiety_arch (id_umowy, id_pakietu, nazwa, rodzaj, status_akt)
        VALUES (900, 15, 'Porady kardiologiczne sprzed aneksu', 'P', 'A'))");
    ChooseYear(2010);
    shell.Click("Katalog umów");
    EXPECT_EQ(shell.Grid().Column("Numer umowy"), QStringList({"U1", "U2"}));
    shell.Tick("Pokaż aneksy");
    // The replaced version stands right after the contract it belongs to: 1 200,00 and 600,00 are
    // U1, 500,00 is U2.
    EXPECT_EQ(shell.Grid().Column("Kwota"), QStringList({"1 200,00", "600,00", "500,00"}));
    shell.Grid().SelectRow(1);
    EXPECT_EQ(shell.Grid(1).Rows(),
              QStringList{"1 | 02.1100.001.02 | 1 | 5 | 10,00 | 50,00 | Świadczenia w zakresie "
                          "kardiologii | Porady kardiologiczne sprzed aneksu | Nieaktualny | P1"});

    // The archived package is listed as not current beside the current one of the same number.
    shell.Grid().DoubleClick();
    // The first double click leads to the plan of the archived version, this one to its packages.
    shell.Grid().DoubleClick();
    EXPECT_EQ(shell.ActivityId(), 1503);
    shell.Tick("Tylko aktualne", false);
    // The archived package was stored with status_akt 'A' and is listed as "Nieaktualny" all the
    // same.
    EXPECT_EQ(shell.Grid().Column("Status"), QStringList({"Aktualny", "Nieaktualny"}));
}

// Opens the list on different days and for different years to fix the month it proposes.
TEST_F(SettlementPackage, TheReportsListStartsAtTheMonthBeingReported)
{
    // With the value 5, the month before is still proposed on the 3rd of June, and June itself
    // from the 5th on. On the 3rd of January the month before lies outside 2011, so the field
    // stays empty. For the past year 2010 December is proposed.
    WriteSetting("SYSTEM.SPRAWOZD_KONIEC_MIES", 'X', "5");
    const std::tuple<QDate, int, QString> cases[] = {
        {{2011, 6, 3}, 2011, "Maj"},
        {{2011, 6, 5}, 2011, "Czerwiec"},
        {{2011, 1, 3}, 2011, ""},
        {{2011, 6, 3}, 2010, "Grudzień"},
    };
    for (const auto& [day, year, month] : cases) {
        // Lives for one round and takes the place of the fixture's clock. A date with an empty
        // time means midnight. It must stand before the form, which reads the day as it opens.
        FixedClock today{QDateTime(day, {})};
        auto reports = OpenForm<TfROZLSprawozdania>({.keys = {year}});
        EXPECT_EQ(reports.Read("Miesiąc rozliczeniowy:"), month) << day.toString().toStdString();
    }
}

// U1 has a report and two corrections in March, U2 a report without any.
TEST_F(SettlementPackage, TheReportsListShowsTheLatestCorrectionUnlessAskedForAll)
{
    db::Execute(R"(INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, nazwa, status_potw)
                   VALUES (2010, 'U1', 3, 0, 'a', 'Z'), (2010, 'U1', 3, 1, 'b', 'Z'), (2010, 'U1', 3, 2, 'c', 'N'),
                          (2010, 'U2', 3, 0, 'd', 'N'))");
    auto reports = OpenForm<TfROZLSprawozdania>({.keys = {2010}});
    reports.Fill("Miesiąc rozliczeniowy:", "Marzec");
    // 'c' has the highest nr_korekty for U1, and 'd' is the latest of U2 by being its only one.
    EXPECT_EQ(reports.Grid().Column("Nazwa"), QStringList({"c", "d"}));
    reports.Tick("Pokaż sprawozdania wraz z korektami");
    EXPECT_EQ(reports.Grid().Column("Nazwa"), QStringList({"a", "b", "c", "d"}));
    reports.Fill("Status sprawozdania:", "Zamknięte").Click("Filtruj");
    // The tick for corrections stays on, so this is the full list narrowed to status 'Z'; 'c' and
    // 'd' have 'N'.
    EXPECT_EQ(reports.Grid().Column("Nazwa"), QStringList({"a", "b"}));
}
