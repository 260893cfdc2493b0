#include "positions_fixture.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>

#include "core/activities/callable.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/planner/month_calendar.h"
#include "settlement/forms/positions/position_dialog.h"
#include "support/screens/form_driver.h"

class PositionDialog : public PositionsTest {
protected:
    using Form = TfROZLRozliczenie_aux;

    PositionDialog() { Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}}}); }

    static constexpr Operations kAll = Op::Refresh | Op::New | Op::Edit | Op::Delete;

    /// Anna's visit of 5 March 2012 at the cell POR1, whose defaults apply.
    static PositionOpening AnnasVisit(const Variant& position = Variant::Null())
    {
        return {.position = position,
                .visit = kVisit,
                .year = 2012,
                .visitStart = QDateTime(QDate(2012, 3, 5), QTime(8, 0)),
                .visitEnd = QDateTime(QDate(2012, 3, 5), QTime(9, 0)),
                .patient = kAnna,
                .cell = "POR1",
                .defaults = {.cell = "POR1"},
                .lifeSaving = "N"};
    }

    /// A new position of Anna's visit.
    static DrivenForm<Form> OpenNew() { return OpenForm<Form>(AnnasVisit().For(Op::New, kAll)); }

    static DrivenForm<Form> OpenStored(int position, const Variant& version = {})
    {
        PositionOpening opening = AnnasVisit(position);
        opening.archivedVersion = version;
        opening.visitEnd = Variant();
        return OpenForm<Form>(opening.For(Op::Refresh, kAll));
    }

    static void Choose(DrivenForm<Form>& form, bool withUnit)
    {
        form->Field("umowa_nr") = "U-NEW";
        form->Field("kod_prod") = "P1";
        form->Field("wyroznik") = 1;
        if (withUnit)
            form->Field("kod_jedn") = "J1";
    }
};

TEST_F(PositionDialog, ANewPositionTakesTheVisitsDatesAndIsStoredWithItsContractTerms)
{
    auto form = OpenNew();
    EXPECT_EQ(form->Field("data_od").AsDate(), QDate(2012, 3, 5));
    EXPECT_EQ(form->Field("data_do").AsDate(), QDate(2012, 3, 5));
    EXPECT_EQ(form->Field("krotnosc").AsInt(), 1);
    Choose(form, true);
    Settle();
    EXPECT_EQ(form.Read("Liczba wyk. jedn.:"), "2");
    form.Press("F9");
    Settle();
    EXPECT_EQ(RowsText("SELECT id_opi, idk_jos, umowa_nr, miesiac, kod_jedn, waga_efekt, umowa_cena, podst_ubezp"
                       " FROM ps_rozliczenia"),
              "10|POR1|U-NEW|3|J1|2|10|U");
}

TEST_F(PositionDialog, WithoutAUnitNothingIsStored)
{
    auto form = OpenNew();
    Choose(form, false);
    ExpectMessage("Brak świadczenia.");
    form.Press("F9");
    Settle();
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia"), 0);
}

TEST_F(PositionDialog, AnArchivedVersionIsOnlyShownAndTitledSo)
{
    const int position = InsertPosition("U-NEW");
    db::Execute("UPDATE ps_rozliczenia SET dokumenty_dod = 'CBE^D1^1' WHERE id_rozliczenia = :0", position);
    db::Execute("INSERT INTO ps_rozliczenia_arch SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", position);
    db::Execute("UPDATE ps_rozliczenia SET krotn_fakt = 7, dokumenty_dod = 'KOL^D2^2' WHERE id_rozliczenia = :0",
                position);
    auto form = OpenStored(position, 1);
    EXPECT_EQ(form->GetFormTitle(), "Pozycja rozliczeniowa archiwalna");
    EXPECT_EQ(form->Field("krotn_fakt").AsInt(), 3);
    EXPECT_TRUE(form->Master().ReadOnly());
    // The lists of the version, not those of the position as it stands now.
    form.GoToTab("6. Dokumenty dod.");
    EXPECT_EQ(form.Grid().Column("Id. dokumentu"), QStringList({"D1"}));
}

