/*
 * Fills in sick notes on the visit's tab, prints, saves, copies and closes them, and compares the
 * rows of zwol_lekar with what was entered. The tab holds one page for each note, each with its
 * own editor, and opens an unsaved page when there is no note and adding is allowed. Printing
 * saves the note first and sets data_wydruku only when the job succeeds. Jobs go to FakePrinters,
 * so a test can count them, read the paper or make one fail. Settings and patient data have to be
 * written before the tab opens.
 */
#include "office/forms/sick_notes/sick_leave_tab.h"
#include "office/forms/sick_notes/sick_note_form.h"
#include "data/settings/setting.h"
#include "office/logic/diagnoses.h"
#include "records_fixture.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class SickNotes : public OfficeRecords {
protected:
    // The visit is a member with an initialiser, so it already exists when this body adds a
    // diagnosis to it.
    SickNotes()
    {
        db::Execute("UPDATE instytucja SET nip = '1112223344' WHERE id_inst = -1");
        // Replaces the patient's workplaces with a single main one, which gives a new note its
        // payer without any typing.
        db::Execute("DELETE FROM pac_miejsca_pracy WHERE id_pac = :0", kPatient);
        db::Execute(R"sql(INSERT INTO pac_miejsca_pracy (id_pac, id_miejsca_pracy, czy_glowne)
                          SELECT :0, id_miejsca_pracy, true FROM miejsca_pracy WHERE nip = '5260001246')sql",
                    kPatient);
        db::Execute("UPDATE pacjent SET nr_dowosob = 'ABC123456' WHERE id_pac IN (:0, 191)", kPatient);
        TPF_Gabinet_FunDod::AddVisitDiagnosis(visit, "ICD10", "ROKON", "ZAS", "J06.9");
    }

    DrivenForm<TfGabinetZwolnienia> OpenTab()
    {
        return OpenForm<TfGabinetZwolnienia>({.keys = {kPatient, visit}, .start = Op::Refresh});
    }

    /// The captions of the pages, with " x" for a close button.
    static QStringList Pages(TfGabinetZwolnienia& form)
    {
        QStringList captions;
        const auto& tabs = *form.findChild<QTabWidget*>();
        // Hidden tabs are skipped but still count in the index, so an index here is a tab's
        // position and not its place among the visible ones.
        for (int index = 0; index < tabs.count(); ++index)
            if (tabs.isTabVisible(index))
                captions << tabs.tabText(index) + (CloseButton(form, index) ? " x" : "");
        return captions;
    }
    static QWidget* CloseButton(TfGabinetZwolnienia& form, int page)
    {
        QWidget* button = form.findChild<QTabWidget*>()->tabBar()->tabButton(page, QTabBar::RightSide);
        // A button may exist and yet be hidden. Both a missing and a hidden one give null, which
        // Pages shows as a caption without " x".
        return button && button->isVisibleTo(form.findChild<QTabWidget*>()) ? button : nullptr;
    }
    // The page must show a close button, since the click goes straight to what CloseButton
    // returns.
    static void ClosePage(TfGabinetZwolnienia& form, int page)
    {
        QTest::mouseClick(CloseButton(form, page), Qt::LeftButton);
        Settle();
    }

    // Uses the captions of the first edition, whose fields are numbered differently from the
    // second's. Both ends count, so five days from 8 April end on 12 April.
    static void FillPeriod(FormDriver& note)
    {
        note.Fill("08. Niezdolność do pracy od", "2024-04-08")
            .Fill("10. Liczba dni", "5")
            .Fill("12. Wskazania lekarskie", "chory może chodzić");
    }

    const int visit = AddVisit();
    FakePrinters printers;
};

TEST_F(SickNotes, APrintedNoteHasItsValuesInTheirBoxesAndIsMarkedPrinted)
{
    auto tab = OpenTab();
    EXPECT_EQ(tab->PageCount(), 1);
    FillPeriod(tab);
    EXPECT_EQ(tab.Read("09. Niezdolność do pracy do"), "2024-04-12");
    EXPECT_EQ(tab.Read("23. Nazwa skrócona / nazwisko i imię płatnika"), "Fabryka Mebli Sosna sp. z o.o.");

    tab.Click("Drukuj zwolnienie");
    ASSERT_EQ(printers.jobs.size(), 1u);
    const report::Printout& paper = printers.Last();
    // Dates print as day, month and year without separators, and the illness as J06 without the
    // part after the dot. A value may be found as a text of its own or within the joined text of
    // the paper.
    for (const char* value : {"08042024", "12042024", "J06", "5260001246", "1112223344", "ABC123456"})
        EXPECT_TRUE(FindAll(paper, value).size() > 0 || TextOf(paper).find(value) != std::string::npos) << value;
    // The advice chosen by its words is stored as 2, and the last column tells that the print time
    // was set.
    EXPECT_EQ(RowsText("SELECT powod_kod_chor, nr_stat_choroby, l_dni_zwol, czy_moze_chodzic, status, "
                                   "wersja_form, czy_opieka, data_wydruku IS NOT NULL FROM zwol_lekar"),
              "J06.9|J06|5|2|G|1|0|1");
}

