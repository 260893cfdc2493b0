/*
 * Drives the prescriptions page as a doctor does: a drug is chosen, its amounts and dosage are
 * typed, the line is added, and the prescription is printed, duplicated or deleted. The fixture
 * prepares a logged-in doctor, a small pool of prescription numbers, a patient with a payer, one
 * drug and a fresh visit. Tests then compare the screen with the database through RowsText, which
 * joins columns with a bar and rows with a semicolon. Messages and dialogs have to be announced
 * before the click that raises them.
 */
#include "office/records_fixture.h"

#include "drug_library_simulator.h"
#include "prescriptions/forms/drugs/interactions_window.h"
#include "prescriptions/forms/prescription/prescribed_drug.h"
#include "prescriptions/forms/prescription/prescription_editor.h"
#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "prescriptions/logic/prescription_writing.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/paper/pdf.h"
#include "platform/report/export.h"
#include "support/screens/form_driver.h"
#include "support/screens/gallery.h"
#include "support/screens/shell.h"
#include "prescriptions/package.h"
#include "platform/ui/layout.h"
#include "platform/values/format.h"
#include "core/rights.h"
#include "data/settings/setting.h"

#include <QTabWidget>

namespace {

// The first two of the three numbers in the pool, in the order in which prescriptions receive
// them.
constexpr auto kFirst = "07000000000000010189";
constexpr auto kSecond = "07000000000000010282";

class PrescriptionsPage : public OfficeRecords {
protected:
    PrescriptionsPage()
    {
        LogOn("lekarz1");
        // The pool is emptied first, so that the three numbers below are the only ones and a test
        // can count what is left.
        db::Execute("DELETE FROM pula_recept");
        db::Execute("UPDATE lekarz SET min_liczba_nr_recept = NULL");
        const int pool = db::Scalar<int>(
            "INSERT INTO pula_recept (id_uzytk, czy_poradnia) VALUES (:0, true) RETURNING id_puli", kDoctor);
        for (const char* number : {kFirst, kSecond, "07000000000000010385"})
            db::Execute("INSERT INTO pula_recept_numery VALUES (:0, :1)", pool, number);
        // This code comes back as the payer of each new prescription, though no test types it.
        db::Execute("UPDATE pacjent SET kod_kasa_ch = '07' WHERE id_pac = :0", kPatient);
        // The 16 tablets of a package are the base of the numbers below: the upper limit for the
        // amount in a package, and the days a prescription lasts.
        drug.id_leku = db::Scalar<int>(R"(INSERT INTO lek (nazwa, postac, dawka, opakowanie, pojemnosc_opak, jednostka)
                                          VALUES ('Amoksycylina', 'tabl.', '500 mg', '16 tabl.', 16, 'tabl.')
                                          RETURNING id_leku)");
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(drug.LoadFromDb());
        visit = AddVisit();
    }

    DrivenForm<TfGabinetRecepty> Open()
    {
        // Reads visit when called, so a test that sets a new visit has to open the page again.
        return OpenForm<TfGabinetRecepty>({.keys = {kPatient, visit}, .allow = kFullAccess});
    }

    /// Picks the drug and writes it as the doctor types it.
    static void Write(DrivenForm<TfGabinetRecepty>& page, const TLek& drug, const QString& packages = "2")
    {
        // The drug has to be on the page before its fields can be filled. The line is only typed
        // here, not added; the caller still clicks the button, or first changes something.
        page->DrugChosen(drug);
        Settle();
        page.Fill("Liczba opakowań:", packages).Fill("Dawkowanie:", "2").Fill("x po", "1").Fill("dawkowanie_jednostka", "tabl.");
    }

    QString Lines() const
    {
        // Gives one entry per line in the order of writing, and an empty text without lines. The
        // entry 07|2|2|1|tabl.|1 reads: payer 07, 2 packages, twice per day 1 tabl., a chronic
        // drug.
        return RowsText(R"(SELECT r.id_plat, l.liczba_opak, l.dawkowanie_czestosc, l.dawkowanie_ilosc,
                               l.dawkowanie_jednostka, l.czy_lek_staly
                          FROM recepta r JOIN recepta_leki l USING (id_recepty)
                         WHERE r.id_opi = :0 ORDER BY l.id_wpisu)",
                     visit);
    }

