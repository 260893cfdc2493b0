/*
 * Follows a doctor through a working day in one shell, from the list of patients to the visit and
 * back. FirstBooking finds a booking not yet taken up, OpenFromList turns it into a visit,
 * Document types the findings and CloseTheVisit ends it; tests combine these steps and read the
 * tables in between. They show when typed data are saved, what a closed visit still allows, how
 * templates are applied and by whom, and how a booking is released. The last tests look at the
 * list's search and width and at the order of Tab.
 */
#include "records_fixture.h"

#include <gmock/gmock.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "office/forms/day_list/patients_of_the_day.h"
#include "office/forms/history/visit_history_view.h"
#include "office/forms/procedures/procedures_page.h"
#include "office/forms/visit/visit_form.h"
#include "office/forms/window/office_window.h"
#include "office/logic/visit_templates.h"
#include "office/package.h"
#include "office/prints/visit_summary.h"
#include "patients/package.h"
#include "platform/ui/grid/data_grid.h"
#include "support/paper/paper.h"
#include "support/screens/shell.h"
#include "support/screens/tab_order.h"

namespace {

/// The first doctor's day, from the list of patients.
class OfficeDay : public DemoTest {
protected:
    // The question about a dispensary group may come up when a diagnosis is added. It is answered
    // with No whenever it appears, so the tests need not foresee it.
    OfficeDay() { AllowMessage("grupą dyspanseryjną", Answer::No); }

    /// Today's first booking of the doctor that nobody has taken up yet.
    static int FirstBooking()
    {
        return db::Scalar<int>(R"(SELECT id_wydarzenia FROM ter_wydarzenie
                                   WHERE idk_zas = 'LEKARZ1' AND status = 'P' AND id_opi IS NULL
                                     AND dt_pocz >= current_date AND dt_pocz < current_date + 1
                                   ORDER BY dt_pocz LIMIT 1)");
    }
    static QString NameOf(int booking)
    {
        // The name comes from the booking itself, and it is the text by which the list's row is
        // selected.
        return db::Scalar<QString>("SELECT pac_nii FROM ter_wydarzenie WHERE id_wydarzenia = :0", booking);
    }
    // Has a result once the booking has been started; until then id_opi is null.
    static int VisitOf(int booking)
    {
        return db::Scalar<int>("SELECT id_opi FROM ter_wydarzenie WHERE id_wydarzenia = :0", booking);
    }

    /// Opens the booking's visit from the list, starting it when it has not been started.
    void OpenFromList(int booking, bool start = true)
    {
        shell.Grid().Select(NameOf(booking));
        if (start)
            ExpectMessage("Wizyta nie została jeszcze rozpoczęta.", Answer::Yes);
        shell.Click("Dane");
        ASSERT_EQ(shell.ActivityId(), 3003);
    }

    void Document()
    {
        shell.Fill("wywiad", "Od dwóch dni katar i ból gardła.");
        shell.Fill("cisnienie_skurcz", "140").Fill("cisnienie_rozkurcz", "90");
        // The order matters: the first ICD-10 code becomes the main diagnosis, so J06.9 is stored
        // as ZAS and I10 as DOD.
        shell.Fill("Dodaj rozpoznanie o kodzie:", "J06.9");
        shell.Fill("Dodaj rozpoznanie o kodzie:", "I10");
    }

    void CloseTheVisit()
    {
        // Registered before the click, because the question comes up while the click is still
        // being handled.
        ExpectMessage("Czy na pewno chcesz zakończyć wizytę?", Answer::Yes);
        shell.Click("Zakończ wizytę");
    }

    RunningShell shell{{TPF_Pacjent, TPF_Gabinet}, "lekarz1"};
};

} // namespace