// Each dialog recalculates its own position, whichever other dialog was opened and closed meanwhile.
TEST_F(PositionDialog, EachDialogKeepsItsOwnPosition)
{
    const int first = InsertPosition("U-NEW");
    const int second = InsertPosition("U-NEW", 4);
    auto form = OpenStored(first);
    OpenStored(second);
    form->Master().Edit();
    form->Field("krotn_fakt") = 2;
    EXPECT_EQ(form->Field("krotnosc").AsInt(), 2);
    form.Press("F9");
    Settle();
    EXPECT_EQ(RowsText("SELECT CAST(krotn_fakt AS integer), CAST(krotnosc AS integer) FROM ps_rozliczenia"
                       " ORDER BY id_rozliczenia"),
              "2|2; 4|4");
}

TEST_F(PositionDialog, AcceptAndCopyStoresThePositionAndStartsAFreshCopyOfIt)
{
    auto form = OpenNew();
    Choose(form, true);
    ASSERT_TRUE(form->ActionOfCall(call::Tagged(1)));
    form.Press("Shift+F7");
    Settle();
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia"), 1);
    EXPECT_TRUE(form->IsInserting());
    EXPECT_TRUE(form->Field("id_rozliczenia").IsNull());
    EXPECT_TRUE(form->Field("uzy_wprow").IsNull());
    EXPECT_EQ(form->Field("status_potw").AsString(), "N");
    EXPECT_EQ(form->Field("kod_jedn").AsString(), "J1");
    form->Field("krotn_fakt") = 2;
    form.Press("F9");
    Settle();
    EXPECT_EQ(
        RowsText(
            "SELECT count(DISTINCT id_rozliczenia), count(*), string_agg(CAST(CAST(krotn_fakt AS integer) AS text), ','"
            " ORDER BY krotn_fakt) FROM ps_rozliczenia"),
        "2|2|1,2");
}

TEST_F(PositionDialog, OnTheCallersDataTheNewPositionIsOnlyPostedThere)
{
    Dataset positions;
    positions.Open("SELECT * FROM ps_rozliczenia WHERE false");
    auto form = OpenForm<Form>(AnnasVisit().For(Op::New, kAll, &positions));
    Choose(form, true);
    // Accept and copy posts the position and starts its copy, which the accept posts too.
    form.Press("Shift+F7");
    Settle();
    EXPECT_EQ(positions.RecordCount(), 1);
    EXPECT_TRUE(form->IsInserting());
    form->Field("krotn_fakt") = 2;
    form.Press("F9");
    Settle();
    EXPECT_EQ(positions.RecordCount(), 2);
    for (positions.First(); !positions.Eof(); positions.Next()) {
        EXPECT_EQ(positions["kod_jedn"].AsString(), "J1");
        EXPECT_EQ(positions["umowa_cena"].AsInt(), 10);
    }
    positions.Last();
    EXPECT_EQ(positions["krotn_fakt"].AsInt(), 2);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia"), 0);
}

