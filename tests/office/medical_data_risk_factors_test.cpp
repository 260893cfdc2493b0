/*
 * Follows a patient's risk factors from the tables to the summary tab, through the editor and on
 * to the digest in the visit. The tab turns pac_dane_med and gr_dysppac into a text for each named
 * section, and its flag column decides which sections the digest repeats. Flags are saved with the
 * tab, texts and groups with the editor, so a test has to press F9 in the form that holds the
 * change before it looks in the database.
 */
#include "office/forms/medical_data/risk_factors.h"
#include "office/forms/visit/visit_form.h"
#include "office/logic/patient_medical_data.h"
#include "records_fixture.h"
#include "support/screens/form_driver.h"

class RiskFactors : public OfficeRecords {
protected:
    DrivenForm<TfDaneMedWywiady> OpenTab(Operations allow = kFullAccess)
    {
        return OpenForm<TfDaneMedWywiady>({.keys = {kPatient, 0, QString()}, .allow = allow});
    }

    // The marker for a missing section keeps it apart from a section that is there but empty,
    // which is a valid result: "Uzależnienia" below must give an empty text.
    static QString TextOf(const TfDaneMedWywiady& tab, const QString& section)
    {
        for (const auto& each : tab.Sections())
            if (each.name == section)
                return each.text;
        return "(no section)";
    }
};

TEST_F(RiskFactors, TheSummaryHasEverySectionAndOnlyTheSetParts)
{
    db::Execute(R"sql(INSERT INTO pac_dane_med (id_pac, uczulenia, ped_wynik_apgar, czy_opieka_srod, nosic_hiv, nosic_inne)
                      VALUES (:0, 'penicylina <1 g', 9, true, true, 'inne'))sql",
                kPatient);
    db::Execute("INSERT INTO gr_dysppac VALUES (:0, '10.04'), (:0, '10.02')", kPatient);
    auto tab = OpenTab();
    // The count stays at 12 although few of the columns are filled: a section without data keeps
    // its row, because its flag can still be set.
    EXPECT_EQ(tab.Grid().RowCount(), 12);
    EXPECT_EQ(TextOf(*tab, "Uczulenia"), "penicylina <1 g");
    EXPECT_EQ(TextOf(*tab, "Uzależnienia"), "");
    EXPECT_EQ(TextOf(*tab, "Wywiad pediatryczny"), "Wynik w skali Apgar: 9");
    EXPECT_EQ(TextOf(*tab, "Wywiad środowiskowy"), "Pacjent zakwalifikowany do objęcia opieką środowiskową");
    EXPECT_EQ(TextOf(*tab, "Nosicielstwo"), "HIV\ninne");
    // Diabetes is 10.04 and tumours are 10.02, as the editor's test below confirms for the first,
    // so the names are not listed in order of their codes.
    EXPECT_EQ(TextOf(*tab, "Grupy dyspanseryjne"), "Cukrzyca\nNowotwory");
}

TEST_F(RiskFactors, UntickingASectionIsSavedWithTheTabAndStartsARowForANewPatient)
{
    // No pac_dane_med row is inserted here, so saving has to create one. The flag that was clicked
    // is stored as 0, while the untouched one for injuries comes out as 1.
    auto tab = OpenTab();
    tab.Grid().Select("Uczulenia").ClickCell("flaga");
    tab.Press("F9");
    EXPECT_EQ(RowsText("SELECT czy_wysw_uczul, czy_wysw_urazy FROM pac_dane_med WHERE id_pac = :0", kPatient), "0|1");
}

TEST_F(RiskFactors, TheEditorSavesTheGroupsThatChangedAndClearsTheCareWithItsTick)
{
    db::Execute(R"sql(INSERT INTO pac_dane_med (id_pac, czy_opieka_srod, opieka_srod_data_do, wynik_barthel)
                      VALUES (:0, true, current_date, 60))sql",
                kPatient);
    auto editor = OpenForm<TfWywiady>({.keys = {kPatient}});
    editor.Fill("Uczulenia", "penicylina <1 g");
    editor.GoToTab("&2. Choroby / urazy");
    editor.Grid().Select("Cukrzyca").ClickCell("wybrana");
    // Two clicks bring this group back to its unset state, so of the two groups touched just 10.04
    // may be written.
    editor.Grid().Select("Nowotwory").ClickCell("wybrana");
    editor.Grid().Select("Nowotwory").ClickCell("wybrana");
    // Removing the tick must also empty the end date and the Barthel score that belong to the
    // care, hence the two blank columns at the end of the expected row.
    editor.GoToTab("&3. Wywiady").Tick("Pacjent zakwalifikowany do objęcia opieką środowiskową", false);
    editor.Press("F9");
    EXPECT_EQ(RowsText("SELECT kod FROM gr_dysppac WHERE id_pac = :0", kPatient), "10.04");
    EXPECT_EQ(RowsText("SELECT uczulenia, czy_opieka_srod, opieka_srod_data_do, wynik_barthel FROM pac_dane_med "
                    "WHERE id_pac = :0",
                    kPatient),
              "penicylina <1 g|0||");
}

TEST_F(RiskFactors, AnAllergyEnteredAndTickedStandsWholeInTheVisitsDigest)
{
    db::Execute("INSERT INTO pac_dane_med (id_pac, czy_wysw_uczul) VALUES (:0, false)", kPatient);
    // Loads the patient's data anew on each call, so the digest shows what has been saved and not
    // what a form still holds.
    const auto digest = [] { return TfGabinetWizyta::BuildRiskFactorsHtml(*TPacDaneMed::CreateLoaded(kPatient)); };
    auto tab = OpenTab();
    ExpectDialog([](FormDriver& editor) {
        editor.Fill("Uczulenia", "penicylina <1 g").Press("F9");
        editor.Click("Wyjście");
    });
    tab.Click("Edytuj dane");
    // The text is there without a refresh by the test: closing the editor has to bring the tab up
    // to date.
    EXPECT_EQ(TextOf(*tab, "Uczulenia"), "penicylina <1 g");
    EXPECT_THAT(digest().toStdString(), testing::Not(testing::HasSubstr("Uczulenia"))) << "not ticked yet";
    tab.Grid().Select("Uczulenia").ClickCell("flaga");
    tab.Press("F9");
    EXPECT_THAT(digest().toStdString(), testing::HasSubstr("Uczulenia"));
    // The text must be escaped for HTML. A bare "<1 g" could be taken for the start of a tag and
    // the rest of the allergy would be lost.
    EXPECT_THAT(digest().toStdString(), testing::HasSubstr("penicylina &lt;1 g"));
}