TEST_F(OfficeDay, ABookingIsTakenUpDocumentedAndClosed)
{
    const int booking = FirstBooking();
    shell.Start(3010);
    OpenFromList(booking);
    // The visit's id is read after opening, as it is opening that creates the visit and writes it
    // to the booking.
    const int visit = VisitOf(booking);
    EXPECT_EQ(RowsText("SELECT status_gab FROM opieka WHERE id_opi = :0", visit), "POB");

    Document();
    // Turning to another page keeps what was typed.
    shell.Click("Historia wizyt");
    // Read straight from the table with no F9 pressed, so it is the change of page that saved the
    // text.
    EXPECT_EQ(RowsText("SELECT wywiad FROM wyniki_wizyta WHERE id_opi = :0", visit), "Od dwóch dni katar i ból gardła.");
    shell.Click("Wizyta");
    CloseTheVisit();

    // Closing leads back to the list. The visit becomes WYP and its booking R, two tables that
    // have to agree.
    EXPECT_EQ(shell.ActivityId(), 3010);
    EXPECT_EQ(RowsText("SELECT status_gab FROM opieka WHERE id_opi = :0", visit), "WYP");
    EXPECT_EQ(RowsText("SELECT status FROM ter_wydarzenie WHERE id_wydarzenia = :0", booking), "R");
    // Sorted by code, so I10 comes first here although it was entered second.
    EXPECT_EQ(RowsText("SELECT kod_ch, znacz_chor FROM chor_rozp WHERE id_opi = :0 AND id_elecz = 'ROKON' ORDER BY kod_ch",
                    visit),
              "I10|DOD; J06.9|ZAS");
    EXPECT_EQ(RowsText("SELECT wywiad, cisnienie_skurcz, cisnienie_rozkurcz FROM wyniki_wizyta WHERE id_opi = :0", visit),
              "Od dwóch dni katar i ból gardła.|140|90");
    // The list returns to the row it was left from, not to its first one.
    EXPECT_EQ(shell.Grid().Cell("Nazwisko i imię"), NameOf(booking));
}

TEST_F(OfficeDay, AReopenedVisitGetsAProcedureAndRecommendationsAndPrintsThem)
{
    const int booking = FirstBooking();
    shell.Start(3010);
    OpenFromList(booking);
    const int visit = VisitOf(booking);
    Document();
    CloseTheVisit();

    // The visit was already begun, so no question comes. It opens closed for editing, and has to
    // be reopened before anything can be added.
    OpenFromList(booking, false);
    EXPECT_FALSE(shell.CanClick("Zakończ wizytę"));
    ExpectMessage("Czy na pewno chcesz otworzyć zakończoną wizytę do edycji?", Answer::Yes);
    shell.Click("Otwórz wizytę do edycji");
    EXPECT_EQ(RowsText("SELECT status_gab FROM opieka WHERE id_opi = :0", visit), "POB");

    shell.Click("Procedury");
    auto& window = shell.MainForm<TfNowyGabinet>();
    // Pages are fetched by number, 5 for procedures and 8 for the history. The cast gives null if
    // the number leads to another form, which the assertion catches.
    auto* procedures = dynamic_cast<TfGabinetProcedury*>(window.PageForm(5));
    ASSERT_NE(procedures, nullptr);
    procedures->AddProcedures({"89.00"});
    shell.Grid().Fill("Krotność", "2");

    // The handler is set before the click that opens the dialog; F9 saves the recommendation and
    // closes it.
    ExpectDialog([](FormDriver& dialog) { dialog.Fill("Dodatkowe:", "Odpoczynek").Press("F9"); });
    shell.Click("Zalecenia");
    // Going on from the procedures page has saved the procedure with its multiplicity, again
    // without F9.
    EXPECT_EQ(RowsText("SELECT krotnosc, klasyf_proc FROM procedury WHERE id_opi = :0", visit), "2|ICD94");

    shell.Click("Wizyta");
    // The print is built from the visit's id alone, so whatever it shows has already reached the
    // database. Findings from before the closing and additions from after it must both be there.
    const std::string printed = TextOf(TrPodsumowanieWizytyA4(visit).Prepare());
    EXPECT_THAT(printed, testing::HasSubstr("Ciśnienie: 140/90 mmHg"));
    EXPECT_THAT(printed, testing::HasSubstr("(2x) 89.00 - Porada lekarska, konsultacja, asysta"));
    EXPECT_THAT(printed, testing::HasSubstr("Odpoczynek"));
    EXPECT_THAT(printed, testing::HasSubstr("J06.9 - Ostre zakażenie"));

    // The history page shows the visit with what was added on reopening.
    shell.Click("Historia wizyt");
    auto* history = dynamic_cast<TfHistoriaWizyt*>(window.PageForm(8));
    ASSERT_NE(history, nullptr);
    const std::string shown = history->Html().toStdString();
    EXPECT_THAT(shown, testing::HasSubstr("Od dwóch dni katar i ból gardła."));
    EXPECT_THAT(shown, testing::HasSubstr("89.00"));
    EXPECT_THAT(shown, testing::HasSubstr("Odpoczynek"));
}