// Whether the dialog writes the positions itself or only posts them into the caller's rows, every chosen day is a
// position of that one day, counted once by a schema of person-days and priced by the terms of its own month.
TEST_F(PositionDialog, ByDatesEachDayIsAPositionOfThatDayWithTheTermsOfItsOwnMonth)
{
    db::Execute("UPDATE ps_plan_umow SET umowa_cena = 12 WHERE miesiac = 4");
    db::Execute("UPDATE ps_pakiety_pozycje SET krotnosc_schemat = 'OB'");
    const QString expected = "2012-03-30|2012-03-30|1|3|10|10; 2012-04-02|2012-04-02|1|4|12|10; "
                             "2012-04-03|2012-04-03|1|4|12|10";
    for (const bool callers : {false, true}) {
        db::Execute("DELETE FROM ps_rozliczenia");
        Dataset positions;
        positions.Open("SELECT * FROM ps_rozliczenia WHERE false");
        PositionOpening opening = AnnasVisit();
        opening.visitEnd = QDateTime(QDate(2012, 4, 30), QTime(9, 0));
        auto form = OpenForm<Form>(opening.For(Op::New, kAll, callers ? &positions : nullptr));
        Choose(form, true);
        ExpectDialog([](FormDriver& calendar) {
            for (const QDate day : {QDate(2012, 3, 30), QDate(2012, 4, 2), QDate(2012, 4, 3)})
                calendar.Widget().findChild<MonthCalendar*>()->onDayChosen(day);
            calendar.Click("Wybierz");
        });
        form->ActionOfCall(call::Tagged(2))->Execute();
        EXPECT_EQ(form->GetFormTitle(), "Pozycje rozliczeniowe zbiorczo (3 pozycji)");
        EXPECT_EQ(form->GetHeaderScheme(), HeaderScheme::Bulk);
        form.Press("F9");
        Settle();
        if (!callers) {
            EXPECT_EQ(RowsText("SELECT data_od, data_do, CAST(krotn_fakt AS integer), miesiac, umowa_cena, id_opi"
                               " FROM ps_rozliczenia ORDER BY data_od"),
                      expected);
            continue;
        }
        EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia"), 0);
        QStringList posted;
        for (positions.First(); !positions.Eof(); positions.Next()) {
            EXPECT_TRUE(positions["id_rozliczenia"].IsNull());
            QStringList values;
            for (const char* column : {"data_od", "data_do"})
                values << positions[column].AsDate().toString(Qt::ISODate);
            for (const char* column : {"krotn_fakt", "miesiac", "umowa_cena", "id_opi"})
                values << QString::number(positions[column].AsInt());
            posted << values.join('|');
        }
        EXPECT_EQ(posted.join("; "), expected);
    }
}

TEST_F(PositionDialog, TheListsOfAPositionAreStoredInItsColumns)
{
    const int position = InsertPosition("U-NEW");
    db::Execute("UPDATE ps_rozliczenia SET dokumenty_dod = 'CBE^D1^1|KOL^D2^2' WHERE id_rozliczenia = :0", position);
    auto form = OpenStored(position);
    form.GoToTab("6. Dokumenty dod.").Click("Usuń dokument dodatkowy");
    // A new signature is typed at once, starting with its kind; one without its number is not stored.
    form.GoToTab("7. Sygnatura").Click("Dodaj sygnaturę");
    EXPECT_TRUE(form.Grid().Widget().isAncestorOf(QApplication::focusWidget()));
    form.Press("F9");
    Settle();
    EXPECT_EQ(RowsText("SELECT dokumenty_dod, sygn_pisma_zgody FROM ps_rozliczenia"), "KOL^D2^2|");
}

// The caller's record has lists that it has not saved yet: the dialog shows those, not the stored ones.
TEST_F(PositionDialog, OnTheCallersDataTheListsAreThoseOfItsRecord)
{
    const int position = InsertPosition("U-NEW");
    db::Execute("UPDATE ps_rozliczenia SET dokumenty_dod = 'CBE^D1^1' WHERE id_rozliczenia = :0", position);
    Dataset positions;
    positions.Open("SELECT * FROM ps_rozliczenia");
    positions.Edit();
    positions["dokumenty_dod"] = "KOL^D2^2|UDA^D3^1";
    positions.Post();
    auto form = OpenForm<Form>(AnnasVisit(position).For(Op::Refresh, kAll, &positions));
    form.GoToTab("6. Dokumenty dod.");
    EXPECT_EQ(form.Grid().Column("Id. dokumentu"), QStringList({"D2", "D3"}));
}

