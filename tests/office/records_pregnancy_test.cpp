/*
 * Checks how the week of pregnancy is counted and how a pregnancy card exchanges data with the
 * visit it is filled in at. A new entry starts from the visit's examination and diagnosis; saving
 * writes measurements, recommendations and the main diagnosis back to wyniki_wizyta and chor_rozp.
 * Dates are set relative to today through Day, so the expected weeks do not depend on when the
 * tests run.
 */
#include "records_fixture.h"

#include "office/forms/records/pregnancy/pregnancy_card.h"
#include "office/forms/records/pregnancy/pregnancy_tab.h"
#include "office/logic/diagnoses.h"
#include "support/screens/form_driver.h"

class PregnancyCard : public OfficeRecords {
protected:
    void SetUp() override { BeginDriving(); }

    // A negative daysAgo gives a day in the future, as for the expected birth.
    static QString Day(int daysAgo) { return Today().addDays(-daysAgo).toString(Qt::ISODate); }
    static int OpenVisit(int daysAgo)
    {
        const int visit = AddVisit(daysAgo);
        TPF_Gabinet_FunDod::OpenVisitInOffice(visit);
        return visit;
    }
    static QString Diagnoses(int visit)
    {
        // Sorted, so that a visit with several such codes gives a predictable text.
        return RowsText("SELECT kod_ch FROM chor_rozp WHERE id_opi = :0 AND id_elecz = 'ROKON' ORDER BY kod_ch", visit);
    }
};

TEST(PregnancyRules, AWeekHasSevenDaysCountedFromTheLastMenstruation)
{
    const QDate last(2024, 1, 1);
    // The week is the number of full sevens elapsed, plus one. 7 January is 6 days on, week 1; 1
    // March 2024 is 60 days on, 60 / 7 = 8, so week 9. A date before the menstruation has no week.
    EXPECT_EQ(TfKartaCiazy::WeekOfPregnancy(last, {2024, 1, 7}), 1);
    EXPECT_EQ(TfKartaCiazy::WeekOfPregnancy(last, {2024, 1, 8}), 2);
    EXPECT_EQ(TfKartaCiazy::WeekOfPregnancy(last, {2024, 3, 1}), 9);
    EXPECT_EQ(TfKartaCiazy::WeekOfPregnancy(last, {2023, 12, 31}), std::nullopt);
}

TEST_F(PregnancyCard, ANewCardWritesTheEntryBackIntoTheVisitKeepingItsRecommendationsAndDiagnosis)
{
    const int visit = OpenVisit(0);
    // The visit has its own findings before the card exists, so the test can tell what the card
    // takes over and what it might overwrite.
    db::Execute("INSERT INTO wyniki_wizyta (id_opi, zalecenia, badanie_fiz) VALUES (:0, 'dieta', 'brzuch miękki')",
                visit);
    TPF_Gabinet_FunDod::SaveVisitDiagnoses({{.id_opi = visit, .kod_ch = "I10"}});

    auto tab = OpenForm<TfDaneMedKartyCiazy>({.keys = {kPatient, visit, "1"}});
    ExpectDialog([](FormDriver& card) {
        card.Fill("Data ostatniej miesiączki:", Day(70));
        // Birth is expected 280 days after the menstruation: 70 have passed, so 210 remain. The
        // same 70 days make week 70 / 7 + 1 = 11.
        EXPECT_EQ(card.Read("Przewidywany termin porodu:"), Day(-210));
        card.Click("Wizyty");
        EXPECT_EQ(card.Read("Tydzień ciąży:"), "11");
        card.Fill("cisnienie_skurcz", "120").Fill("cisnienie_rozkurcz", "80").Press("F9");
    });
    tab.Click("Nowa karta ciąży");

    EXPECT_EQ(tab.Grid().RowCount(), 1);
    // The script typed neither the code nor the examination: both came from the visit.
    EXPECT_EQ(RowsText("SELECT tydzien_ciazy, kod_rozp, badanie_gin FROM karta_ciazy_wpis"), "11|I10|brzuch miękki");
    EXPECT_EQ(RowsText(R"(SELECT cisnienie_skurcz, cisnienie_rozkurcz, zalecenia, badanie_fiz
                         FROM wyniki_wizyta WHERE id_opi = :0)",
                    visit),
              "120|80|dieta|brzuch miękki");
    EXPECT_EQ(Diagnoses(visit), "I10") << "the code that the entry took from the visit is not added again";
    EXPECT_EQ(RowsText("SELECT liczba_porodow, termin_porodu - data_ost_miesiaczki FROM karta_ciazy"), "0|280");
}

