/*
 * Works through the form of a hospital stay from admission to discharge, death and deletion, and
 * checks what its accept refuses, asks and writes. The fixture stores a ward with its main book,
 * the diagnoses and the rights; helpers then add a bare stay or one complete enough to be
 * accepted. Tests open the form for a new or stored stay, switch a stored one to editing, change
 * fields or the datasets of positions, passes, procedures and dysfunctions, and press F9. The
 * outcome is mostly read back with SQL, because a stay is spread over a visit row, a hospital row
 * and rows of its own for diagnoses and death. Numbers in the main book are also tested without
 * the form, including two stations drawing them at once.
 */
#include "positions_fixture.h"

#include "registers/logic/books.h"
#include "settlement/forms/stay/stay_form.h"
#include "settlement/logic/stays/stay_writes.h"
#include "support/screens/form_driver.h"
#include "support/time_zone.h"

namespace {

using Form = TfRozlHospitalizacja;

// Every stay is opened with all four operations allowed, so whatever a test finds refused is
// refused by the user's rights or by the state of the stay.
constexpr Operations kStayOperations = Op::Refresh | Op::Edit | Op::New | Op::Delete;

/// The ward POR1 keeps the main book KG1; Anna was admitted to it before, with numbers 1 and 2 of 2012.
class StayForm : public PositionsTest {
protected:
    StayForm()
    {
        // After setval to 100 the sequence next gives 101, which keeps the ids of new stays clear
        // of the low ids that fixtures write by hand, such as visit 10.
        db::Execute(R"(
            INSERT INTO ksiega (idk_ksiegi, k_typu_ks, nr_ksiegi, nazwa) VALUES ('KG1', 'GLO', 'G/1', 'Księga główna');
            INSERT INTO ksiega_w_jos (idk_jos, idk_ksiegi) VALUES ('POR1', 'KG1');
            INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa)
            VALUES ('ICD10', 'I21.0', 'Zawał'), ('ICD10', 'I50.0', 'Niewydolność serca'), ('ICD10', 'R99', 'Zgon');
            UPDATE pacjent SET plec = 'K', data_ur = '1950-01-01' WHERE id_pac = 1;
            SELECT setval('opieka_seq', 100))");
        // This is the wide set of rights. A test that needs fewer loads its own afterwards, before
        // it opens the form.
        Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}},
                       {Right::ViewPositions, {"Przegląd pozycji", true}},
                       {Right::ChangeSettledVisits, {"Usuwanie wizyt", true}},
                       {Right::GroupJgp, {"Grupowanie JGP", true}}});
    }

    /// A stored stay of Anna on POR1 with its main-book number.
    static int StoredStay(int number, const char* from = "2012-02-01 08:00")
    {
        // The stay ends one day after it begins: the default start of 1 February at 08:00 gives 2
        // February at 08:00. The start is passed once and used twice, and the cast gives the text
        // a type to which an interval can be added.
        const int stay = db::Scalar<int>(
            "INSERT INTO opieka (id_pac, dt_od, dt_do, r_wizyty, idk_jos) VALUES (1, :0, CAST(:0 AS timestamp) + interval '1 day', 'H', 'POR1') "
            "RETURNING id_opi",
            from);
        // The hospital row needs the id of the visit row, so it is written second. The number is
        // taken as given and not drawn from the book; the caller must keep the numbers of one book
        // and year apart. The year is 2012 whatever the start.
        db::Execute(
            "INSERT INTO hospitalizacja (id_opi, idk_ks_glo, ks_glo_rok, ks_glo_nr) VALUES (:0, 'KG1', 2012, :1)", stay,
            number);
        return stay;
    }

    /// A discharged stay with all that its accept asks.
    static int CompleteStay(const char* from, const char* to)
    {
        // The number is always 1 of 2012, also for a stay of another year, so a test that needs
        // the matching year must set it itself.
        const int stay = StoredStay(1, from);
        db::Execute("UPDATE opieka SET dt_do = :1, id_lek_prow = get_dbap_user(), kod_swiadcz = '01', "
                    "kod_swiadcz_wersja = '2', tryb_przyj_skier = '6' WHERE id_opi = :0",
                    stay, to);
        // Each diagnosis is a row of its own, told apart by id_elecz and znacz_chor: I50.0 under
        // ROWYP, and I21.0 under both ROKON and ROWST.
        db::Execute(R"(
            INSERT INTO chor_rozp (id_opi, id_elecz, znacz_chor, kod_ch) VALUES (:0, 'ROWYP', 'ZAS', 'I50.0'),
                   (:0, 'ROKON', 'ZAS', 'I21.0'), (:0, 'ROWST', 'ZAS', 'I21.0'))",
                    stay);
        // Discharge mode 1 is not a death, so the accept asks for no cause of death and no row in
        // zgon.
        db::Execute("UPDATE hospitalizacja SET tryb_wypisu = '1', kod_jedn_kalk_pzh = '1.1', typ_swiadcz_pzh = '2' "
                    "WHERE id_opi = :0",
                    stay);
        return stay;
    }

    static DrivenForm<Form> OpenStay(const Variant& stay)
    {
        // A null key opens a new stay, which can be filled in at once. A stored one is opened for
        // viewing, and the test must call EditData before it changes anything.
        return OpenForm<Form>(
            {.keys = {kAnna, stay}, .start = stay.IsNull() ? Op::New : Op::Refresh, .allow = kStayOperations});
    }

    /// What the admission of the issue's stay needs.
    static void Admit(Form& form)
    {
        // Goes through the fields and not the database, so the form reacts as it does to a user:
        // setting idk_jos also brings in the main book of the ward.
        form.Field("dt_od") = QDateTime({2012, 3, 1}, {10, 0});
        form.Field("tryb_przyj_skier_k") = "10";
        form.Field("idk_jos") = "POR1";
        form.Field("id_lek_prow") = db::Scalar<int>("SELECT get_dbap_user()");
        form.Field("kod_swiadcz") = "01";
    }
};

