/*
 * Drives the nursing card and the tab that lists its entries, and checks what reaches
 * karta_opieki_piel, its child tables, the patient's own data and the printouts. SetUp gives
 * patient kDeclared known diseases, allergies and habits. A test then either fills in a card
 * through CreateCard or inserts one by SQL to start from chosen answers. An entry joins a card to
 * a visit, and a card goes when its last entry is deleted. Paired boxes share one nullable column:
 * true is the first box, false the second and null neither.
 */
#include "records_fixture.h"

#include "office/forms/records/nursing/nursing_card.h"
#include "office/forms/records/nursing/nursing_tab.h"
#include "office/prints/records/nursing_card_prints.h"
#include "support/paper/paper.h"
#include "support/screens/form_driver.h"

class NursingCard : public OfficeRecords {
protected:
    /// Has a doctor's and a nurse's declaration.
    static constexpr int kDeclared = 5;

    // The demo rows are replaced, so E11 is the only disease in chor_przewl for this patient and
    // the tests can count on it.
    void SetUp() override
    {
        BeginDriving();
        db::Execute("DELETE FROM chor_przewl WHERE id_pac = :0", kDeclared);
        db::Execute("INSERT INTO chor_przewl (id_pac, klasyf_ch, kod_ch, data_od) VALUES (:0, 'ICD10', 'E11', '2020-01-01')",
                    kDeclared);
        // The patient may already have a row, in which case the allergy is overwritten and smoking
        // reset to false. That makes a later true in uzal_papierosy the work of the card.
        db::Execute(R"(INSERT INTO pac_dane_med (id_pac, uczulenia) VALUES (:0, 'penicylina')
                       ON CONFLICT (id_pac) DO UPDATE SET uczulenia = 'penicylina', uzal_papierosy = false)",
                    kDeclared);
    }
    static int OpenVisit(int daysAgo = 0)
    {
        // The visit is opened as well as created, since the tests go on to write entries for it.
        const int visit = AddVisit(daysAgo, kDeclared);
        TPF_Gabinet_FunDod::OpenVisitInOffice(visit);
        return visit;
    }
    // A table name cannot be a bound parameter, so it is spliced into the text; pass literals
    // only. The count covers the whole table and not one patient, so an expected number also
    // depends on what other cards exist.
    static QString Count(const char* table) { return RowsText(QString("SELECT count(*) FROM %1").arg(table).toUtf8()); }

    /// Chory, Papierosy, E11 as the principal disease, one housemate and the entry "opatrunek".
    void CreateCard(DrivenForm<TfDaneMedKartyOpiekiPiel>& tab)
    {
        // Queued first, and run when the click at the end of CreateCard opens the dialog.
        ExpectDialog([](FormDriver& card) {
            EXPECT_TRUE(card.Shows("Pacjent"));
            card.Click("Stan zdrowia cz. 1").Tick("Chory").Tick("Papierosy");
            // Grid indexes count within the page shown: here 0 is the diseases, and after the next
            // change of page it is the housemates.
            card.Grid(0).Select("E11").ClickCell("czy_wybrane");
            // The count comes before the names because the housemates' grid takes its number of
            // rows from it.
            card.Click("Wywiad środowiskowo-\n-rodzinny cz. 1").Fill("Liczba:", "1");
            card.Grid(0).Fill("Nazwisko i imię", "Kowalska Anna").Fill("Data ur.", "1950-03-01");
            card.Click("Świadczenia").Fill("opis", "opatrunek").Press("F9");
        });
        tab.Click("Nowa karta opieki pielęgniarskiej");
    }
};