    // Catches the print jobs, so a test can count them, read their codes and text, or make one
    // fail.
    FakePrinters printers;
    TLek drug;
    int visit = 0;
};

} // namespace

TEST_F(PrescriptionsPage, AChosenDrugIsCompletedAndWritten)
{
    auto page = Open();
    Write(page, drug);
    page.Tick("Stale podawany");
    // 2 packages of 16 give 32 tablets; at 2 times 1 a day they last 32 / 2 = 16 days.
    EXPECT_EQ(page.Read("Liczba dni stosowania leku:"), "16");
    page.Click("Dodaj na receptę");

    EXPECT_EQ(Lines(), "07|2|2|1|tabl.|1");
    EXPECT_EQ(page->Editor().LineCount(), 1);
    EXPECT_THAT(page->Editor().Field("id_plat").AsString(), testing::Eq("07"));
}

// The drug being written takes a third of the page, and each source of drugs still fits beside it.
TEST_F(PrescriptionsPage, EverySourceFitsBesideTheDrugBeingWritten)
{
    auto page = Open();
    page->DrugChosen(drug);
    for (const char* source :
         {"Stale podawane leki", "Leki preferowane", "Baza leków", "Leki recepturowe", "Historia leków"}) {
        ASSERT_TRUE(page.Shows(source)) << source;
        page.Click(source);
        Settle();
        // The cut-off texts are joined and compared with an empty text, so a failure names the
        // captions that do not fit.
        EXPECT_EQ(CutOffTexts(page.Widget()).join("; ").toStdString(), "") << source;
    }
}

TEST_F(PrescriptionsPage, ALineIsCheckedBeforeItIsWritten)
{
    auto page = Open();
    page->DrugChosen(drug);
    Settle();
    // A refused line stays in the editor. Each step below therefore mends the last fault and
    // brings in the next one, and the closing check shows that none of the three attempts reached
    // the database.
    page.Fill("Liczba opakowań:", "");
    ExpectMessage("Brak liczby opakowań leku.");
    page.Click("Dodaj na receptę");
    EXPECT_TRUE(page.HasFocus("Liczba opakowań:"));

    // 17 is one more than the package capacity stored with the drug.
    page.Fill("Liczba opakowań:", "1").Fill("Ilość w opakowaniu:", "17");
    ExpectMessage("Ilość leku w opakowaniu nie może być większa niż 16.");
    page.Click("Dodaj na receptę");

    // An amount without a frequency is half a dosage and is refused.
    page.Fill("Ilość w opakowaniu:", "16").Fill("x po", "1");
    ExpectMessage("Brak informacji o częstości dawkowania leku.");
    page.Click("Dodaj na receptę");
    EXPECT_EQ(Lines(), "");
}

TEST_F(PrescriptionsPage, AFullOrSeparatePrescriptionSendsTheDrugToAnother)
{
    // With two drugs to a prescription, three drugs fill one and begin a second.
    WriteSetting("ORGANIZACJA.RECEPTA\\LICZBA_LEKOW", 'X', "2");
    auto page = Open();
    for (int drugs = 0; drugs < 3; ++drugs) {
        Write(page, drug);
        page.Click("Dodaj na receptę");
    }
    TLek separate = drug;
    // The second prescription still has room for one more, but a drug marked as separate must not
    // join it. This gives a third prescription and the counts 2, 1, 1.
    separate.czy_osobna_rec = true;
    Write(page, separate);
    page.Click("Dodaj na receptę");
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta_leki l JOIN recepta r USING (id_recepty) WHERE r.id_opi = :0 "
                    "GROUP BY r.id_recepty ORDER BY r.id_recepty",
                    visit),
              "2; 1; 1");
}