TEST_F(StayForm, AStayIsAdmittedDischargedByDeathAndKeptWhileItHasPositions)
{
    // Two earlier stays take numbers 1 and 2 of KG1, so that the admitted one must get 3.
    StoredStay(1);
    StoredStay(2, "2012-02-10 08:00");
    int stay = 0;
    {
        auto form = OpenStay(Variant::Null());
        Admit(*form);
        // Nothing set the book by hand; it followed from the ward, through the row of ksiega_w_jos
        // that ties POR1 to KG1.
        EXPECT_EQ(form->Field("idk_ks_glo").AsString(), "KG1");
        EXPECT_EQ(form->Field("nr_ksiegi").AsString(), "G/1");
        // Anna waited for this ward; the new stay realises her entry.
        db::Execute(R"(
            INSERT INTO kolejka (id_kolejki, nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_komorki, kod_kom_ext)
            VALUES (1, 'Kardiologia', 'K', '0701', '1100', '002');
            INSERT INTO plan_przyjecie (id_plan_przyj, id_kolejki, id_pac, kat_medyczna, dt_rozp, data_na, status,
                                        powod_dezakt, kol_rok, kol_nr_poz, doklad_plan, pac_typ_id, pac_id_os)
            VALUES (1, 1, 1, 'S', '2012-01-02', '2012-03-01 10:00', '0', '0', 2012, 1, 'D', 'P', '44051401359'))");
        // The form offers the waiting entry during the accept. Answering Yes ties the two, which
        // shows below as status 3 and the id of this stay in the entry.
        ExpectMessage("Kolejka: Kardiologia", Answer::Yes);
        form.Press("F9");
        // The keys of the form are the patient and the stay, counted from 0. The second is known
        // only after the accept has written the stay.
        stay = form->GetKeyValue(1).AsInt();
        ASSERT_GT(stay, 0);
    }
    // The mode entered in tryb_przyj_skier_k is stored in tryb_przyj_skier; the form is opened
    // again below to see that it also finds its way back.
    EXPECT_EQ(
        RowsText("SELECT r_wizyty, status_gab, tryb_przyj_skier, czy_zamknieta FROM opieka WHERE id_opi = :0", stay),
        "H|POB|10|0");
    EXPECT_EQ(
        RowsText("SELECT idk_ks_glo, ks_glo_rok, ks_glo_nr, idk_ks_wyp FROM hospitalizacja WHERE id_opi = :0", stay),
        "KG1|2012|3|XXXXXX");
    EXPECT_EQ(RowsText("SELECT status, id_opi_realiz = :0 FROM plan_przyjecie", stay), "3|1");

    auto form = OpenStay(stay);
    EXPECT_EQ(form->Field("tryb_przyj_skier_k").AsString(), "10");
    form->datamgrMain.EditData();
    form->Field("dt_do") = QDateTime({2012, 3, 5}, {12, 0});
    form->Field("tryb_wypisu") = "9";
    // With mode 9 two causes are needed, and the checks stop at the first one missing. A refused
    // accept leaves the form in editing with its values, so the test adds one cause at a time and
    // presses F9 again.
    ExpectMessage("Brak głównej przyczyny wypisu.");
    form.Press("F9");
    form->Field("przycz_wyp_gl") = "I50.0";
    ExpectMessage("Brak głównej przyczyny zgonu.");
    form.Press("F9");
    form->Field("przycz_zgonu_gl") = "R99";
    form->Field("chor_zas_sk") = "I21.0";
    form->Field("rozp_wstepne_sk") = "I21.0";
    form.Press("F9");
    // Both end days count: 1 to 5 March makes five days, not the four that lie between the dates.
    EXPECT_EQ(RowsText("SELECT status_gab, liczba_dni FROM opieka WHERE id_opi = :0", stay), "WYP|5");
    EXPECT_EQ(RowsText("SELECT idk_ks_zgo, ks_zgo_nr_rozsz, ks_zgo_rok, czy_sekcja FROM zgon WHERE id_opi = :0", stay),
              "XXXXXX|-1|2012|0");
    // Four diagnosis fields of the form have become four rows, the cause of death among them under
    // ROZGO.
    EXPECT_EQ(RowsText("SELECT id_elecz, znacz_chor, kod_ch FROM chor_rozp WHERE id_opi = :0 ORDER BY 1, 2", stay),
              "ROKON|ZAS|I21.0; ROWST|ZAS|I21.0; ROWYP|ZAS|I50.0; ROZGO|ZAS|R99");

    // A position, as the position dialog leaves it, and a pass.
    form->datamgrMain.EditData();
    // Rows posted to these datasets belong to the form until it is accepted; the counts in the
    // database are therefore read after F9.
    Dataset& positions = form->PositionsDataset();
    positions.Insert();
    positions.Set(DialogPosition(QDate(2012, 3, 1), QDate(2012, 3, 5)));
    positions.Post();
    Dataset& passes = form->PassesDataset();
    passes.Insert();
    passes.Set({{"nr_przepustki", 1},
                {"data_od", QDateTime({2012, 3, 2}, {9, 0})},
                {"data_do", QDateTime({2012, 3, 3}, {9, 0})}});
    passes.Post();
    // The pass of 2 to 3 March lies within the position of 1 to 5 March. This clash is only a
    // question, and after Yes both are stored.
    ExpectMessage("Zakres dat przepustki nr 1 koliduje", Answer::Yes);
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_rozliczenia WHERE id_opi = :0", stay), "1");
    EXPECT_EQ(RowsText("SELECT nr_przepustki FROM przepustka WHERE id_opi = :0", stay), "1");
    // The position just stored now holds the stay: the deletion ends with this message and the
    // hospital row remains.
    ExpectMessage("Nie można usunąć hospitalizacji posiadającej aktywne pozycje rozliczeniowe.");
    form->ActDelete.Execute();
    EXPECT_EQ(RowsText("SELECT count(*) FROM hospitalizacja WHERE id_opi = :0", stay), "1");
}

