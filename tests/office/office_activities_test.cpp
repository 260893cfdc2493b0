/*
 * Exercises the office at two levels: activities started by number in a running shell, and the
 * visit form opened by itself. The shell tests check which activity opens, which messages stand in
 * the way and what happens to the visit's row. The form tests edit a visit, save it with F9 and
 * read the tables back, also when another station has written in between. Answers to messages and
 * dialogs are registered before the step that raises them. The last fixture plugs extra forms into
 * the office to see how buttons mark unread results.
 */
#include "records_fixture.h"

#include "office/forms/office_slots.h"
#include "office/forms/visit/comment_dialog.h"
#include "office/forms/visit/visit_form.h"
#include "office/forms/window/office_window.h"
#include "office/logic/visit_templates.h"
#include "office/package.h"
#include "patients/package.h"
#include "platform/ui/grid/data_grid.h"
#include "support/screens/shell.h"

#include <QPushButton>

#include <gmock/gmock.h>

namespace {

class OfficeActivities : public OfficeRecords {
protected:
    // RunningShell logs on by itself, so the session opened by the base fixture is closed first.
    OfficeActivities() { user.reset(); }

    static QString NameOf(int patient)
    {
        return db::Scalar<QString>("SELECT nazwisko || ' ' || imiona FROM pacjent WHERE id_pac = :0", patient);
    }
    // Books a quarter of an hour from now in status G and makes the visit from that booking, so
    // the two are linked as after a real registration. Gives the visit's id, not the booking's.
    static int Registered(int patient)
    {
        const int booking = db::Scalar<int>(R"(
            INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, idk_zas_miejsca, dt_pocz, dt_konc, status, czy_platnik_nfz, id_pac)
            VALUES ('LEKARZ1', '1', 'POK1', localtimestamp, localtimestamp + interval '15 minutes', 'G', '1', :0)
            RETURNING id_wydarzenia)",
                                            patient);
        const int visit = TPF_Gabinet_FunDod::CreateVisitFromAppointment(booking, patient).visit;
        return visit;
    }
};

/// The visit form by itself, on a visit of the first doctor.
class VisitForm : public OfficeRecords {
protected:
    // This body runs after the members below are initialised, so the form is already open. The
    // permission covers a question that may come later, when a diagnosis is added; it need not
    // come.
    VisitForm() { AllowMessage("grupą dyspanseryjną", Answer::No); }

    // Must stay declared before the form, because members are initialised in order of declaration
    // and the form takes this id as a key.
    int visit = AddVisit(0);
    DrivenForm<TfGabinetWizyta> form = OpenForm<TfGabinetWizyta>({.keys = {kPatient, visit}, .start = Op::Refresh});

    // Gives the diagnoses in the order of the dataset, for example "J06.9=ZAS I10=DOD".
    QString Marks() const
    {
        QStringList marks;
        for (const DataRow row : form->dsetRozpoznania)
            marks << row["kod_ch"].AsString() + "=" + row["znacz_chor"].AsString();
        return marks.join(' ');
    }
};

} // namespace

TEST_F(OfficeActivities, ANewVisitForAChosenPatientOpensTheWindowInTheListsCell)
{
    RunningShell shell({TPF_Pacjent, TPF_Gabinet}, "lekarz1");
    // With no cell chosen in the list the activity stops at this message and none is left open.
    ExpectMessage("Wybierz komórkę organizacyjną z listy w panelu filtrowania.");
    shell.Start(3001);
    EXPECT_EQ(shell.ActivityId(), 0);

    // The handler is registered first and runs when the next activity brings up the chooser: it
    // searches by name, selects the row and confirms with F4.
    ExpectDialog([&](FormDriver& chooser) {
        chooser.Type(NameOf(kPatient)).Press("Enter");
        chooser.Grid().Select(NameOf(kPatient));
        chooser.Press("F4");
    });
    shell.Start(3002, {{"id_r_wyd", "1"}, {"dt_pocz", Today()}});
    // Activity 3002 ends by handing over to the visit window, 3003, on the visit it has just
    // created.
    ASSERT_EQ(shell.ActivityId(), 3003);
    const int visit = shell.MainForm<TfNowyGabinet>().Field("id_opi").AsInt();
    EXPECT_EQ(RowsText("SELECT status_gab, czy_komercyjna, id_lek_prow, CAST(dt_od AS date) = current_date FROM opieka "
                    "WHERE id_opi = :0",
                    visit),
              "POB|1|13|1");
    EXPECT_TRUE(shell.MainForm<TfNowyGabinet>().CanEditVisit());
}