TEST_F(NursingCard, ACardKeepsItsAnswersDiseasesHousematesAndEntryAndGoesWithItsOnlyEntry)
{
    const int visit = OpenVisit();
    auto tab = OpenForm<TfDaneMedKartyOpiekiPiel>({.keys = {kDeclared, visit, "3"}});
    CreateCard(tab);

    EXPECT_EQ(tab.Grid().RowCount(), 1);
    // Chory is the second box of its pair, hence the stored 0. Nobody typed the allergy: it came
    // over from the patient's data.
    EXPECT_EQ(RowsText("SELECT stan_zdr_czy_zdrowy, stan_zdr_czy_uzal_papierosy, stan_zdr_uczulenia FROM karta_opieki_piel"),
              "0|1|penicylina");
    EXPECT_EQ(RowsText("SELECT kod_ch, znacz_chor FROM karta_opieki_piel_rozp"), "E11|ZAS");
    EXPECT_EQ(RowsText("SELECT nazwisko, data_ur FROM karta_opieki_piel_osoby"), "Kowalska Anna|1950-03-01");
    EXPECT_EQ(RowsText("SELECT opis FROM karta_opieki_piel_wpis"), "opatrunek");
    // Smoking was false after SetUp, so this 1 shows that the card writes its answers back to the
    // patient.
    EXPECT_EQ(RowsText("SELECT uzal_papierosy, uczulenia FROM pac_dane_med WHERE id_pac = :0", kDeclared), "1|penicylina");
    EXPECT_FALSE(tab.CanClick("Nowy wpis na karcie opieki pielęgniarskiej...")) << "this visit has its entry";

    const report::Printout printout = TrKartaOpiekiPiel(tab->Field("id_karty").AsInt()).Prepare();
    const std::string text = TextOf(printout);
    for (const char* marked : {"X Chory", "X Papierosy", "E11 - Cukrzyca insulinoniezależna"})
        EXPECT_NE(text.find(marked), std::string::npos) << marked << " in " << text;
    // The opposite box is checked too, as a printout marking both would pass the loop above.
    EXPECT_EQ(text.find("X Zdrowy"), std::string::npos);
    EXPECT_EQ(Find(printout, "1.").page, 4) << "the entries begin on the fourth page";
    EXPECT_NE(TextOf(TrWpisKartyOpiekiPiel(visit, tab->Field("id_karty").AsInt()).Prepare()).find("1. "),
              std::string::npos);

    // The question has to be expected before the click that raises it. The visit's entry is the
    // only one, so Yes takes the card and the rows of its child tables along.
    ExpectMessage("Czy na pewno usunąć wpis z karty opieki pielęgniarskiej?\nJeśli jest to ostatni wpis na karcie, "
                  "zostanie usunięta cała karta.",
                  Answer::Yes);
    tab.Click("Usuń wpis z karty opieki pielęgniarskiej");
    EXPECT_EQ(tab.Grid().RowCount(), 0);
    for (const char* table : {"karta_opieki_piel", "karta_opieki_piel_rozp", "karta_opieki_piel_osoby",
                              "karta_opieki_piel_leki", "karta_opieki_piel_wpis"})
        EXPECT_EQ(Count(table), "0") << table;
}

TEST_F(NursingCard, AnOldCardChangesOnlyWhatWasChangedInThePatientsData)
{
    {
        // The block closes the first tab before the patient's data changes behind the card's back.
        const int visit = OpenVisit(7);
        auto tab = OpenForm<TfDaneMedKartyOpiekiPiel>({.keys = {kDeclared, visit, "3"}});
        CreateCard(tab);
    }
    // Now the card still says "penicylina" while the patient has a newer text, so writing the
    // whole card back would lose "jod".
    db::Execute("UPDATE pac_dane_med SET uczulenia = 'penicylina, jod' WHERE id_pac = :0", kDeclared);
    const int visit = OpenVisit();
    auto tab = OpenForm<TfDaneMedKartyOpiekiPiel>({.keys = {kDeclared, visit, "3"}});
    // The second visit adds its entry to the existing card, so the dialog opens with the answers
    // given a week before.
    ExpectDialog([](FormDriver& card) {
        card.Click("Stan zdrowia cz. 1").Tick("Kawa");
        EXPECT_TRUE(card.IsTicked("Chory")) << "a stored false shows as the second box";
        card.Tick("Chory", false);
        card.Click("Świadczenia").Fill("opis", "iniekcja").Press("F9");
    });
    tab.Click("Nowy wpis na karcie opieki pielęgniarskiej...");
    // Coffee was ticked just now and smoking a week ago. The allergies were not touched on the
    // card, so the patient's newer text stays.
    EXPECT_EQ(RowsText("SELECT uzal_kawa, uzal_papierosy, uczulenia FROM pac_dane_med WHERE id_pac = :0", kDeclared),
              "1|1|penicylina, jod");
    // The coalesce spells the null out, so it cannot be taken for a false or an empty text.
    EXPECT_EQ(RowsText("SELECT coalesce(stan_zdr_czy_zdrowy::text, 'null') FROM karta_opieki_piel"), "null")
        << "unticking the only ticked box leaves no answer";
    EXPECT_EQ(RowsText("SELECT count(*) FROM karta_opieki_piel_wpis"), "2");
}