TEST_F(StayForm, DeletingNeedsTheRightAndReleasesOnlyANumberThatIsReallyFreed)
{
    const int first = StoredStay(1), second = StoredStay(2, "2012-02-10 08:00");
    // Loading an empty set takes away the rights given by the fixture, among them the one to
    // delete.
    Rights().Load({});
    {
        auto form = OpenStay(first);
        ExpectMessage("22003");
        // The refusal is thrown as Abort after its message, so nothing that follows in the action
        // is carried out and both stays are still there.
        EXPECT_THROW(form->ActDelete.Execute(), Abort);
        EXPECT_EQ(RowsText("SELECT count(*) FROM hospitalizacja"), "2");
    }
    // Withdrawn with its exported row, the stay keeps its number, which no new stay may take.
    db::Execute("UPDATE opieka_eksport SET eksp_nr_wersji = 1, status_eksp = 'E' WHERE id_opi = :0", first);
    // Because the visit has been exported, it is withdrawn and not deleted. Its number 1 stays
    // taken, and with number 2 in use as well the next one is 3.
    EXPECT_EQ(Stays::DeleteStay(first), Stays::StayDeletion::Withdrawn);
    EXPECT_EQ(TKsiega::GetNextNumber("KG1", 2012), 3);
    // The last number of the book is not put back; a deleted earlier one is.
    EXPECT_EQ(Stays::DeleteStay(second), Stays::StayDeletion::Deleted);
    // Number 2 was the last one in the book, so deleting its stay simply makes it the next again;
    // the table of free numbers stays empty.
    EXPECT_EQ(TKsiega::GetNextNumber("KG1", 2012), 2);
    EXPECT_EQ(RowsText("SELECT count(*) FROM wolny_num_ks"), "0");
    // Number 2 is taken again and 3 after it, so that deleting this stay leaves a gap in the
    // middle and not at the end.
    const int third = StoredStay(2, "2012-02-20 08:00");
    StoredStay(3, "2012-02-25 08:00");
    Rights().Load({{Right::ChangeSettledVisits, {"Usuwanie wizyt", true}}});
    auto form = OpenStay(third);
    ExpectMessage("Na pewno skasować?");
    form->ActDelete.Execute();
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka WHERE id_opi = :0", third), "0");
    // The gap is filled first: 2 is offered although 3 is in use and the end of the book would
    // give 4.
    EXPECT_EQ(TKsiega::GetNextNumber("KG1", 2012), 2);
}

TEST_F(StayForm, AStayMovedToAnotherBookOrYearDrawsANumberFreeThere)
{
    db::Execute(R"(
        INSERT INTO ksiega (idk_ksiegi, k_typu_ks, nr_ksiegi) VALUES ('KG2', 'GLO', 'G/2');
        INSERT INTO jos (idk_jos, nazwa) VALUES ('POR2', 'Oddział 2');
        INSERT INTO ksiega_w_jos (idk_jos, idk_ksiegi) VALUES ('POR2', 'KG2'))");
    // This stay has no end, so it still overlaps any later stay of the same patient. That is what
    // raises the question when the other one is moved below.
    const int other = db::Scalar<int>(
        "INSERT INTO opieka (id_pac, dt_od, r_wizyty, idk_jos) VALUES (1, '2011-02-01', 'H', 'POR2') RETURNING id_opi");
    db::Execute("INSERT INTO hospitalizacja (id_opi, idk_ks_glo, ks_glo_rok, ks_glo_nr) VALUES (:0, 'KG2', 2011, 1)",
                other);
    // Number 1 of KG2 in 2011 is taken: the stay moved there with its number gets the next one.
    EXPECT_EQ(Stays::ClaimMainBookNumber("KG2", 2011, 1), 2);
    // Numbers are counted apart for each year: 1 is taken in 2011 but free in 2012. A stay without
    // a book claims no number and gets 0.
    EXPECT_EQ(Stays::ClaimMainBookNumber("KG2", 2012, 1), 1);
    EXPECT_EQ(Stays::ClaimMainBookNumber("", 2012, 1), 0);

    // Moved to the other ward, a stay keeps its number only where that number is still free.
    const int stay = CompleteStay("2011-03-01 08:00", "2011-03-04 10:00");
    // CompleteStay writes the year 2012 whatever the dates, so the year of the book is set here to
    // that of the admission.
    db::Execute("UPDATE hospitalizacja SET ks_glo_rok = 2011 WHERE id_opi = :0", stay);
    auto form = OpenStay(stay);
    form->datamgrMain.EditData();
    // Changing the ward changes the book at once, while the number stays 1 in the form. Whether it
    // is free in the new book is settled only when the stay is saved.
    form->Field("idk_jos") = "POR2";
    EXPECT_EQ(form->Field("idk_ks_glo").AsString(), "KG2");
    EXPECT_EQ(form->Field("ks_glo_nr").AsInt(), 1);
    ExpectMessage("Pacjent ma już zarejestrowany pobyt w podanym przedziale czasowym.", Answer::Yes);
    form.Press("F9");
    // Number 1 of KG2 in 2011 belongs to the other stay, so the moved one is written with 2.
    EXPECT_EQ(RowsText("SELECT idk_ks_glo, ks_glo_rok, ks_glo_nr FROM hospitalizacja WHERE id_opi = :0", stay),
              "KG2|2011|2");
    // The number given up in the old book, 1 of KG1 in 2011, is put among the free ones.
    EXPECT_EQ(RowsText("SELECT idk_ksiegi, rok, nr FROM wolny_num_ks"), "KG1|2011|1");
}

TEST_F(StayForm, TwoDesksAdmittingToOneBookNeverShareOrSkipANumber)
{
    // Two stations draw a hundred numbers each from the same book and year.
    database.AtManyStations(2, [](int) {
        for (int each = 0; each < 100; ++each) {
            // The number is proposed outside the transaction, so the other desk may take the same
            // one in the meantime. The claim inside the transaction decides, and may give another
            // number than the one proposed.
            const int proposed = TKsiega::GetNextNumber("KG1", 2012);
            db::InTransaction([&] {
                const int stay = db::Scalar<int>(
                    "INSERT INTO opieka (id_pac, dt_od, r_wizyty) VALUES (1, '2012-03-01', 'H') RETURNING id_opi");
                db::Execute(
                    "INSERT INTO hospitalizacja (id_opi, idk_ks_glo, ks_glo_rok, ks_glo_nr) VALUES (:0, 'KG1', 2012, :1)",
                    stay, Stays::ClaimMainBookNumber("KG1", 2012, proposed));
            });
        }
    });
    // Two hundred different numbers between 1 and 200 leave room for neither a shared nor a
    // skipped one; the count alone would not show a gap.
    EXPECT_EQ(RowsText("SELECT count(DISTINCT ks_glo_nr), min(ks_glo_nr), max(ks_glo_nr) FROM hospitalizacja"),
              "200|1|200");
}