TEST_F(SickNotes, AFailedPrintSavesTheNoteButLeavesItUnprinted)
{
    auto tab = OpenTab();
    FillPeriod(tab);
    // Zero lets no job through, so the first print already fails.
    printers.FailAfter(0);
    ExpectMessage("Brak papieru.");
    tab.Click("Drukuj zwolnienie");
    EXPECT_EQ(RowsText("SELECT data_wydruku IS NULL, l_dni_zwol FROM zwol_lekar"), "1|5");
}

TEST_F(SickNotes, ACareNoteIsCheckedOnItsFirstPrint)
{
    // A person to care for is set but the kinship code is missing, which matters only once the
    // note is made out for that person.
    db::Execute("UPDATE pacjent SET id_opiekuna = 191, opiekun_kod_pokrewienstwa = NULL WHERE id_pac = :0", kPatient);
    auto tab = OpenTab();
    FillPeriod(tab);
    tab.Fill("Opieka dla:", db::Scalar<QString>("SELECT nazwisko || ' ' || imiona FROM pacjent WHERE id_pac = 191"));
    ExpectMessage("Brak kodu pokrewieństwa.");
    tab.Click("Drukuj zwolnienie");
    // The check comes before the job is sent, so nothing reaches the printer.
    EXPECT_TRUE(printers.jobs.empty());
}

TEST_F(SickNotes, ASecondNoteCopiesTheFirstButNotItsPayerNorItsPrint)
{
    auto tab = OpenTab();
    FillPeriod(tab);
    tab.Click("Drukuj zwolnienie");
    tab.Click("Dodaj");
    EXPECT_EQ(tab->PageCount(), 2);
    // Pages count from zero, so the copy is page 1 and the printed original page 0.
    TfZwolnienieBase& copy = *tab->EditorOf(1);
    EXPECT_EQ(tab->ActiveEditor(), &copy);
    EXPECT_EQ(tab.Read("09. Niezdolność do pracy do[2]"), "2024-04-12");
    Settle();
    // The copy is not yet a row of its own. It takes over the period and the advice but starts
    // without payer or print time.
    EXPECT_TRUE(copy.IsInserting());
    EXPECT_EQ(copy.Field("czy_moze_chodzic").AsString(), "2");
    EXPECT_TRUE(copy.Field("id_miejsca_pracy").IsNull());
    EXPECT_TRUE(copy.Field("nip_platnika").IsNull());
    EXPECT_TRUE(copy.Field("data_wydruku").IsNull());
    EXPECT_FALSE(tab->EditorOf(0)->Field("data_wydruku").IsNull());

    // A copy without a payer is refused. Choosing the payer by name also brings its number, as the
    // second row below shows.
    ExpectMessage("Brak nazwy płatnika.");
    tab.Click("Drukuj zwolnienie");
    tab.Fill("23. Nazwa skrócona / nazwisko i imię płatnika[1]", "Fabryka Mebli Sosna sp. z o.o.");
    tab.Click("Drukuj zwolnienie");
    EXPECT_EQ(printers.jobs.size(), 2u);
    // The final 0 of both rows means that data_wydruku is filled, so each note has been printed.
    EXPECT_EQ(RowsText("SELECT data_pocz, nip_platnika, data_wydruku IS NULL FROM zwol_lekar "
                                   "ORDER BY id_zwol_lekar"),
              "2024-04-08|5260001246|0; 2024-04-08|5260001246|0");
}

TEST_F(SickNotes, SavingWithoutPrintingKeepsAnIncompleteNote)
{
    auto tab = OpenTab();
    // The days stand alone without a start, so no end can be worked out, and the row keeps an
    // empty start. Saving accepts what a print would have to check.
    tab.Fill("10. Liczba dni", "3");
    tab.Press("F9");
    EXPECT_EQ(RowsText("SELECT l_dni_zwol, data_pocz FROM zwol_lekar"), "3|");
}