TEST_F(PregnancyCard, TheNextVisitAddsAnEntryAndTheCardShowsOnlyThePregnancysResults)
{
    // With the menstruation set 100 days back, the result from 200 days ago falls before the
    // pregnancy and the one from 10 days ago within it.
    db::Execute(R"(INSERT INTO wyniki_badania_lab (id_pac, nazwa, data_wykonania) VALUES
                       (:0, 'Morfologia sprzed ciąży', current_date - 200), (:0, 'Glukoza', current_date - 10))",
                kPatient);
    const int first = OpenVisit(30);
    {
        // The block closes the first visit's tab before the entry is moved back in time and the
        // second visit begins.
        auto tab = OpenForm<TfDaneMedKartyCiazy>({.keys = {kPatient, first, "1"}});
        ExpectDialog([](FormDriver& card) { card.Fill("Data ostatniej miesiączki:", Day(100)).Press("F9"); });
        tab.Click("Nowa karta ciąży");
        EXPECT_FALSE(tab.CanClick("Nowy wpis na karcie ciąży...")) << "this visit has its entry";
    }
    db::Execute("UPDATE karta_ciazy_wpis SET data_wpisu = current_date - 30"); // as if written then
    const int second = OpenVisit(0);
    auto tab = OpenForm<TfDaneMedKartyCiazy>({.keys = {kPatient, second, "1"}});
    ExpectDialog([&](FormDriver& card) {
        // 100 days hold 14 full weeks, so this is the 15th.
        EXPECT_EQ(card.Read("Tydzień ciąży:"), "15");
        card.Fill("zalecenia", "kontrola za miesiąc");
        // The older entry is found by the date it was given above. Moving to it must not lose the
        // recommendation just typed into the new one.
        card.Grid().Select(Day(30));
        EXPECT_FALSE(card.IsEditable("zalecenia")) << "the entry of another visit";
        card.Click("Badania laboratoryjne");
        EXPECT_EQ(card.Grid().Column("Nazwa"), QStringList{"Glukoza"});
        card.Press("F9");
    });
    tab.Click("Nowy wpis na karcie ciąży...");
    EXPECT_EQ(tab.Grid(1).RowCount(), 2);
    EXPECT_EQ(RowsText("SELECT zalecenia FROM wyniki_wizyta WHERE id_opi = :0", second), "kontrola za miesiąc");
    EXPECT_EQ(RowsText("SELECT zalecenia FROM wyniki_wizyta WHERE id_opi = :0", first), "") << "the older stays as it was";

    ExpectMessage("Czy na pewno usunąć wpis z karty ciąży?\nJeśli jest to ostatni wpis na karcie, zostanie usunięta "
                  "cała karta.",
                  Answer::Yes);
    tab.Click("Usuń wpis z karty ciąży");
    // One of two entries is gone, so the card itself survives.
    EXPECT_EQ(tab.Grid(1).RowCount(), 1);
}

TEST_F(PregnancyCard, AClosedVisitChangesNothing)
{
    // AddVisit alone leaves the visit unopened, unlike OpenVisit, and that keeps the button
    // disabled.
    const int visit = AddVisit(0);
    auto tab = OpenForm<TfDaneMedKartyCiazy>({.keys = {kPatient, visit, "1"}});
    EXPECT_FALSE(tab.CanClick("Nowa karta ciąży"));
}

TEST_F(PregnancyCard, AChangedDiagnosisReplacesTheVisitsMainOne)
{
    const int visit = OpenVisit(0);
    TPF_Gabinet_FunDod::SaveVisitDiagnoses({{.id_opi = visit, .kod_ch = "I10"}});
    auto tab = OpenForm<TfDaneMedKartyCiazy>({.keys = {kPatient, visit, "1"}});
    ExpectDialog([](FormDriver& card) {
        card.Fill("Data ostatniej miesiączki:", Day(40)).Click("Wizyty").Fill("Rozpoznanie główne:", "E11").Press("F9");
    });
    tab.Click("Nowa karta ciąży");
    EXPECT_EQ(Diagnoses(visit), "E11") << "one main diagnosis, the entry's";

    // The link works for removal too: clearing the code in an existing entry takes the diagnosis
    // away from the visit.
    ExpectDialog([](FormDriver& card) { card.Fill("Rozpoznanie główne:", "").Press("F9"); });
    tab.Click("Dane wpisu na karcie ciąży");
    EXPECT_EQ(Diagnoses(visit), "");
}