TEST_F(StayForm, ProceduresOutsideTheShownYearAreCheckedToo)
{
    // The stay crosses the turn of the year, so that its two procedures fall in different years
    // and a filter on one year hides the other.
    const int stay = CompleteStay("2011-12-28 08:00", "2012-01-03 10:00");
    db::Execute(R"(
        INSERT INTO procedury (id_opi, kod_proc, klasyf_proc, krotnosc, dt_wykon, dt_zakoncz)
        VALUES (:0, '89.00', 'ICD9', 1, '2011-12-29 10:00', '2011-12-29 11:00'),
               (:0, '89.01', 'ICD9', 0, '2012-01-02 10:00', '2012-01-02 11:00'))",
                stay);
    auto form = OpenStay(stay);
    // The year 2011 shows the sound procedure and hides the one of 2012 with multiplicity 0. The
    // accept must still find the hidden one.
    form->FilterProcedures("2011", "");
    EXPECT_EQ(form->ProceduresDataset().RowCount(), 1);
    form->datamgrMain.EditData();
    // An unrelated change gives the accept something to write. That it is not stored shows that
    // the faulty procedure stopped the whole save.
    form->Field("nr_kwitu_depoz") = "K1";
    ExpectMessage("Krotność procedury musi być liczbą całkowitą z przedziału 1 - 999.");
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT nr_kwitu_depoz IS NULL FROM hospitalizacja WHERE id_opi = :0", stay), "1");
}

TEST_F(StayForm, TheLifeSavingFlagReachesThePositionsAsTOrN)
{
    const int stay = StoredStay(1);
    InsertPosition("U-NEW");
    // There is no WHERE, so the one position of this test moves to the stay. It would move any
    // others too.
    db::Execute("UPDATE ps_rozliczenia SET id_opi = :0", stay);
    auto form = OpenStay(stay);
    // The grouper reads the stay as stored, so it waits while the stay is being changed.
    form.GoToTab("5. Rozliczanie świadczeń");
    EXPECT_TRUE(form.CanClick("Wyznacz JGP"));
    form->datamgrMain.EditData();
    form->Field("nr_kwitu_depoz") = "K";
    EXPECT_FALSE(form.CanClick("Wyznacz JGP"));
    // Its positions keep the stay on its ward.
    EXPECT_FALSE(form.IsEditable("Komórka realizująca:"));
    // The position locks the ward but not the form: other fields can still be changed.
    EXPECT_TRUE(form.IsEditable("Nr kwitu depozytowego:"));
    // The flag is copied to positions that already exist, so the form asks first, and asks again
    // when the flag is taken back.
    ExpectMessage("Zmiana wartości pola \"Ratujące życie\"", Answer::Yes);
    form->Field("czy_rat_zycie") = true;
    // The stay holds the flag as true or false while its positions hold a letter. The letter is
    // read from the form's dataset, before anything is saved.
    EXPECT_EQ(form->PositionsDataset()["czy_rat_zycie"].AsString(), "T");
    ExpectMessage("Zmiana wartości pola \"Ratujące życie\"", Answer::Yes);
    form->Field("czy_rat_zycie") = false;
    EXPECT_EQ(form->PositionsDataset()["czy_rat_zycie"].AsString(), "N");
}

} // namespace

namespace {

TEST_F(StayForm, ProceduresFromTheDictionaryTakeTheStaysDaysAndDysfunctionsTheirDegree)
{
    // With this setting on, the multiplicity of a procedure is worked out from its dates.
    WriteSetting("SYSTEM.WYLICZ_KROTNOSC", 'X', "1");
    const int stay = CompleteStay("2012-03-01 08:00", "2012-03-04 10:00");
    auto form = OpenStay(stay);
    form->datamgrMain.EditData();
    // Three kinds of entry: the plain one brings just its code, this one its own multiplicity in
    // descr, and the last its own date.
    TDictItem counted{.code = "89.01"};
    counted.descr = "2";
    TDictItem dated{.code = "89.02"};
    dated.date = QDate(2012, 3, 2);
    form->AddProcedures({{.code = "89.00"}, counted, dated});
    Dataset& procedures = form->ProceduresDataset();
    ASSERT_EQ(procedures.RowCount(), 3);
    // Puts the code, the multiplicity and the day of the month on which the procedure began into
    // one text.
    const auto row = [&](int index) {
        const DataRow at = procedures.RowAt(index);
        return QString("%1 %2 %3")
            .arg(at["kod_proc"].AsString(), at["krotnosc"].AsString(), at["dt_wykon"].AsDate().toString("dd"));
    };
    // Without a date of its own a procedure lasts the stay: four days.
    EXPECT_EQ(row(0), "89.00 4 01");
    // The multiplicity that came with the entry wins over the four days of the stay, and the start
    // is still that of the stay, day 01.
    EXPECT_EQ(row(1), "89.01 2 01");
    // An entry with its own date takes that day, 2 March, and counts as one.
    EXPECT_EQ(row(2), "89.02 1 02");
    {
        // Days are counted by the wall clock: the night on which Warsaw moves its clocks forward has 23 hours.
        const ScopedTimeZone warsaw("Europe/Warsaw");
        procedures.First();
        procedures.Edit();
        procedures["dt_wykon"] = QDateTime({2027, 3, 27}, {10, 0});
        procedures["dt_zakoncz"] = QDateTime({2027, 3, 28}, {10, 0});
        // A row whose multiplicity is cleared takes it anew from its dates.
        procedures["krotnosc"].Clear();
        // From 10:00 on the 27th to 10:00 on the 28th only 23 hours pass that night, less than a
        // full day, yet the two calendar days touched must give 2.
        EXPECT_EQ(procedures["krotnosc"].AsInt(), 2);
        // Drops the dates of 2027, which lie far outside the stay and serve just this calculation.
        procedures.Cancel();
    }
    // With the year picker empty every procedure is shown, whatever the month.
    form->FilterProcedures("", "5");
    EXPECT_EQ(procedures.RowCount(), 3);

    Dataset& dysfunctions = form->DysfunctionsDataset();
    ASSERT_TRUE(dysfunctions.Locate("kod", "1"));
    dysfunctions.Edit();
    // Giving a degree marks the dysfunction as chosen, and taking the mark away clears the degree.
    // Each field thus sets the other, and no degree is left on a row that is not chosen.
    dysfunctions["stopien"] = 2;
    EXPECT_EQ(dysfunctions["czy_wybrany"].AsInt(), 1);
    dysfunctions["czy_wybrany"] = 0;
    EXPECT_TRUE(dysfunctions["stopien"].IsBlank());
    dysfunctions["czy_wybrany"] = 1;
    // The dataset takes the 5 without complaint on Post; the range from 1 to 4 is checked when the
    // whole stay is accepted.
    dysfunctions["stopien"] = 5;
    dysfunctions.Post();
    ExpectMessage("Stopień dysfunkcji musi być liczbą  zakresu 1-4.");
    form.Press("F9");
}

} // namespace