TEST_F(OfficeDay, ATemplateFillsAnotherVisitButNotSomebodyElses)
{
    const int first = FirstBooking();
    shell.Start(3010);
    OpenFromList(first);
    Document();
    auto& window = shell.MainForm<TfNowyGabinet>();
    ExpectDialog([](FormDriver& dialog) { dialog.Fill("Nazwa:", "Infekcja").Press("F9"); });
    shell.Click("Dodaj schemat wizyty");
    const int id = db::Scalar<int>("SELECT id_schematu FROM schematy_wizyt_gab WHERE nazwa = 'Infekcja'");
    // The template takes over the main diagnosis alone: the visit also has I10, which is left out.
    EXPECT_EQ(RowsText("SELECT wywiad, kod_rozp FROM schematy_wizyt_gab WHERE id_schematu = :0", id),
              "Od dwóch dni katar i ból gardła.|J06.9");
    CloseTheVisit();

    // The first booking now has a visit, so this gives the next one.
    const int second = FirstBooking();
    OpenFromList(second);
    EXPECT_TRUE(shell.Shows("Schematy wizyt"));
    shell.Click("Infekcja");
    // The button that opened the templates now carries the name of the one applied.
    EXPECT_TRUE(shell.Shows("Infekcja"));
    const int visit = VisitOf(second);
    ExpectMessage("Czy na pewno chcesz zakończyć wizytę?", Answer::Yes);
    shell.Click("Zakończ wizytę");
    EXPECT_EQ(RowsText("SELECT wywiad FROM wyniki_wizyta WHERE id_opi = :0", visit), "Od dwóch dni katar i ból gardła.");
    EXPECT_EQ(RowsText("SELECT kod_ch, znacz_chor FROM chor_rozp WHERE id_opi = :0", visit), "J06.9|ZAS");
    (void)window;

    // Another doctor may look at the visit, and changes nothing by a template.
    database.AtAnotherStation([&] { db::Execute("UPDATE opieka SET status_gab = 'POB' WHERE id_opi = :0", visit); });
    RunningShell other({TPF_Pacjent, TPF_Gabinet}, "lekarz2");
    other.Start(3003, {{"opieka/id_opi", visit},
                       {"pacjent/id_pac", db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", visit)},
                       {"ter_wydarzenie/id_wydarzenia", second},
                       {"ter_wydarzenie/status", "W"}});
    auto& foreign = other.MainForm<TfNowyGabinet>();
    EXPECT_FALSE(foreign.CanEditVisit());
    EXPECT_FALSE(other.CanClick("Zakończ wizytę"));
    EXPECT_FALSE(other.CanClick("Infekcja"));
    // The template is given other contents than the visit holds. If it were applied, I10 would
    // turn up among the diagnoses.
    db::Execute("UPDATE schematy_wizyt_gab SET wywiad = 'Inny', kod_rozp = 'I10' WHERE id_schematu = :0", id);
    // Called directly because the button is disabled. The window has to refuse by itself and stay
    // unmodified.
    foreign.ApplyVisitTemplate(id);
    Settle();
    EXPECT_FALSE(foreign.IsModified());
    EXPECT_EQ(RowsText("SELECT kod_ch FROM chor_rozp WHERE id_opi = :0", visit), "J06.9");
}

TEST_F(OfficeDay, TheTemplatesDropDownDescribedAndFilteredByName)
{
    // The first template has characters special to HTML and a line break in its interview, and
    // ignores its empty fields. The second applies them, so its empty recommendations matter.
    db::Execute(R"(INSERT INTO schematy_wizyt_gab (id_schematu, nazwa, id_uzytk, czy_prywatny, czy_uwzgledniac_puste,
                                                   wywiad, kod_rozp, zalecenia)
                   VALUES (nextval('sysdbsequence'), 'Angina <ropna>', 13, false, false, 'Ból gardła' || chr(13) || chr(10)
                           || 'od <3> dni', 'J03.9', ''),
                          (nextval('sysdbsequence'), 'Nadciśnienie', 13, false, true, 'Kontrola', 'I10', ''))");
    shell.Start(3010);
    OpenFromList(FirstBooking());
    QMenu* menu = nullptr;
    // The caption alone is not enough; the button wanted is the one that has a menu attached.
    for (QPushButton* button : shell.Widget().findChildren<QPushButton*>())
        if (button->text() == "Schematy wizyt" && button->menu())
            menu = button->menu();
    ASSERT_NE(menu, nullptr);
    // Emitted by hand so that the menu fills itself without popping up on the screen. The actions
    // are looked up after this.
    Q_EMIT menu->aboutToShow();
    const auto item = [&](const QString& name) -> QAction& {
        for (QAction* action : menu->actions())
            if (action->text() == name)
                return *action;
        // Throwing lets the lambda return a reference, and stops the test with the name that was
        // not found.
        throw std::runtime_error(name.toStdString());
    };
    // Markup is escaped and the line break becomes a space. The empty recommendations are left out
    // here, whereas the next template shows them as "(brak)" because applying it would clear the
    // field.
    EXPECT_EQ(item("Angina <ropna>").toolTip(),
              "<B>Angina &lt;ropna&gt;</B><BR><I>Wywiad:</I> Ból gardła od &lt;3&gt; dni<BR>"
              "<I>Rozpoznanie:</I> J03.9<BR>");
    EXPECT_THAT(item("Nadciśnienie").toolTip().toStdString(), testing::HasSubstr("<I>Zalecenia:</I> (brak)<BR>"));

    auto* filter = menu->findChild<QLineEdit*>();
    ASSERT_NE(filter, nullptr);
    // Part of the name in another case is enough to match.
    filter->setText("NADC");
    EXPECT_TRUE(item("Nadciśnienie").isVisible());
    EXPECT_FALSE(item("Angina <ropna>").isVisible());
    menu->hide();

    shell.Click("Nadciśnienie");
    EXPECT_TRUE(shell.Shows("Nadciśnienie"));
    EXPECT_EQ(shell.MainForm<TfNowyGabinet>().VisitForm()->Field("wywiad").AsString(), "Kontrola");
}