TEST_F(NursingCard, WithoutADeclarationThereIsNoCard)
{
    const int visit = AddVisit(0, kPatient);
    TPF_Gabinet_FunDod::OpenVisitInOffice(visit);
    auto tab = OpenForm<TfDaneMedKartyOpiekiPiel>({.keys = {kPatient, visit, "3"}});
    // The refusal leaves the card open, so the script has to leave by Wyjście, and the question
    // about saving is answered No.
    ExpectDialog([](FormDriver& card) {
        ExpectMessage("Brak deklaracji do lekarza POZ.");
        card.Press("F9");
        card.Click("Wyjście");
    });
    AllowMessage("Czy zapisać zmiany danych?", Answer::No);
    tab.Click("Nowa karta opieki pielęgniarskiej");
    EXPECT_EQ(Count("karta_opieki_piel"), "0");
}

TEST_F(NursingCard, AnswersClearTheirOppositesAndWhatDependsOnThem)
{
    const int visit = OpenVisit();
    // Starts with easy contact, illogical contact, second-degree sores and a deficit of 4, so that
    // there is something for each rule to clear.
    const int card = db::Scalar<int>(R"(
        INSERT INTO karta_opieki_piel (id_pac, id_lekarza_poz, id_pielegniarki_poz, kontakt_czy_latwy,
                                       kontakt_czy_logiczny, odlez_czy_wystepowanie, odlez_stopien, wyd_opiek_deficyt)
        SELECT :0, min(id_lekarza), max(id_lekarza), true, false, true, 'II', 4 FROM lekarz RETURNING id_karty)",
                                     kDeclared);
    db::Execute("INSERT INTO karta_opieki_piel_wpis (id_karty, id_opi) VALUES (:0, :1)", card, visit);
    auto editor = OpenForm<TfKartaOpiekiPiel>({.keys = {card, {}, kDeclared, visit}, .allow = Op::Refresh | Op::Edit});
    editor.Click("Dane o funkcjonalności\nświadczeniobiorcy cz. 1");
    EXPECT_TRUE(editor.IsTicked("Nie logiczny")) << "a stored false is the second box";
    // No contact rules out both pairs at once, the stored answers included; ticking an answer of
    // either kind below must in turn clear the lack of contact.
    editor.Tick("Brak kontaktu");
    for (const char* cleared : {"Łatwy do nawiązania", "Ograniczony", "Logiczny", "Nie logiczny"})
        EXPECT_FALSE(editor.IsTicked(cleared)) << cleared;
    editor.Tick("Logiczny");
    EXPECT_FALSE(editor.IsTicked("Brak kontaktu"));

    // Without sores their degree makes no sense, and with full capacity neither does a deficit:
    // the dependent fields are locked, and the saved row shows them emptied as well.
    editor.Click("Dane o funkcjonalności\nświadczeniobiorcy cz. 2").Tick("Występowanie odleżyn", false);
    EXPECT_FALSE(editor.IsEditable("odlez_stopien"));
    editor.Click("Wywiad środowiskowo-\n-rodzinny cz. 2").Tick("Wydolność pełna");
    EXPECT_FALSE(editor.IsEditable("wyd_opiek_deficyt"));
    editor.Press("F9");
    // The IS NULL columns print 1 when nothing is stored. The second column is the plain value,
    // true because Logiczny was ticked last.
    EXPECT_EQ(RowsText(R"(SELECT kontakt_czy_latwy IS NULL, kontakt_czy_logiczny, kontakt_czy_brak IS NULL,
                              odlez_stopien IS NULL, wyd_opiek_deficyt IS NULL FROM karta_opieki_piel)"),
              "1|1|1|1|1");
}

TEST_F(NursingCard, AConstantDrugTickedAgainStaysOneRow)
{
    const int visit = OpenVisit();
    // One statement inserts the prescription and its line, the line taking the new prescription's
    // id from r. The id that comes back is the line's, which is what karta_opieki_piel_leki refers
    // to.
    const int line = db::Scalar<int>(R"(
        WITH r AS (INSERT INTO recepta (id_pac, dt_wyst) VALUES (:0, localtimestamp) RETURNING id_recepty)
        INSERT INTO recepta_leki (id_recepty, id_leku, czy_lek_staly)
        SELECT id_recepty, (SELECT min(id_leku) FROM lek), true FROM r RETURNING id_wpisu)",
                                     kDeclared);
    const int card = db::Scalar<int>(R"(
        INSERT INTO karta_opieki_piel (id_pac, id_lekarza_poz, id_pielegniarki_poz)
        SELECT :0, min(id_lekarza), max(id_lekarza) FROM lekarz RETURNING id_karty)",
                                     kDeclared);
    db::Execute("INSERT INTO karta_opieki_piel_wpis (id_karty, id_opi) VALUES (:0, :1)", card, visit);
    // The drug is on the card before the editor opens, so its box starts out ticked.
    db::Execute("INSERT INTO karta_opieki_piel_leki VALUES (:0, :1)", card, line);
    auto editor = OpenForm<TfKartaOpiekiPiel>({.keys = {card, {}, kDeclared, visit}, .allow = Op::Refresh | Op::Edit});
    editor.Click("Stan zdrowia cz. 2");
    GridDriver drugs = editor.Grid(1);
    // The first click unticks the stored drug and the second ticks it again. Saving must neither
    // add a second row nor fail on the one already there.
    drugs.SelectRow(0).ClickCell("czy_wybrane");
    drugs.ClickCell("czy_wybrane");
    editor.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM karta_opieki_piel_leki"), "1");
}