namespace {

TEST_F(StayForm, TwoDigitsOfAProcedureCodeAreFollowedByItsPoint)
{
    // The row is valid from 2000 to 2099 and so covers the stay. It gives the name that is
    // expected once the code is complete.
    db::Execute("INSERT INTO kod_procmed (klasyf_proc, kod_proc, nazwa, data_od, data_do) "
                "VALUES ('ICD9', '89.00', 'Porada', '2000-01-01', '2099-12-31')");
    const int stay = CompleteStay("2012-03-01 08:00", "2012-03-04 10:00");
    auto form = OpenStay(stay);
    form->datamgrMain.EditData();
    form.GoToTab("3. Procedury");
    form->ProceduresDataset().Append();
    // The code is typed into the grid's cell, because the point is added to what the user types:
    // "8900" becomes "89.00", and the name is then found in the dictionary.
    form.Grid().Fill("Kod procedury", "8900");
    EXPECT_EQ(form->ProceduresDataset()["kod_proc"].AsString(), "89.00");
    EXPECT_EQ(form->ProceduresDataset()["nazwa"].AsString(), "Porada");
    // A new row lasts the stay, once.
    EXPECT_EQ(form->ProceduresDataset()["krotnosc"].AsInt(), 1);
    // The end is that of the stay to the hour, 4 March at 10:00.
    EXPECT_EQ(form->ProceduresDataset()["dt_zakoncz"].AsDateTime(), QDateTime({2012, 3, 4}, {10, 0}));
}

TEST_F(StayForm, ACouponIsAskedOnlyWhereStaysCarryThePayersCoupons)
{
    // The coupon is missed only when stayCoupon is 1 and the authorization is 1 or 2. In the other
    // two cases the form goes on to its next complaint, the missing date of admission.
    const struct {
        const char* authorization;
        const char* stayCoupon;
        const char* first;
    } cases[] = {
        {"2", "1", "Brak identyfikatora świadczenia."},
        {"1", "1", "Brak identyfikatora świadczenia."},
        {"3", "1", "Brak daty rozpoczęcia hospitalizacji."},
        {"2", "0", "Brak daty rozpoczęcia hospitalizacji."},
    };
    // The form is left empty on purpose: everything is missing, so the message that comes shows
    // which check runs first. The settings are written before each form is opened.
    for (const auto& [authorization, stayCoupon, first] : cases) {
        WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', authorization);
        WriteSetting("ORGANIZACJA.WALID\\WYM\\KUPON_HOSP", 'X', stayCoupon);
        auto form = OpenStay(Variant::Null());
        ExpectMessage(first);
        form.Press("F9");
    }
}

TEST_F(StayForm, ADeathTakenBackTakesItsRowAndCausesAndComesBackWithANewNumber)
{
    const int stay = CompleteStay("2012-03-01 08:00", "2012-03-04 10:00");
    db::Execute("UPDATE hospitalizacja SET tryb_wypisu = '9' WHERE id_opi = :0", stay);
    db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, znacz_chor, kod_ch) VALUES (:0, 'ROZGO', 'ZAS', 'R99')",
                stay);
    // The row of the death is given number 1, so that a row written anew can be told from it by
    // its number.
    db::Execute("INSERT INTO zgon (id_pac, id_opi, idk_ks_zgo, ks_zgo_nr) VALUES (1, :0, 'XXXXXX', 1)", stay);
    // Gives three counts: deaths with a number other than 1, deaths in all and causes of death.
    // "0|0|0" means that everything is gone, and "1|1|1" one death with a new number and its one
    // cause.
    const auto death = [stay] {
        return RowsText("SELECT (SELECT count(*) FROM zgon WHERE id_opi = :0 AND ks_zgo_nr <> 1), "
                        "(SELECT count(*) FROM zgon WHERE id_opi = :0), "
                        "(SELECT count(*) FROM chor_rozp WHERE id_opi = :0 AND id_elecz = 'ROZGO')",
                        stay);
    };
    auto form = OpenStay(stay);
    form->datamgrMain.EditData();
    // Leaving mode 9 would lose the data of the death, so the form asks at the change of the field
    // and not at the accept.
    ExpectMessage("Zmiana trybu wypisu spowoduje usunięcie danych zgonu.", Answer::Yes);
    form->Field("tryb_wypisu") = "1";
    form.Press("F9");
    EXPECT_EQ(death(), "0|0|0");
    form->datamgrMain.EditData();
    form->Field("tryb_wypisu") = "9";
    form->Field("przycz_zgonu_gl") = "R99";
    form.Press("F9");
    // The death did not come back as it was: the first count shows a row whose number differs from
    // the old one.
    EXPECT_EQ(death(), "1|1|1");
}