// The form is filled for Jan, who has an EU document; Anna's copies, written first and last, must not take his
// document, his person status or his score, and are filled from her own data, while his copy keeps what was entered
// for him. Only his score is written back to his data: hers come back as they are.
TEST_F(PositionDialog, ForSeveralSelectedVisitsEachGetsItsPositionFilledForItsOwnPatient)
{
    db::Execute(R"(
        INSERT INTO pacjent (id_pac, nazwisko, imiona, kod_kasa_ch) VALUES (2, 'Kowalski', 'Jan', '07');
        INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES (11, 2, '2012-03-07 10:00'), (13, 1, '2012-03-09 10:00');
        INSERT INTO pac_dane_med (id_pac, wynik_barthel, czy_opieka_srod) VALUES (1, 55, true);
        INSERT INTO dokument_ue (id_dok_ue, status, form_data_od, form_data_do, os_nr_ewid)
        VALUES (501, 'A', '2012-01-01', '2012-12-31', 'DE-77');
        INSERT INTO pac_dok_ue (id_pac, id_dok_ue) VALUES (2, 501))");
    PositionOpening opening = AnnasVisit();
    opening.visit = 11;
    opening.visitStart = QDateTime(QDate(2012, 3, 7), QTime(10, 0));
    opening.visitEnd = QDateTime(QDate(2012, 3, 7), QTime(11, 0));
    opening.patient = 2;
    opening.selectedVisits = {
        {10, 1, {2012, 3, 5}}, {11, 2, {2012, 3, 7}}, {12, 0, {2012, 3, 8}}, {13, 1, {2012, 3, 9}}};
    auto form = OpenForm<Form>(opening.For(Op::New, kAll));
    EXPECT_EQ(form->GetFormTitle(), "Pozycje rozliczeniowe zbiorczo (3 pozycji)");
    Choose(form, true);
    EXPECT_EQ(form->Field("podst_ubezp").AsString(), "UE");
    form->Field("ue_dok_osoba_st") = "P";
    form->Field("opieka_srod_barthel") = 40;
    const StatementCounter counter;
    form.Press("F9");
    Settle();
    EXPECT_EQ(RowsText("SELECT id_opi, data_od, data_do, podst_ubezp, kod_kasa_ch, dok_ue_podst_re, ue_dok_osoba_st,"
                       " opieka_srod_barthel FROM ps_rozliczenia ORDER BY id_opi"),
              "10|2012-03-05|2012-03-05|U|07|||55; 11|2012-03-07|2012-03-07|UE|099|501|P|40; "
              "13|2012-03-09|2012-03-09|U|07|||55");
    EXPECT_EQ(RowsText("SELECT id_pac, wynik_barthel FROM pac_dane_med ORDER BY id_pac"), "1|55; 2|40");
    EXPECT_EQ(counter.Listing().count("pac_dane_med SET"), 1) << counter.Listing().toStdString();
    // The EU document is asked of twice: by the check of the typed position, and by the set's one read of all the
    // patients' documents, in which the copy for its own patient finds it still valid.
    EXPECT_EQ(std::ranges::count_if(counter.Statements(),
                                    [](const db::Statement& sent) { return sent.text.contains("dokument_ue"); }),
              2)
        << counter.Listing().toStdString();
}