TEST_F(OfficeDay, LeavingTheWindowKeepsWhatWasTyped)
{
    const int booking = FirstBooking();
    shell.Start(3010);
    OpenFromList(booking);
    shell.Fill("badanie_fiz", "Gardło zaczerwienione.");
    // Leaving with Esc brings no question; the finding is saved on the way out, as the query
    // shows.
    shell.Press("Esc");
    EXPECT_EQ(shell.ActivityId(), 3010);
    EXPECT_EQ(RowsText("SELECT badanie_fiz FROM wyniki_wizyta WHERE id_opi = :0", VisitOf(booking)),
              "Gardło zaczerwienione.");
}

TEST_F(OfficeDay, AVisitUnderWayIsDeletedAndItsBookingWaitsAgain)
{
    const int booking = FirstBooking();
    shell.Start(3010);
    OpenFromList(booking);
    const int visit = VisitOf(booking);
    shell.Press("Esc");
    ASSERT_EQ(shell.ActivityId(), 3010);
    shell.Grid().Select(NameOf(booking));
    EXPECT_TRUE(shell.CanClick("Usuń"));
    ExpectMessage("Czy na pewno usunąć wizytę?", Answer::Yes);
    shell.Click("Usuń");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka WHERE id_opi = :0", visit), "0");
    // Status P with no visit is what FirstBooking looks for, so the booking can be taken up again.
    EXPECT_EQ(RowsText("SELECT status, id_opi FROM ter_wydarzenie WHERE id_wydarzenia = :0", booking), "P|");
}