TEST_F(StayForm, AClearedDiagnosisDeletesItsOwnRowAndNoOther)
{
    const int stay = CompleteStay("2012-03-01 08:00", "2012-03-04 10:00");
    // The accompanying diagnoses WS1 and WS4 carry the same code, so a deletion that went by code
    // instead of by place would remove both.
    db::Execute(R"(
        INSERT INTO chor_rozp (id_opi, id_elecz, znacz_chor, kod_ch)
        VALUES (:0, 'ROKON', 'WS1', 'I50.0'), (:0, 'ROKON', 'WS4', 'I50.0'))",
                stay);
    auto form = OpenStay(stay);
    EXPECT_EQ(form->Field("chor_wspol_1").AsString(), "I50.0");
    form->datamgrMain.EditData();
    // The code moves from the first place to the second. The accept must delete WS1, write WS2 and
    // leave WS4 alone.
    form->Field("chor_wspol_1").Clear();
    form->Field("chor_wspol_2") = "I50.0";
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT id_elecz, znacz_chor, kod_ch FROM chor_rozp WHERE id_opi = :0 AND znacz_chor LIKE 'WS%' "
                       "ORDER BY 2",
                       stay),
              "ROKON|WS2|I50.0; ROKON|WS4|I50.0");
}

TEST_F(StayForm, ANewCouponIsRealisedByTheStayAndTheOneItReplacesIsGivenBack)
{
    WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', "2");
    WriteSetting("ORGANIZACJA.WALID\\WYM\\KUPON_HOSP", 'X', "1");
    const int stay = CompleteStay("2012-03-01 08:00", "2012-03-04 10:00");
    db::Execute("UPDATE opieka SET kupon_rum_nr = 'K1' WHERE id_opi = :0", stay);
    // K1 is held by the stay with status H. K2 is free, with status P and neither a stay nor a
    // ward.
    db::Execute(R"(
        INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, id_opi, idk_jos) VALUES ('K1', 1, 'H', :0, 'POR1'),
                                                                               ('K2', 1, 'P', NULL, NULL))",
                stay);
    // The last column tells whether a coupon is held by any stay at all, so the texts do not
    // depend on generated ids.
    const auto coupons = [] {
        return RowsText("SELECT nr_kuponu, status_real, coalesce(id_opi, 0) > 0 FROM rum_kupon ORDER BY 1");
    };
    {
        auto form = OpenStay(stay);
        form->datamgrMain.EditData();
        form->Field("kupon_rum_nr") = "K2";
        form.Press("F9");
        // Both coupons change in one accept: K1 loses its stay and returns to P while K2 is taken
        // over with H.
        EXPECT_EQ(coupons(), "K1|P|0; K2|H|1");
    }
    // Where stays carry no coupons, the stay's own goes back.
    WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', "3");
    auto form = OpenStay(stay);
    form->datamgrMain.EditData();
    // The coupon itself is not touched. This other change only gives the accept a reason to run,
    // and giving the coupon back is part of it.
    form->Field("nr_kwitu_depoz") = "K";
    form.Press("F9");
    EXPECT_EQ(coupons(), "K1|P|0; K2|P|0");
    // The number is also cleared on the visit, so the stay does not go on naming a coupon that is
    // free again.
    EXPECT_EQ(RowsText("SELECT kupon_rum_nr IS NULL FROM opieka WHERE id_opi = :0", stay), "1");

    // A stored stay's coupon is fixed; one opened as new may still change it after its first accept.
    WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', "2");
    auto stored = OpenStay(stay);
    stored->datamgrMain.EditData();
    // The field can be set from code although its box is closed to the user. This form is never
    // accepted, so K2 is still free in the last check of the coupons.
    stored->Field("kupon_rum_nr") = "K2";
    EXPECT_FALSE(stored.IsEditable("Nr kuponu:"));
    auto fresh = OpenStay(Variant::Null());
    Admit(*fresh);
    fresh->Field("kupon_rum_nr") = "K1";
    // The stored stay of 1 to 4 March covers the moment of this admission, 1 March at 10:00, so
    // the question about an overlap may come; it is allowed and not demanded.
    AllowMessage("Pacjent ma już zarejestrowany pobyt w podanym przedziale czasowym.", Answer::Yes);
    fresh.Press("F9");
    EXPECT_EQ(coupons(), "K1|H|1; K2|P|0");
    fresh->datamgrMain.EditData();
    // The stay is stored by now, but the form was opened for a new one, and that is what keeps the
    // coupon open to change.
    EXPECT_TRUE(fresh.IsEditable("Nr kuponu:"));
}

TEST_F(StayForm, BasesOfInsuranceAreComparedAfreshAtEachAccept)
{
    const int stay = CompleteStay("2012-03-01 08:00", "2012-03-04 10:00");
    auto form = OpenStay(stay);
    form->datamgrMain.EditData();
    Dataset& positions = form->PositionsDataset();
    // Two positions on the same day differ in their basis of insurance, UE and U, which is what
    // the accept objects to.
    for (const char* basis : {"UE", "U"}) {
        positions.Insert();
        positions.Set(DialogPosition(QDate(2012, 3, 2), QDate(2012, 3, 2), {{"podst_ubezp", basis}}));
        positions.Post();
    }
    ExpectMessage("Istnieją nieskorygowane pozycje rozliczeniowe na różnych podstawach ubezpieczenia");
    form.Press("F9");
    // Without the position of the union, the other one stands alone.
    ASSERT_TRUE(positions.Locate("podst_ubezp", "UE"));
    // The refused accept stored nothing, so the position is removed from the form's dataset alone.
    // The second accept compares what is left and must not remember the earlier objection.
    positions.Delete();
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT podst_ubezp FROM ps_rozliczenia WHERE id_opi = :0", stay), "U");
}

} // namespace