// Typed for Anna, saved for her and for Jan: the dialog then shows Jan's position, with his document, and a second
// accept keeps it on his visit, checks it within his visit's dates and writes his score to his data, not to hers.
TEST_F(PositionDialog, AfterASaveForSeveralVisitsTheShownPositionIsThatOfItsOwnPatient)
{
    db::Execute(R"(
        INSERT INTO pacjent (id_pac, nazwisko, imiona, kod_kasa_ch) VALUES (2, 'Kowalski', 'Jan', '07');
        INSERT INTO opieka (id_opi, id_pac, dt_od, dt_do) VALUES (11, 2, '2012-03-07 10:00', '2012-03-07 11:00');
        INSERT INTO pac_dane_med (id_pac, wynik_barthel, czy_opieka_srod) VALUES (1, 55, true), (2, 35, true);
        INSERT INTO dokument_ue (id_dok_ue, status, form_data_od, form_data_do, os_nr_ewid)
        VALUES (501, 'A', '2012-01-01', '2012-12-31', 'DE-77');
        INSERT INTO pac_dok_ue (id_pac, id_dok_ue) VALUES (2, 501);
        INSERT INTO karta_ciazy (id_pac, data_ost_miesiaczki, termin_porodu) VALUES (1, '2011-10-01', '2012-07-08'))");
    PositionOpening opening = AnnasVisit();
    opening.selectedVisits = {{kVisit, kAnna, {2012, 3, 5}, QDateTime(QDate(2012, 3, 5), QTime(9, 0))},
                              {11, 2, {2012, 3, 7}, QDateTime(QDate(2012, 3, 7), QTime(11, 0))}};
    auto form = OpenForm<Form>(opening.For(Op::New, kAll));
    const auto pregnancyShown = [&] {
        return std::ranges::any_of(form.Widget().findChildren<QLabel*>(),
                                   [](const QLabel* label) { return label->text().contains("Termin porodu"); });
    };
    EXPECT_TRUE(pregnancyShown());
    Choose(form, true);
    form.Press("F9");
    Settle();
    EXPECT_FALSE(pregnancyShown());
    ASSERT_EQ(RowsText("SELECT id_opi, dok_ue_podst_re, opieka_srod_barthel FROM ps_rozliczenia ORDER BY id_opi"),
              "10||55; 11|501|35");
    EXPECT_EQ(form->Field("id_opi").AsInt(), 11);
    EXPECT_EQ(form.Read("Dokument UE:"), "501");
    form->Master().Edit();
    form->Field("opieka_srod_barthel") = 30;
    form.Press("F9");
    Settle();
    EXPECT_EQ(RowsText("SELECT id_opi, opieka_srod_barthel FROM ps_rozliczenia ORDER BY id_opi"), "10|55; 11|30");
    EXPECT_EQ(RowsText("SELECT id_pac, wynik_barthel FROM pac_dane_med ORDER BY id_pac"), "1|55; 2|30");
}

// A surface is ticked and unticked by its letter, in either case; a jaw has no surfaces to tick.
TEST_F(PositionDialog, ToothSurfacesAreTickedByTheirLetters)
{
    const int position = InsertPosition("U-NEW");
    db::Execute("UPDATE ps_rozliczenia SET umiejsc_uslug = '11' WHERE id_rozliczenia = :0", position);
    auto form = OpenStored(position);
    form.GoToTab("1. Stomatologia").Focus("Powierzchnie zęba:");
    const std::pair<const char*, const char*> presses[] = {{"m", "M"}, {"D", "D,M"}, {"x", "D,M"}, {"M", "D"}};
    for (const auto& [typed, surfaces] : presses) {
        form.Type(typed);
        EXPECT_EQ(form->Field("umiejsc_pow").AsString(), surfaces) << typed;
    }
    form.Fill("Umiejscowienie:", "Szczęka");
    EXPECT_FALSE(form.Find("Powierzchnie zęba:").isEnabled());
}

// The basis found for the patient stands, and decides which of its documents can be chosen.
TEST_F(PositionDialog, TheInsuranceBasisDecidesWhichDocumentsCanBeChosen)
{
    auto form = OpenNew();
    EXPECT_EQ(form->Field("podst_ubezp").AsString(), "U");
    EXPECT_FALSE(form.Find("Podstawa ubezpieczenia:").isEnabled());
    EXPECT_FALSE(form.Find("Oddział NFZ:").isEnabled());
    const char* const documents[] = {
        "Dokument UE:", "Status osoby:", "Koszt:", "Decyzja wójta:", "Dokument uprawnień:"};
    const std::pair<const char*, QString> cases[] = {{"U", "00000"}, {"UE", "11100"}, {"N", "00010"}, {"RP", "00001"}};
    for (const auto& [basis, enabled] : cases) {
        form->Field("podst_ubezp") = basis;
        Settle();
        QString shown;
        for (const char* document : documents)
            shown += form.Find(document).isEnabled() ? '1' : '0';
        EXPECT_EQ(shown, enabled) << basis;
    }
    // A settlement by the method of its own multiplicity shows its value.
    EXPECT_FALSE(form.Find("Krotność:").isEnabled());
    form->Field("spec_rozl") = "ZG";
    Settle();
    EXPECT_TRUE(form.Find("Krotność:").isEnabled());
    EXPECT_TRUE(form.Find("Wartość:").isVisible());
}