TEST_F(PrescriptionsPage, PrintingAllNumbersEveryPrescriptionAndAsksBeforeAReprint)
{
    auto page = Open();
    TLek other = drug;
    // The separate mark puts the second drug on a prescription of its own, so that printing all
    // has two to number.
    other.czy_osobna_rec = true;
    Write(page, drug);
    page.Click("Dodaj na receptę");
    Write(page, other);
    page.Click("Dodaj na receptę");

    page.Click("Drukuj recepty");
    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(CodesOf(printers.jobs[0].printout), QStringList{kFirst});
    EXPECT_EQ(CodesOf(printers.jobs[1].printout), QStringList{kSecond});
    EXPECT_EQ(RowsText("SELECT nr_recepty, data_wydruku IS NOT NULL FROM recepta WHERE id_opi = :0 ORDER BY id_recepty",
                    visit),
              Format("%s|1; %s|1", kFirst, kSecond));
    // Two of the three numbers are used up, so a printed number cannot be given out again.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pula_recept_numery"), 1);
    for (const auto& [job, number] : {std::pair{0, kFirst}, std::pair{1, kSecond}}) {
        const report::Printout& printout = printers.jobs[size_t(job)].printout;
        // The number is also read back from the finished PDF, which shows that the barcode can be
        // scanned and not merely that it is in the printout.
        EXPECT_TRUE(ScanCodes(report::ToPdf(printout)).contains(number)) << number;
        EXPECT_THAT(TextOf(printout), testing::HasSubstr("Amoksycylina tabl. 500 mg"));
    }
    // Printing locks the prescription: no line can be added and the payer cannot be changed. The
    // second tab is looked at as well, because both were printed by one click.
    EXPECT_FALSE(page.CanClick("Dodaj na receptę"));
    EXPECT_FALSE(page.IsEditable("Płatnik:"));
    page.GoToTab("2");
    EXPECT_FALSE(page.IsEditable("Płatnik:")) << "every tab is printed";

    // Answering No must stop the reprint, so the job count below stays at 2.
    ExpectMessage("Recepty były już drukowane i zostaną wydrukowane Z TYMI SAMYMI NUMERAMI, co poprzednio.\r\n\r\n"
                  "Kontynuować?",
                  Answer::No);
    page.Click("Drukuj recepty");
    EXPECT_EQ(printers.jobs.size(), 2u);
}

TEST_F(PrescriptionsPage, AFailedPrintLeavesThePrescriptionUnprinted)
{
    auto page = Open();
    Write(page, drug);
    page.Click("Dodaj na receptę");
    // Zero jobs may succeed, so the first one already fails.
    printers.FailAfter(0);
    ExpectMessage("Brak papieru.");
    page.Click("Drukuj recepty");
    EXPECT_EQ(RowsText("SELECT coalesce(nr_recepty, '-'), data_wydruku IS NULL FROM recepta WHERE id_opi = :0", visit),
              "-|1");
    // All three numbers are still in the pool and the prescription has neither number nor print
    // date, so it can be printed later as if nothing had happened.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pula_recept_numery"), 3);
}

TEST_F(PrescriptionsPage, ADuplicateCopiesTheLinesWithTheirDoseUnit)
{
    auto page = Open();
    Write(page, drug);
    page.Click("Dodaj na receptę");
    page.Click("Drukuj recepty");
    page.Click("Duplikuj recepte");
    // The original keeps its number and comes first by id; the copy shows a dash because it has
    // none yet. The page then stands on the copy, which is why the editor reports it as unprinted.
    EXPECT_EQ(RowsText(R"(SELECT coalesce(r.nr_recepty, '-'), l.dawkowanie_czestosc, l.dawkowanie_jednostka
                         FROM recepta r JOIN recepta_leki l USING (id_recepty)
                        WHERE r.id_opi = :0 ORDER BY r.id_recepty)",
                    visit),
              Format("%s|2|tabl.; -|2|tabl.", kFirst));
    EXPECT_EQ(page->Editor().LineCount(), 1);
    EXPECT_FALSE(page->Editor().IsPrinted());
}

TEST_F(PrescriptionsPage, DeletingTheLastLineDeletesThePrescription)
{
    auto page = Open();
    Write(page, drug);
    page.Click("Dodaj na receptę");
    // The prescription has this one line only, and an empty prescription must not stay behind.
    ExpectMessage("Czy na pewno usunąć lek z recepty?", Answer::Yes);
    page.Click("Usuń lek");
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta WHERE id_opi = :0", visit), "0");
}