TEST_F(OfficeActivities, TheDaysListIsSearchedAndOpenedByKeyboard)
{
    RunningShell shell({TPF_Pacjent, TPF_Gabinet}, "lekarz1");
    shell.Click("GABINET");
    shell.Type("kozł").Press("Enter");
    EXPECT_EQ(shell.Grid().Cell("Nazwisko i imię"), "Kozłowska Ewa");
    // On the row found, not in the filter panel beside the list.
    const QWidget* focused = shell.window.focusWidget();
    ASSERT_TRUE(focused && shell.Grid().Widget().isAncestorOf(focused));

    // Enter on a visit not yet begun asks this first; Yes starts the visit and opens its window.
    ExpectMessage("Wizyta nie została jeszcze rozpoczęta.", Answer::Yes);
    shell.Press("Enter");
    EXPECT_EQ(shell.ActivityId(), 3003);
}

TEST_F(OfficeActivities, CancellingARegistrationWithdrawsItsVisit)
{
    RunningShell shell({TPF_Pacjent, TPF_Gabinet}, "lekarz1");
    // The shell is built before this, so a user is logged on while the visit is created.
    const int visit = Registered(kPatient);
    ExpectMessage("Czy na pewno wycofać rejestrację?", Answer::Yes);
    shell.Start(3004, {{"ter_wydarzenie/status", "G"}, {"opieka/id_opi", visit}});
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka WHERE id_opi = :0", visit), "0");

    // Nothing for a visit that is realised already.
    shell.Start(3004, {{"ter_wydarzenie/status", "R"}, {"opieka/id_opi", visit}});
    EXPECT_EQ(shell.ActivityId(), 0);
}

TEST_F(OfficeActivities, AVisitWithConfirmedSettlementIsNotWithdrawn)
{
    RunningShell shell({TPF_Pacjent, TPF_Gabinet}, "lekarz1");
    const int visit = Registered(kPatient);
    // A confirmed settlement blocks the withdrawal. The message is a plain refusal, with no
    // question to answer, and the visit's row stays.
    db::Execute("INSERT INTO ps_rozliczenia (id_opi, status_potw) VALUES (:0, 'P')", visit);
    ExpectMessage("Nie można wycofać realizacji wizyty, ponieważ wizyta zawiera dane rozliczeniowe.");
    shell.Start(3005, {{"opieka/id_opi", visit}});
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka WHERE id_opi = :0", visit), "1");
}

TEST_F(VisitForm, OneIcd10DiagnosisIsAlwaysMain)
{
    form->AddDiagnosisByCode("J06.9");
    form->AddDiagnosisByCode("I10");
    // Adding a code that is already there changes nothing. The first diagnosis became the main one
    // (ZAS) and the second an additional one (DOD).
    form->AddDiagnosisByCode("J06.9");
    EXPECT_EQ(Marks(), "J06.9=ZAS I10=DOD");

    // Making I10 the main diagnosis turns J06.9 into an additional one, so there is still exactly
    // one. Clicking the main one again does not clear it, as that would leave none.
    form.Grid(1).Select("I10").ClickCell("Główne");
    Settle();
    EXPECT_EQ(Marks(), "J06.9=DOD I10=ZAS");
    form.Grid(1).Select("I10").ClickCell("Główne");
    Settle();
    EXPECT_EQ(Marks(), "J06.9=DOD I10=ZAS");

    ExpectMessage("Czy na pewno usunąć rozpoznanie o kodzie I10?", Answer::Yes);
    // The main diagnosis is the one removed, so the one that remains has to take over its mark.
    form.Click("Usuń rozpoznanie");
    Settle();
    EXPECT_EQ(Marks(), "J06.9=ZAS");
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT kod_ch, znacz_chor FROM chor_rozp WHERE id_opi = :0", visit), "J06.9|ZAS");
}

TEST_F(VisitForm, ATemplateThatKeepsEmptiesClearsTheVisit)
{
    form.Fill("wywiad", "Ból głowy");
    form->Field("zalecenia") = QString("Odpoczynek");
    form->AddDiagnosisByCode("R51");
    // Only the interview is filled in. With czy_uwzgledniac_puste set, the empty recommendations
    // and diagnosis are applied too and wipe what the visit held.
    TSchematWizyty clearing;
    clearing.wywiad = "Kontrola";
    clearing.czy_uwzgledniac_puste = true;
    form->ApplyTemplate(clearing);
    form.Press("F9");
    // coalesce gives "-" for null but not for an empty text, so this also shows that the cleared
    // field is stored as null.
    EXPECT_EQ(RowsText("SELECT wywiad, coalesce(zalecenia, '-') FROM wyniki_wizyta WHERE id_opi = :0", visit),
              "Kontrola|-");
    EXPECT_EQ(RowsText("SELECT count(*) FROM chor_rozp WHERE id_opi = :0", visit), "0");
}