namespace {

/// A pass of the stay as the user types it.
void AddPass(Form& form, int number, const QDateTime& from, const QDateTime& to)
{
    // A number of 0 is passed on as null, which stands for a pass that the user left without a
    // number.
    Dataset& passes = form.PassesDataset();
    passes.Append();
    passes.Set({{"nr_przepustki", number > 0 ? Variant(number) : Variant::Null()}, {"data_od", from}, {"data_do", to}});
    passes.Post();
}

TEST_F(StayForm, EachCheckOfTheStayStopsTheAcceptWithItsMessage)
{
    // Both moments lie within the stay of 1 to 4 March, so passes made of them break no other rule
    // than the one their case is about.
    const QDateTime day2({2012, 3, 2}, {9, 0}), day3({2012, 3, 3}, {9, 0});
    // Each case takes a stay that would be accepted and breaks a single rule, so the message that
    // comes belongs to that rule.
    const struct {
        const char* message;
        std::function<void(Form&)> change;
    } cases[] = {
        {"Data rozpoczęcia hospitalizacji nie może być datą w przyszłości.",
         [](Form& form) { form.Field("dt_od") = QDateTime::currentDateTime().addDays(1); }},
        {"Data zakończenia hospitalizacji nie może być mniejsza od daty rozpoczęcia.",
         [](Form& form) {
             // The end is put before the start of 1 March at 08:00, while the start is left alone.
             form.Field("dt_do") = QDateTime({2012, 2, 28}, {8, 0});
         }},
        {"Brak daty skierowania.", [](Form& form) { form.Field("typ_zlec") = "S"; }},
        {"Niezgodność uprawnienia z płcią pacjenta.",
         [](Form& form) {
             // The entitlement is paired with the other sex: Anna is stored as K, and the form is
             // told M for this case alone.
             form.Field("uprawnienia_po") = "31C";
             form.Field("plec") = "M";
         }},
        // Anna is 62: the entitlement of a child is not hers.
        {"Niezgodność uprawnienia z wiekiem pacjenta.", [](Form& form) { form.Field("uprawnienia_po") = "31D"; }},
        {"Zduplikowane kody chorób w rozpoznaniu zasadniczym.",
         [](Form& form) { form.Field("chor_wspol_2") = "I21.0"; }},
        {"Brak numeru przepustki.", [&](Form& form) { AddPass(form, 0, day2, day3); }},
        {"Numery przepustek nie mogą się powtarzać w jednej hospitalizacji.",
         [&](Form& form) {
             // The two passes last an hour each on different days, so they share their number
             // without overlapping.
             AddPass(form, 1, day2, day2.addSecs(3600));
             AddPass(form, 1, day3, day3.addSecs(3600));
         }},
        {"Okresy udzielenia przepustek nie mogą się nakładać",
         [&](Form& form) {
             // Here the numbers differ and the times overlap: the second pass starts an hour after
             // the first and ends an hour after it.
             AddPass(form, 1, day2, day3);
             AddPass(form, 2, day2.addSecs(3600), day3.addSecs(3600));
         }},
        // The discharge was at 10:00: a pass until 11:00 that day leaves the stay, though a procedure would not.
        {"Zakres dat przepustki wykracza poza poza okres hospitalizacji.",
         [&](Form& form) {
             AddPass(form, 1, day3, QDateTime({2012, 3, 4}, {11, 0}));
         }},
    };
    const int stay = CompleteStay("2012-03-01 08:00", "2012-03-04 10:00");
    // States again the sex and the year of birth on which the cases of the entitlements rest.
    db::Execute("UPDATE pacjent SET plec = 'K', data_ur = '1950-01-01' WHERE id_pac = 1");
    // Changing the start of a stored stay can ask about the year of the book. The answer is given
    // in advance for all cases, since it is not what they test.
    AllowMessage("Czy chcesz uzupełnić rok księgi głównej", Answer::No);
    for (const auto& [message, change] : cases) {
        // Each case opens the stay anew, so what the case before it broke is not carried over.
        auto form = OpenStay(stay);
        form->datamgrMain.EditData();
        change(*form);
        ExpectMessage(message);
        form.Press("F9");
        // The refused changes are still in the form when it closes at the end of the round, and it
        // may ask whether to drop them. Yes lets the next case start from the stored stay.
        AllowMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    }
    // A procedure late on the day of discharge is still within the stay.
    auto form = OpenStay(stay);
    form->datamgrMain.EditData();
    form->AddProcedures({{.code = "89.00"}});
    form->ProceduresDataset().Edit();
    // The procedure begins thirteen hours after the discharge at 10:00, yet it is accepted.
    // Procedures are held to the days of the stay, passes to its hours.
    form->ProceduresDataset()["dt_wykon"] = QDateTime({2012, 3, 4}, {23, 0});
    form->ProceduresDataset()["dt_zakoncz"] = QDateTime({2012, 3, 4}, {23, 30});
    form->ProceduresDataset().Post();
    form.Press("F9");
    EXPECT_EQ(RowsText("SELECT kod_proc FROM procedury WHERE id_opi = :0", stay), "89.00");
}

TEST_F(StayForm, AdmissionAndDischargeFollowTheirDatesAndModes)
{
    auto form = OpenStay(Variant::Null());
    // The discharge waits for its date, the death for its mode.
    EXPECT_FALSE(form.IsEditable("Główna przyczyna wypisu:"));
    form->Field("dt_od") = QDateTime({2010, 10, 31}, {10, 0});
    // One digit for each of three modes of admission, 1 where its button can be clicked.
    const auto offered = [&] {
        return QString("%1%2%3")
            .arg(int(form.CanClick("w trybie nagłym bez skierowania")))
            .arg(int(form.CanClick("noworodka w wyniku porodu w tym szpitalu")))
            .arg(int(form.CanClick("planowe osoby, która skorzystała ze świadczeń poza kolejnością")));
    };
    EXPECT_EQ(offered(), "100");
    form->Field("dt_do") = QDateTime({2010, 11, 2}, {10, 0});
    // The admission is still on 31 October 2010; only a discharge on 2 November was added, and the
    // choice turned round. The modes offered follow the date of discharge once there is one.
    EXPECT_EQ(offered(), "011");
    // 31 October and 1 and 2 November: both end days are counted, across the change of month.
    EXPECT_EQ(form->Field("liczba_dni").AsInt(), 3);

    // A one-day stay ends when it begins.
    form->Field("dt_od") = QDateTime({2011, 3, 1}, {10, 0});
    // The discharge of 2010 would now lie before the admission; choosing this mode replaces it
    // with the moment of admission.
    form->Field("tryb_hosp") = "3";
    EXPECT_EQ(form->Field("dt_do").AsDateTime(), QDateTime({2011, 3, 1}, {10, 0}));
    // On a new stay the year of the book follows the admission without a question, unlike on the
    // saved one below.
    EXPECT_EQ(form->Field("ks_glo_rok").AsInt(), 2011);

    // Leaving the death behind asks first, also on a stay not yet written.
    EXPECT_TRUE(form.IsEditable("Główna przyczyna wypisu:"));
    form->Field("tryb_wypisu") = "1";
    EXPECT_FALSE(form.IsEditable("Główna przyczyna zgonu:"));
    form->Field("tryb_wypisu") = "9";
    EXPECT_TRUE(form.IsEditable("Główna przyczyna zgonu:"));
    form->Field("przycz_zgonu_gl") = "R99";
    // After No the field goes back to 9 and the cause of death is kept, so the answer undoes the
    // change itself and not just its consequences.
    ExpectMessage("Zmiana trybu wypisu spowoduje usunięcie danych zgonu.", Answer::No);
    form->Field("tryb_wypisu") = "1";
    EXPECT_EQ(form->Field("tryb_wypisu").AsString() + form->Field("przycz_zgonu_gl").AsString(), "9R99");
    ExpectMessage("Zmiana trybu wypisu spowoduje usunięcie danych zgonu.", Answer::Yes);
    form->Field("tryb_wypisu") = "1";
    EXPECT_EQ(form->Field("tryb_wypisu").AsString() + form->Field("przycz_zgonu_gl").AsString(), "1");

    // A saved stay keeps its book's year when the user says so, and still counts its days again.
    const int stay = StoredStay(1);
    auto saved = OpenStay(stay);
    saved->datamgrMain.EditData();
    // The stored stay is numbered in 2012, and its new start falls in 2011. After No the year
    // stays as it was, so the stay keeps the number it has in that book.
    ExpectMessage("Czy chcesz uzupełnić rok księgi głównej na podstawie daty przyjęcia?", Answer::No);
    saved->Field("dt_od") = QDateTime({2011, 12, 30}, {8, 0});
    EXPECT_EQ(saved->Field("ks_glo_rok").AsInt(), 2012);
    // The stay ends on 2 February 2012, a day after its stored start: 2 days of December, 31 of
    // January and 2 of February make 35. The days are counted again even though the year of the
    // book was kept.
    EXPECT_EQ(saved->Field("liczba_dni").AsInt(), 35);
}

TEST_F(StayForm, DoctorsAreShownByTheirLicenceElseTheirPeselElseTheirId)
{
    const int stay = StoredStay(1);
    // Each case takes one more identifier away, from licence and PESEL to neither. NULLIF turns
    // the empty texts into nulls.
    const struct {
        const char* licence;
        const char* pesel;
        const char* kind;
    } cases[] = {{"1234567", "50010112345", "Nr prawa"}, {"", "50010112345", "PESEL"}, {"", "", "ID"}};
    for (const auto& [licence, pesel, kind] : cases) {
        // Each case stores a new doctor and points the same stay to him, so a form opened
        // afterwards reads the doctor of that case.
        const int doctor = db::Scalar<int>(
            "INSERT INTO lekarz (nazwisko, imie, nr_prawa_zawodu, pesel) VALUES ('Lis', 'Jan', NULLIF(:0, ''), "
            "NULLIF(:1, '')) RETURNING id_lekarza",
            licence, pesel);
        db::Execute("UPDATE opieka SET id_lekarza_kier = :1 WHERE id_opi = :0", stay, doctor);
        auto form = OpenStay(stay);
        EXPECT_EQ(form.Read("Lekarz zlecający:"), kind);
    }
}

} // namespace