TEST_F(PrescriptionsPage, TabsStayNumberedInOrderAndAReprintIsNamed)
{
    auto page = Open();
    TLek separate = drug;
    // Each separate drug opens a prescription of its own, so four drugs give four tabs.
    separate.czy_osobna_rec = true;
    for (int written = 0; written < 4; ++written) {
        Write(page, separate);
        page.Click("Dodaj na receptę");
    }
    ASSERT_EQ(page->TabCount(), 4);
    // Hidden tabs are passed over, because the tab widget may hold more pages than the user sees.
    const auto captions = [&] {
        QStringList texts;
        const QTabWidget* tabs = page->findChild<QTabWidget*>();
        for (int index = 0; index < tabs->count(); ++index)
            if (tabs->isTabVisible(index))
                texts << tabs->tabText(index);
        return texts.join(",");
    };
    // The tab is deleted from the middle on purpose: the later ones have to move up to 1,2,3 and
    // leave no gap.
    page.GoToTab("2");
    ExpectMessage("Czy na pewno usunąć lek z recepty?", Answer::Yes);
    page.Click("Usuń lek");
    EXPECT_EQ(captions(), "1,2,3");
    EXPECT_EQ(page->TabCount(), 3);

    // Tabs 1 and 3 are printed and 2 is not, so the question has to name just those two. Answering
    // No calls off the whole run, and prescription 2 stays unprinted too.
    for (const char* tab : {"1", "3"}) {
        page.GoToTab(tab);
        page.Click("Drukuj receptę");
    }
    ExpectMessage("Recepty 1, 3 były już drukowane i zostaną wydrukowane Z TYMI SAMYMI NUMERAMI, co poprzednio.\r\n\r\n"
                  "Kontynuować?",
                  Answer::No);
    page.Click("Drukuj recepty");
    EXPECT_EQ(printers.jobs.size(), 2u);
}

TEST_F(PrescriptionsPage, ALineCitedByAReferralStays)
{
    auto page = Open();
    Write(page, drug);
    page.Click("Dodaj na receptę");
    const int line = db::Scalar<int>(
        "SELECT id_wpisu FROM recepta_leki l JOIN recepta r USING (id_recepty) WHERE r.id_opi = :0", visit);
    const int referral = db::Scalar<int>("SELECT id_skier FROM skierowanie ORDER BY id_skier LIMIT 1");
    // A referral now points to the line. Both ways of removing it, the line alone and the whole
    // prescription, have to be refused after the user has confirmed.
    db::Execute("INSERT INTO skier_recepta_leki VALUES (:0, :1)", referral, line);

    ExpectMessage("Czy na pewno usunąć lek z recepty?", Answer::Yes);
    ExpectMessage("Nie można usunąć leku, gdyż jest powiązany ze skierowaniem.");
    page.Click("Usuń lek");
    ExpectMessage("Czy na pewno usunąć receptę?", Answer::Yes);
    ExpectMessage("Nie można usunąć recepty, gdyż zawiera lek powiązany ze skierowaniem.");
    page.Click("Usuń receptę");
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta_leki WHERE id_wpisu = :0", line), "1");
}

TEST_F(PrescriptionsPage, AnyOtherRefusalToDeleteIsShownAndThePrescriptionStays)
{
    // The trigger plays a refusal by the database that the page knows nothing of. Its own text has
    // to reach the user, and the page must go on showing the prescription with its line.
    AsOwner(R"(CREATE FUNCTION keep_recepta() RETURNS trigger LANGUAGE plpgsql AS
               $$ BEGIN RAISE EXCEPTION 'Recepta jest zablokowana.'; END $$;
               CREATE TRIGGER keep_recepta BEFORE DELETE ON recepta FOR EACH ROW EXECUTE FUNCTION keep_recepta())");
    auto page = Open();
    Write(page, drug);
    page.Click("Dodaj na receptę");
    ExpectMessage("Czy na pewno usunąć receptę?", Answer::Yes);
    ExpectMessage("Recepta jest zablokowana.");
    page.Click("Usuń receptę");
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta WHERE id_opi = :0", visit), "1");
    EXPECT_EQ(page->TabCount(), 1);
    EXPECT_EQ(page->Editor().LineCount(), 1);
}