TEST_F(VisitForm, ResultsThatAnotherDeskSavedMeanwhileStay)
{
    const auto stored = [&] {
        return RowsText("SELECT wywiad, zalecenia FROM wyniki_wizyta WHERE id_opi = :0", visit);
    };
    form.Fill("wywiad", "Ból głowy");
    // The other station writes a different column from the one typed here. The row may or may not
    // exist yet, which ON CONFLICT allows for.
    database.AtAnotherStation([&] {
        db::Execute("INSERT INTO wyniki_wizyta (id_opi, zalecenia) VALUES (:0, 'Odpoczynek') "
                    "ON CONFLICT (id_opi) DO UPDATE SET zalecenia = EXCLUDED.zalecenia",
                    visit);
    });
    form.Press("F9");
    // Saving writes the changed field and keeps the other station's recommendations, so both
    // values are there.
    EXPECT_EQ(stored(), "Ból głowy|Odpoczynek");

    form.Fill("wywiad", "Ból brzucha");
    database.AtAnotherStation(
        [&] { db::Execute("UPDATE wyniki_wizyta SET wywiad = 'Gorączka' WHERE id_opi = :0", visit); });
    // This time both sides changed the same field. The save is refused with a message and the
    // other station's value stands.
    ExpectMessage("zmodyfikowane lub usunięte przez innego użytkownika");
    form.Press("F9");
    EXPECT_EQ(stored(), "Gorączka|Odpoczynek");
}

TEST_F(VisitForm, AChronicDiseaseMarkedCuredStaysSoWhenTheVisitIsCancelled)
{
    form->AddDiagnosisByCode("I10");
    form.Click("Oznacz jako chorobę przewlekłą");
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT kod_ch, data_do IS NULL FROM chor_przewl WHERE id_pac = :0", kPatient), "I10|1");

    // An unsaved edit, so that cancelling has something to throw away.
    form.Fill("wywiad", "zmiana, której nikt nie zapisze");
    ExpectMessage("Czy na pewno oznaczyć chorobę przewlekłą o kodzie I10 jako nieaktualną/wyleczoną?", Answer::Yes);
    form.Click("Oznacz jako nieaktualną/wyleczoną");
    form->datamgrMain.CancelData();
    // Marking the disease as cured is written at once and not with the visit's data, which is why
    // CancelData does not take it back.
    EXPECT_EQ(RowsText("SELECT data_do = current_date FROM chor_przewl WHERE id_pac = :0", kPatient), "1");
}

namespace {

/// Stands in for the medical data, which fill the registers of tests.
void PlugTestRegisters(Program& program)
{
    PlugIntoOffice<TfKomentarz>(program, OfficeSlot::LabTestsRegister);
    PlugIntoOffice<TfKomentarz>(program, OfficeSlot::DiagnosticTestsRegister);
}

class RegisterButtons : public OfficeRecords {
protected:
    RegisterButtons() { LogOn(); }
    void LogOn()
    {
        // The old session ends before the new one starts, this time with a second package that
        // plugs forms into the two register slots.
        user.reset();
        user.emplace(std::vector<Package>{TPF_Gabinet, PlugTestRegisters}, "lekarz1");
    }
};

} // namespace

TEST_F(RegisterButtons, ATestRegisterWithUnreadResultsStandsOut)
{
    const int visit = AddVisit(0);
    // One unread result for this doctor, patient and cell, of the laboratory kind. It is inserted
    // before the form opens, so the buttons can take it into account.
    db::Execute(R"(INSERT INTO wyniki_powiadomienia (id_wyniku, kod_elecz, id_uzytk, id_pac, idk_jos)
                   VALUES (1, 'BLXXX', :0, :1, '1'))",
                kDoctor, kPatient);
    auto form = OpenForm<TfGabinetWizyta>({.keys = {kPatient, visit}, .start = Op::Refresh});
    Settle();
    // Matches the start of the caption, so a button may carry more text after it. The style is
    // returned as std::string because the gmock matchers below work on that.
    const auto style = [&](const QString& caption) {
        for (const QPushButton* button : form.Widget().findChildren<QPushButton*>())
            if (button->text().startsWith(caption))
                return button->styleSheet().toStdString();
        return std::string("none");
    };
    EXPECT_THAT(style("Badania lab."), testing::HasSubstr("bold"));
    EXPECT_THAT(style("Badania diag."), testing::HasSubstr("#05528a"));
    EXPECT_THAT(style("Konsultacje"), testing::Not(testing::HasSubstr("bold")));
}