// The stay's save writes its visit row and its hospital row together: a clash in the second leaves the first as it
// was, and the user keeps what he typed into both.
TEST_F(StayForm, ASaveRefusedInOneOfItsRowsWritesNeither)
{
    const int stay = CompleteStay("2012-03-01 08:00", "2012-03-04 10:00");
    auto form = OpenStay(stay);
    form->datamgrMain.EditData();
    // One change for each of the two rows: this field is stored with the visit and the receipt
    // number below with the hospital row.
    form->Field("kod_swiadcz_podtyp") = "A";
    form->Field("nr_kwitu_depoz") = "K1";
    // The other station writes after this form has read the stay, so the form now holds an
    // outdated hospital row. The visit row is untouched and would have been written without a
    // clash.
    database.AtAnotherStation(
        [&] { db::Execute("UPDATE hospitalizacja SET nr_kwitu_depoz = 'K2' WHERE id_opi = :0", stay); });
    ExpectMessage("Nie można zatwierdzić zmian, gdyż dane zostały już");
    form.Press("F9");
    Settle();
    // The empty first value shows that the visit row was not written either, and K2 that the other
    // station's change was not overwritten.
    EXPECT_EQ(RowsText("SELECT o.kod_swiadcz_podtyp, h.nr_kwitu_depoz, h.rowver FROM opieka o JOIN hospitalizacja h"
                       " USING (id_opi) WHERE id_opi = :0",
                       stay),
              "|K2|1");
    // Both typed values are still in the form, so the user does not have to enter them again.
    EXPECT_EQ(form->Field("kod_swiadcz_podtyp").AsString() + form->Field("nr_kwitu_depoz").AsString(), "AK1");
}

TEST_F(StayForm, ANewStayListsTheDysfunctionsAndKeepsThoseMarked)
{
    int stay = 0;
    {
        auto form = OpenStay(Variant::Null());
        Admit(*form);
        Dataset& dysfunctions = form->DysfunctionsDataset();
        // The row is found before the stay has been stored: the list of dysfunctions does not come
        // from rows saved for the stay.
        ASSERT_TRUE(dysfunctions.Locate("kod", "1"));
        dysfunctions.Edit();
        dysfunctions["stopien"] = 2;
        dysfunctions.Post();
        form.Press("F9");
        stay = form->GetKeyValue(1).AsInt();
        ASSERT_GT(stay, 0);
    }
    // One row comes back, the kind that was given a degree. The key of the new stay, known since
    // the accept, has reached it.
    EXPECT_EQ(RowsText("SELECT rodzaj, stopien FROM dysfunkcje WHERE id_opi = :0", stay), "1|2");
}