TEST_F(PrescriptionsPage, WithoutAVisitOnlyTheRightfulIssuerWrites)
{
    // lekarz1 may prescribe without a visit, and so writes in his own name alone.
    auto page = OpenForm<TfGabinetRecepty>({.keys = {kPatient}, .allow = Op::Refresh | Op::Edit | Op::Delete, .param = 1});
    page.Fill("Komórka org.:", "Poradnia lekarza POZ");
    // DrugsChosen writes the drugs at once, without the button, whereas DrugChosen only puts one
    // up for writing. Hence the count is already 1 here.
    page->DrugsChosen({drug});
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta WHERE id_pac = :0 AND id_opi IS NULL", kPatient), "1");

    // With another doctor as the issuer both ways are closed: the count stays at 1, and the button
    // is off for a drug put up for writing.
    page.Fill("Wystawiający:", "Wójcik Piotr");
    page->DrugsChosen({drug});
    page->DrugChosen(drug);
    Settle();
    EXPECT_FALSE(page.CanClick("Dodaj na receptę"));
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta WHERE id_pac = :0 AND id_opi IS NULL", kPatient), "1");
}

TEST_F(PrescriptionsPage, WithoutTheRightToPrescribeOnlyAmountsAndFlagsChange)
{
    // Replaces the doctor logged on by the fixture. The check after it makes sure that this user
    // really lacks the right, as the rest would prove nothing otherwise.
    LogOn("rejestracja");
    ASSERT_FALSE(Rights().HasRight(Right::PrescribeWithoutVisit));
    auto page = OpenForm<TfGabinetRecepty>({.keys = {kPatient}, .allow = Op::Refresh | Op::Edit | Op::Delete, .param = 1});
    EXPECT_TRUE(page.Shows("Stale podawane leki"));
    EXPECT_TRUE(page.Shows("Historia leków"));
    for (const char* hidden : {"Leki preferowane", "Baza leków", "Leki recepturowe"})
        EXPECT_FALSE(page.Shows(hidden)) << hidden;
    page->DrugChosen(drug);
    Settle();
    // These fields stay open because they concern amounts and flags; the dosage, the payment and
    // the chronic mark below are closed.
    for (const char* open : {"Liczba opakowań:", "Ilość w opakowaniu:", "Ilość słownie:", "Osobna recepta", "Cito",
                             "Nie zamieniać"})
        EXPECT_TRUE(page.IsEditable(open)) << open;
    for (const char* closed : {"Dawkowanie:", "x po", "Odpłatność:", "Uwagi/zalecenia:", "Stale podawany"})
        EXPECT_FALSE(page.IsEditable(closed)) << closed;
}

TEST_F(PrescriptionsPage, TheLineDialogChecksAmountsAndCountsDays)
{
    const int line = [&] {
        // The line is written straight through the package function, without the page, since only
        // the dialog is under test.
        const int prescription = TPF_Recepty_FunDod::AddDrug({.patient = kPatient, .visit = visit}, drug, 0);
        return db::Scalar<int>("SELECT id_wpisu FROM recepta_leki WHERE id_recepty = :0", prescription);
    }();
    auto dialog = OpenForm<TfPrzepisanyLek>({.keys = {line}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit});
    dialog.Fill("Liczba opakowań:", "2").Fill("Ilość w opakowaniu:", "16").Fill("Dawkowanie:", "3").Fill("x po", "1");
    // 2 packages of 16 give 32 tablets, and 32 / 3 is 10.67; only whole days count, so 10.
    EXPECT_EQ(dialog.Read("Liczba dni stos. leku:"), "10");
    dialog.Fill("Ilość w opakowaniu:", "17");
    ExpectMessage("Ilość leku w opakowaniu nie może być większa niż 16.");
    // The save is refused and the dialog stays open, which is why the next line can go on filling
    // it.
    dialog.Press("F9");
    // Here the dosage is missing altogether. Unlike a half-given one on the page, this is only
    // asked about, and Yes saves the line.
    dialog.Fill("Ilość w opakowaniu:", "16").Fill("Dawkowanie:", "").Fill("x po", "").Fill("dawkowanie_jednostka", "");
    ExpectMessage("Brak informacji o dawkowaniu leku.\r\nKontynuować?", Answer::Yes);
    dialog.Press("F9");
    // The emptied frequency has to be stored as NULL, not as zero or an empty text.
    EXPECT_EQ(RowsText("SELECT liczba_opak, ilosc_w_opak, dawkowanie_czestosc IS NULL FROM recepta_leki WHERE id_wpisu = :0",
                    line),
              "2|16|1");
}