TEST_F(PositionDialog, APositionOfABarredProductIsOnlyShownAndCannotBeDeleted)
{
    const int position = InsertPosition("U-NEW");
    Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}}}, {.barredProducts = {"P1"}});
    ExpectMessage("Nie posiadasz uprawnień do tego produktu kontraktowego");
    auto form = OpenStored(position);
    EXPECT_TRUE(form->Master().ReadOnly());
    EXPECT_FALSE(form.CanClick("Usuń"));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE czy_usuniete = '0'"), 1);
}

// After a set was written, the dialog stands on one of its positions: accepting an edit changes that one and inserts
// no second set.
TEST_F(PositionDialog, AfterABulkAcceptAnEditChangesOnlyThePositionShown)
{
    db::Execute("INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES (11, 1, '2012-03-07 10:00')");
    for (const bool byDates : {false, true}) {
        db::Execute("DELETE FROM ps_rozliczenia");
        PositionOpening opening = AnnasVisit();
        opening.visitEnd = QDateTime(QDate(2012, 3, 7), QTime(11, 0));
        if (!byDates)
            opening.selectedVisits = {{10, 1, {2012, 3, 5}}, {11, 1, {2012, 3, 7}}};
        auto form = OpenForm<Form>(opening.For(Op::New, kAll));
        Choose(form, true);
        if (byDates) {
            ExpectDialog([](FormDriver& calendar) {
                for (const QDate day : {QDate(2012, 3, 5), QDate(2012, 3, 7)})
                    calendar.Widget().findChild<MonthCalendar*>()->onDayChosen(day);
                calendar.Click("Wybierz");
            });
            form->ActionOfCall(call::Tagged(2))->Execute();
        }
        EXPECT_EQ(form->GetFormTitle(), "Pozycje rozliczeniowe zbiorczo (2 pozycji)");
        form.Press("F9");
        Settle();
        ASSERT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia"), 2) << byDates;
        EXPECT_EQ(form->GetFormTitle(), "Pozycja rozliczeniowa");
        const int shown = form->Field("id_rozliczenia").AsInt();
        form->Master().Edit();
        form->Field("krotn_fakt") = 2;
        form.Press("F9");
        Settle();
        EXPECT_EQ(RowsText("SELECT id_rozliczenia = :0, CAST(krotn_fakt AS integer) FROM ps_rozliczenia"
                           " ORDER BY id_rozliczenia",
                           shown),
                  "0|1; 1|2")
            << byDates;
    }
}

// The clinic has no local grouper for the visit's date, so the unit cannot be priced: it is chosen all the same, with
// the old tariff, and the user is told why.
TEST_F(PositionDialog, AUnitWhoseTariffCannotBeComputedSaysWhy)
{
    db::Execute("INSERT INTO ps_sl_pj_pm VALUES (2012, 3, 'J1', '1s')");
    Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}}, {Right::GroupJgp, {"Grupowanie JGP", true}}});
    auto form = OpenNew();
    ExpectMessage("Nie wyznaczono taryfy JGP świadczenia: Nie można wyznaczyć identyfikatora grupera lokalnego");
    Choose(form, true);
    Settle();
    EXPECT_EQ(form->Field("kod_jedn").AsString(), "J1");
    EXPECT_TRUE(form->Field("taryfa").IsNull());
}

// The payer holds the sent position: the user is asked once, and the correction that he was told of is written.
TEST_F(PositionDialog, DeletingASentPositionAsksOnceAndWritesItsCorrection)
{
    const int position = InsertPosition("U-OLD");
    db::Execute("UPDATE ps_rozliczenia SET status_potw = 'W', nr_generacji = 4 WHERE id_rozliczenia = :0", position);
    auto form = OpenStored(position);
    ExpectMessage("Nastąpi usunięcie pozycji już rozliczonej poprzez wygenerowanie korekty.", Answer::Yes);
    form.Press("F8");
    Settle();
    EXPECT_EQ(Positions(), "N|1|W|1|3|3|10|0; T|1|N|1|-3|-3|10|1");
}