TEST_F(SickNotes, ClosingAPageDeletesItsNoteAfterTheQuestion)
{
    auto tab = OpenTab();
    FillPeriod(tab);
    tab.Press("F9");
    ASSERT_EQ(db::Scalar<int>("SELECT count(*) FROM zwol_lekar"), 1);
    tab.Click("Dodaj");
    // "(nowe)" marks a page whose note has no row yet.
    EXPECT_EQ(Pages(*tab), QStringList({"1 x", "2 (nowe) x"}));
    ClosePage(*tab, 1);
    EXPECT_EQ(Pages(*tab), QStringList({"1 x"})) << "an untouched new note goes without a question";

    ExpectMessage("Czy na pewno usunąć zwolnienie?", Answer::No);
    // After No both the row and the page must remain. The same page is then closed again with Yes.
    ClosePage(*tab, 0);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM zwol_lekar"), 1);
    EXPECT_EQ(tab->PageCount(), 1);
    ExpectMessage("Czy na pewno usunąć zwolnienie?", Answer::Yes);
    ClosePage(*tab, 0);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM zwol_lekar"), 0);
    EXPECT_EQ(Pages(*tab), QStringList({"1 (nowe) x"})) << "a new note takes the place of the last";
    EXPECT_TRUE(tab->ActiveEditor()->IsInserting());
}

TEST_F(SickNotes, PagesCloseOnlyWhereNotesMayBeDeletedAndAreAddedOnlyWhereNew)
{
    // Only the columns the tab needs are filled, so this test depends on rights and not on the
    // notes' contents.
    for (int note = 0; note < 2; ++note)
        db::Execute("INSERT INTO zwol_lekar (id_opi, id_pac, wersja_form, status) VALUES (:0, :1, '1', 'G')", visit,
                    kPatient);
    {
        // Without the right to delete, the pages have no close button, and without the right to
        // insert, "Dodaj" is hidden. The block ends this form's life before its rows are deleted.
        auto tab = OpenForm<TfGabinetZwolnienia>(
            {.keys = {kPatient, visit}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit});
        EXPECT_EQ(Pages(*tab), QStringList({"1", "2"}));
        EXPECT_FALSE(tab.Shows("Dodaj"));
        EXPECT_EQ(tab->ActiveEditor(), tab->EditorOf(0));
        tab.GoToTab("2");
        EXPECT_EQ(tab->ActiveEditor(), tab->EditorOf(1));
    }
    db::Execute("DELETE FROM zwol_lekar");
    // With no notes and no right to add one, no empty page is opened. A message stands in its
    // place and printing is disabled.
    auto tab = OpenForm<TfGabinetZwolnienia>({.keys = {kPatient, visit}, .start = Op::Refresh, .allow = Op::Refresh});
    EXPECT_EQ(tab->PageCount(), 0);
    EXPECT_TRUE(tab.Shows("Brak wystawionych zwolnień"));
    EXPECT_FALSE(tab.CanClick("Drukuj zwolnienie"));
}

TEST_F(SickNotes, ThePayerNipOfTheSecondEditionTakesOnlyDigitsAndDashes)
{
    WriteSetting("ORGANIZACJA.ZWOLNIENIE_WERSJA", u'X', "2");
    auto tab = OpenTab();
    // The letter, the space and the comma are dropped one by one as they are typed, so "52a6-0
    // 0,1" leaves "526-001".
    tab.Focus("21. NIP płatnika").Type("52a6-0 0,1");
    EXPECT_EQ(tab.Read("21. NIP płatnika"), "526-001");
}

TEST_F(SickNotes, TheSecondEditionAsksAboutAMissingPayerOfAPatientWithoutBranch)
{
    WriteSetting("ORGANIZACJA.ZWOLNIENIE_WERSJA", u'X', "2");
    db::Execute("UPDATE pacjent SET kod_kasa_ch = '099' WHERE id_pac = :0", kPatient);
    // Without a workplace the payer's number stays empty, which leads to the question on printing.
    db::Execute("DELETE FROM pac_miejsca_pracy WHERE id_pac = :0", kPatient);
    auto tab = OpenTab();
    ASSERT_EQ(tab->EditorOf(0)->Edition(), 2);
    // This edition is given both dates and works out the days: 8 to 12 April is 5, as the saved
    // row shows.
    tab.Fill("13. Niezdolność do pracy od", "2024-04-08")
        .Fill("14. Niezdolność do pracy do", "2024-04-12")
        .Fill("16. Wskazania lekarskie", "chory może chodzić");
    // The missing number is a question and not a refusal: No stops before the printer, while Yes
    // prints the same note as it stands.
    ExpectMessage("Brak numeru NIP płatnika.\n\nKontynuować?", Answer::No);
    tab.Click("Drukuj zwolnienie");
    EXPECT_TRUE(printers.jobs.empty());
    ExpectMessage("Brak numeru NIP płatnika.\n\nKontynuować?", Answer::Yes);
    tab.Click("Drukuj zwolnienie");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(RowsText("SELECT l_dni_zwol, wersja_form FROM zwol_lekar"), "5|2");
}