TEST_F(PrescriptionsPage, AnOwnDrugFromItsDictionaryIsWrittenAndPrinted)
{
    // The fixture's login is ended and replaced by one for the same doctor with the TPF_Recepty
    // package loaded.
    user.reset();
    user.emplace(std::vector<Package>{TPF_Recepty}, "lekarz1");
    auto page = Open();
    ASSERT_EQ(page->ShownSource(), 1) << "no chronic drugs yet: the preferred drugs";
    // The handlers are nested because the windows are: the editor's handler has to be in place
    // before Nowy opens it from within the list. Wybierz then hands the new drug to the page.
    ExpectDialog([](FormDriver& list) {
        ExpectDialog([](FormDriver& editor) {
            editor.Fill("Nazwa handlowa:", "Amoksycylina").Fill("Postać:", "tabl.").Fill("Dawka:", "500 mg");
            editor.Fill("Ilość w opakowaniu:", "16").Fill("jednostka", "tabl.").Click("Zatwierdź");
        });
        list.Click("Nowy");
        list.Click("Wybierz");
    });
    page.Click("Słownik leków własnych");
    EXPECT_EQ(page.Read("nazwa"), "Amoksycylina tabl. 500 mg");
    page.Fill("Liczba opakowań:", "2").Fill("Dawkowanie:", "2").Fill("x po", "1").Fill("dawkowanie_jednostka", "tabl.");
    page.Tick("Stale podawany");
    // The capacity typed in the dictionary counts in the same way as a stored one: 2 * 16 tablets
    // at 2 a day last 16 days.
    EXPECT_EQ(page.Read("Liczba dni stosowania leku:"), "16");
    page.Click("Dodaj na receptę");
    EXPECT_EQ(Lines(), "07|2|2|1|tabl.|1");
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta WHERE id_opi = :0", visit), "1");
    ASSERT_EQ(page->TabCount(), 1);

    page.Click("Drukuj recepty");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(CodesOf(printers.jobs[0].printout), QStringList{kFirst});
    EXPECT_FALSE(FindAll(printers.jobs[0].printout, "Amoksycylina").empty());
}

TEST_F(PrescriptionsPage, TheChronicDrugsOfTheLastVisitArePrescribedAgainAndDuplicated)
{
    {
        // The block closes the first page before visit changes, so the second page is opened on
        // the new visit alone.
        auto page = Open();
        TLek chronic = drug;
        chronic.czy_lek_staly = true;
        Write(page, chronic);
        page.Click("Dodaj na receptę");
    }
    visit = AddVisit();
    auto page = Open();
    ASSERT_EQ(page->ShownSource(), 0) << "the chronic drugs first";
    EXPECT_TRUE(page.Shows("Stale podawane leki"));
    page.Grid(0).SelectRow(0);
    // Nothing is typed for this line: amounts, dosage and the chronic mark all come from the line
    // of the earlier visit.
    page.Click("Przepisz zaznaczone");
    EXPECT_EQ(Lines(), "07|2|2|1|tabl.|1");

    page.Click("Duplikuj recepte");
    ASSERT_EQ(page->TabCount(), 2);
    // After duplicating, the page stands on the copy, which has the highest id.
    EXPECT_EQ(page->CurrentPrescription(), db::Scalar<int>("SELECT max(id_recepty) FROM recepta WHERE id_opi = :0", visit));
    page.GoToTab("2");
    EXPECT_EQ(Lines(), "07|2|2|1|tabl.|1; 07|2|2|1|tabl.|1");
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta WHERE id_opi = :0 AND nr_recepty IS NULL", visit), "2");
    // EditorAt counts from 0, so this is the editor of the tab captioned 2.
    EXPECT_EQ(page->EditorAt(1)->LineCount(), 1);
}