TEST_F(OfficeDay, TheListIsSearchedByNameOrPesel)
{
    const int booking = FirstBooking();
    const QString name = NameOf(booking);
    const QString pesel = db::Scalar<QString>("SELECT pac_pesel FROM ter_wydarzenie WHERE id_wydarzenia = :0", booking);
    shell.Start(3010);
    const int all = shell.Grid().RowCount();
    // With so few rows a filter might leave the count as it was, and the checks for fewer rows
    // below would mean nothing.
    ASSERT_GT(all, 2);
    // The name occurs once in the list, so finding it again after a search means finding this
    // patient.
    EXPECT_EQ(shell.Grid().Column("Nazwisko i imię").filter(name).size(), 1);

    // Takes what stands before the first space, which is the surname.
    shell.Fill("Nazwisko / PESEL:", name.left(name.indexOf(' '))).Press("Enter");
    Settle();
    EXPECT_LT(shell.Grid().RowCount(), all);
    EXPECT_TRUE(shell.Grid().Column("Nazwisko i imię").contains(name));
    // The first six digits of a PESEL encode the date of birth, so this tests a search by part of
    // the number. One field serves both names and numbers.
    shell.Fill("Nazwisko / PESEL:", pesel.left(6)).Press("Enter");
    Settle();
    EXPECT_TRUE(shell.Grid().Column("Nazwisko i imię").contains(name));
    EXPECT_LT(shell.Grid().RowCount(), all);

    // A booking is neither settled nor withdrawn from here.
    shell.Grid().Select(name);
    // A booking that has not been taken up has no visit to delete or settle; opening it is the
    // action left.
    EXPECT_FALSE(shell.CanClick("Usuń"));
    EXPECT_FALSE(shell.CanClick("Rozlicz"));
    EXPECT_TRUE(shell.CanClick("Dane"));
}

TEST_F(OfficeDay, TheDayListShowsEveryColumnWithoutScrollingSideways)
{
    shell.Start(3010);
    Settle();
    const auto* view = shell.Grid().Widget().findChild<QAbstractItemView*>();
    ASSERT_TRUE(view);
    // A scroll bar whose maximum is zero has nowhere to go, so the columns fit into the width of
    // the view.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "pixels out of sight at " << shell.Widget().width() << " wide";
}

// In the visit's page of notes as the doctor has it: a note added there is reached by Tab from its tab and left for the
// page's print button.
TEST_F(OfficeDay, TabGoesThroughASickNoteAddedInTheVisit)
{
    shell.Start(3010);
    OpenFromList(FirstBooking());
    shell.Click("Zwolnienia");
    shell.Click("Dodaj");
    // The walk starts at the note's tab, passes the fields of the added note and then the page's
    // buttons, and ends at the window's own button, so focus does not circle inside the note.
    ExpectTabWalk(shell, "12. Wskazania lekarskie",
                  {"13. Kod niezdolności", "nr_stat_choroby", "20. Data wystawienia dokumentu",
                   "23. Nazwa skrócona / nazwisko i imię płatnika", "Dodaj", "Drukuj zwolnienie", "Zakończ wizytę"});
}