TEST_F(NursingCard, TheHousematesFollowTheirCountAndAnUnnamedOneIsAskedAbout)
{
    const int visit = OpenVisit();
    // The stored count of 3 agrees with the three housemates inserted below.
    const int card = db::Scalar<int>(R"(
        INSERT INTO karta_opieki_piel (id_pac, id_lekarza_poz, id_pielegniarki_poz, war_byt_liczba_osob)
        SELECT :0, min(id_lekarza), max(id_lekarza), 3 FROM lekarz RETURNING id_karty)",
                                     kDeclared);
    db::Execute("INSERT INTO karta_opieki_piel_wpis (id_karty, id_opi) VALUES (:0, :1)", card, visit);
    db::Execute(R"(INSERT INTO karta_opieki_piel_osoby VALUES (:0, 'Adam', '1950-01-01', 'mąż'),
                       (:0, 'Beata', '1980-01-01', 'córka'), (:0, 'Cezary', '2010-01-01', 'wnuk'))",
                card);
    auto editor = OpenForm<TfKartaOpiekiPiel>({.keys = {card, {}, kDeclared, visit}, .allow = Op::Refresh | Op::Edit});
    editor.Click("Wywiad środowiskowo-\n-rodzinny cz. 1");
    // Going from 3 to 1 takes two rows away beginning at the cursor, so from row 0 Adam and Beata
    // go and Cezary stays.
    editor.Grid(0).SelectRow(0);
    editor.Fill("Liczba:", "1");
    EXPECT_EQ(editor.Grid(0).Column("Nazwisko i imię"), QStringList{"Cezary"}) << "the rows at the cursor go first";
    // Raising the count adds an empty row, and that is the one the question on saving is about.
    editor.Fill("Liczba:", "2");
    const QString question = "Brak nazwiska i imienia i/lub daty urodzenia osoby współzamieszkującej. Dane te są "
                             "wymagane przez rozporządzenie o dokumentacji medycznej.\r\n\r\nKontynuować?";
    ExpectMessage(question, Answer::No);
    editor.Press("F9");
    // After No the table still holds the three original people: changes in the grid reach the
    // database only on saving.
    EXPECT_EQ(RowsText("SELECT string_agg(nazwisko, ',') FROM karta_opieki_piel_osoby"), "Adam,Beata,Cezary");
    ExpectMessage(question, Answer::Yes);
    editor.Press("F9");
    // count(nazwisko) skips nulls, so 2|1 means two housemates stored, one of them without a name.
    EXPECT_EQ(RowsText("SELECT count(*), count(nazwisko) FROM karta_opieki_piel_osoby"), "2|1");
}

TEST_F(NursingCard, ACardOpenedForViewingTakesNoChanges)
{
    // The card has no entry and the form gets 0 for the visit; with Op::Refresh alone it can be
    // read but neither changed nor confirmed.
    const int card = db::Scalar<int>(R"(
        INSERT INTO karta_opieki_piel (id_pac, id_lekarza_poz, id_pielegniarki_poz, kontakt_czy_latwy)
        SELECT :0, min(id_lekarza), max(id_lekarza), true FROM lekarz RETURNING id_karty)",
                                     kDeclared);
    auto viewer = OpenForm<TfKartaOpiekiPiel>({.keys = {card, {}, kDeclared, 0}, .allow = Op::Refresh});
    viewer.Click("Dane o funkcjonalności\nświadczeniobiorcy cz. 1");
    EXPECT_FALSE(viewer.IsEditable("Łatwy do nawiązania"));
    EXPECT_FALSE(viewer.CanClick("Zatwierdź"));
}