TEST_F(PrescriptionsPage, PharmindexPackagesAreCheckedForInteractions)
{
    // Each product gets a package of the same id, so the pair 21 and 22 means the same in the drug
    // table, the answers and the stored lines.
    for (const auto& [id, name] : {std::pair{21, "Polopiryna S"}, std::pair{22, "Polocard"}}) {
        db::Execute(R"(INSERT INTO pharm_drugs (product_id, productline_id, product_name, producer_id, producer_name,
                                                form_dose, drug_sort)
                       VALUES (:0, 1, :1, 1, 'Przykład', 'tabl. 75 mg', upper(:1)))",
                    id, name);
        db::Execute(R"(INSERT INTO pharm_package (package_id, product_id, package, id_presc, price_full)
                       VALUES (:0, :0, '60 tabl.', 1, 1000))",
                    id);
    }
    // Held in an optional so that the library can be taken away halfway through the test, while
    // the page stays open.
    std::optional<SimulatedDrugLibrary> library{std::in_place};
    // The key has the order in which the drugs are prescribed below: Polocard, 22, before
    // Polopiryna S, 21.
    library->answers[{22, 21}] = SimulatedDrugLibrary::Answer(22, 21, {4});
    auto page = Open();
    ASSERT_TRUE(page.Shows("Baza leków"));
    page.Click("Baza leków");
    for (const char* name : {"Polocard", "Polopiryna S"}) {
        // The text matches both drugs, so the row is picked by name. The search is typed again for
        // the second drug.
        page.Fill("Szukaj:", "Pol").Press("Enter");
        ASSERT_EQ(page.Grid(0).RowCount(), 2);
        page.Grid(0).Select(name).DoubleClick();
        EXPECT_TRUE(page.Read("nazwa").startsWith(name)) << page.Read("nazwa").toStdString();
        page.Fill("Liczba opakowań:", "1").Fill("Dawkowanie:", "1").Fill("x po", "1");
        page.Click("Dodaj na receptę");
    }
    // A drug taken from Pharmindex keeps both its product and its package id; the package ids are
    // what the interactions are asked by.
    EXPECT_EQ(RowsText(R"(SELECT k.id_pharmind, k.id_pharm_package FROM recepta r JOIN recepta_leki l USING (id_recepty)
                         JOIN lek k USING (id_leku) WHERE r.id_opi = :0 ORDER BY l.id_wpisu)",
                    visit),
              "22|22; 21|21");
    ExpectDialog([](FormDriver& window) {
        EXPECT_EQ(window.Title(), "Interakcje");
        auto* matrix = dynamic_cast<TfPharmindex_Inter*>(&window.Widget());
        ASSERT_NE(matrix, nullptr);
        ASSERT_EQ(matrix->MatrixPackages().size(), 2u) << "a matrix of the two packages";
        EXPECT_EQ(matrix->RankBetween(1, 2), 4) << "its one cell in the colour of the answer's severity";
        window.CloseWindow();
    });
    page.Click("Interakcje");
    EXPECT_EQ(library->calls, 1);

    // Without the library the same button has to explain what is missing instead of opening an
    // empty matrix.
    library.reset();
    ExpectMessage("Błąd ładowania biblioteki obsługującej słownik Pharmindex. \rNie zainstalowano biblioteki dostawcy "
                  "bazy leków.");
    page.Click("Interakcje");
}

TEST_F(PrescriptionsPage, TheSourcesFollowTheBarSettings)
{
    // Set before the page is opened, so that its bar of sources is built with Pharmindex switched
    // off.
    WriteSetting("SYSTEM.PHARMINDEX_WLACZ", 'S', "0");
    auto page = Open();
    EXPECT_TRUE(page.Shows("Leki preferowane"));
    EXPECT_TRUE(page.Shows("Historia leków"));
    EXPECT_FALSE(page.Shows("Baza leków")) << "neither BAZYL nor Pharmindex is switched on";
    // Two sources are left, so the notice for a bar without any must not appear.
    EXPECT_FALSE(page.Shows("Żadne źródło leków nie jest dostępne."));
}

TEST_F(PrescriptionsPage, AcceptingThePageSavesAChangedPrescription)
{
    auto page = Open();
    Write(page, drug);
    page.Click("Dodaj na receptę");
    const QDate from = Today().addDays(3);
    // The date is changed after the line was written and is not saved separately, so only
    // Zatwierdź can bring it to the database.
    page.Fill("Data realizacji od:", FormatDate(from));
    ASSERT_TRUE(page.CanClick("Zatwierdź"));
    page.Click("Zatwierdź");
    EXPECT_EQ(db::Scalar<QDate>("SELECT dt_realizacji_od FROM recepta WHERE id_opi = :0", visit), from);
}

TEST_F(PrescriptionsPage, RealisationMayBeAtMostThreeMonthsAfterTheIssue)
{
    auto page = Open();
    Write(page, drug);
    page.Click("Dodaj na receptę");
    // The limit runs from the issue date of the prescription, so that date is read from the editor
    // instead of taking today's.
    const QDate issued = page->Editor().Field("dt_wyst").AsDateTime().date();
    page.Fill("Data realizacji od:", FormatDate(issued.addMonths(3).addDays(1)));
    ExpectMessage(Format("Data realizacji nie może być późniejsza o więcej niż 3 miesiące od daty wystawienia recepty "
                         "(%s).",
                         FormatDate(issued)));
    page.Click("Drukuj receptę");
    EXPECT_TRUE(printers.jobs.empty());
    // Exactly three months is still allowed; the attempt one day later was refused before anything
    // was printed.
    page.Fill("Data realizacji od:", FormatDate(issued.addMonths(3)));
    page.Click("Drukuj receptę");
    EXPECT_EQ(printers.jobs.size(), 1u);
}

TEST_F(PrescriptionsPage, PrescriptionsWithoutAVisitAreReachedFromTheRegister)
{
    // The fixture's login is ended first, because the shell brings its own user and packages.
    user.reset();
    RunningShell shell{{TPF_Recepty}, "lekarz1"};
    shell.Start(3043, {{"pacjent/id_pac", kPatient}});
    EXPECT_TRUE(shell.Shows("Komórka org.:"));
    EXPECT_TRUE(shell.Shows("Drukuj recepty"));
}

TEST_F(PrescriptionsPage, AClosedVisitIsOnlyShownUntilItIsOpenedAgain)
{
    // One line exists before the page opens. With Refresh alone allowed, the page shows it, but a
    // chosen drug cannot be added, the payer cannot be changed and nothing can be printed.
    TPF_Recepty_FunDod::AddDrug({.patient = kPatient, .visit = visit}, drug, 0);
    auto page = OpenForm<TfGabinetRecepty>({.keys = {kPatient, visit}, .allow = Op::Refresh});
    page->DrugChosen(drug);
    Settle();
    EXPECT_FALSE(page.CanClick("Dodaj na receptę"));
    EXPECT_FALSE(page.IsEditable("Płatnik:"));
    EXPECT_FALSE(page.CanClick("Drukuj recepty"));

    const QStringList before = page.Grid(0).Column("nazwa");
    TLek other = drug;
    other.id_leku = db::Scalar<int>("INSERT INTO lek (nazwa, postac) VALUES ('Ramipryl', 'tabl.') RETURNING id_leku");
    other.nazwa = "Ramipryl";
    // Added behind the page's back, so the open list does not know of it yet.
    TPF_Recepty_FunDod::AddDrug({.patient = kPatient, .visit = visit}, other, 0);

    // The wider rights come first and RefreshData follows. The refresh has to unlock the fields
    // and also read the source again, which then lists one drug more than before.
    page->SetOperations(kFullAccess);
    page->RefreshData();
    Settle();
    EXPECT_TRUE(page.CanClick("Dodaj na receptę"));
    EXPECT_TRUE(page.IsEditable("Płatnik:"));
    EXPECT_EQ(page.Grid(0).Column("nazwa").size(), before.size() + 1) << "the source is read again";
}
