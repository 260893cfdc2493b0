/*
 * Drives the medical data window and its tabs and checks what they show and what reaches the
 * database. The fixture logs a doctor on, and Open builds the window from three keys (patient,
 * visit, cell) plus a parameter that tells the patient register (1) from the office (0). Tests put
 * rows, settings or rights in place first and open the window afterwards, since the first tab is
 * chosen and filled on opening. Later tests work out the timeline's scale without a window, start
 * the window from a whole shell, and check what leaving a changed tab stores.
 */
#include "data/settings/setting.h"
#include "office/forms/medical_data/diagnoses_tab.h"
#include "office/forms/medical_data/medical_data_window.h"
#include "office/logic/button_bars.h"
#include "office/logic/diagnoses.h"
#include "office/package.h"
#include "patients/package.h"
#include "support/screens/shell.h"
#include "records_fixture.h"
#include "support/screens/form_driver.h"

class MedicalData : public OfficeRecords {
protected:
    MedicalData() { LogOn("lekarz1"); }

    void LogOn(const QString& login)
    {
        // The previous session is destroyed before the next one is built, so a test may log on
        // again after changing rights.
        user.reset();
        user.emplace(std::vector<Package>{TPF_Gabinet}, login);
    }

    DrivenForm<TfGabinetDaneMed> Open(int param = 0, int visit = 0)
    {
        // Without a visit the third key is a null Variant: Open() gives {kPatient, 0, null}, while
        // Open(0, 7) gives {kPatient, 7, "1"}. The tab reports the null as "".
        return OpenForm<TfGabinetDaneMed>(
            {.keys = {kPatient, visit, visit ? Variant("1") : Variant()}, .start = Op::Refresh, .param = param});
    }

    /// Visits with diagnoses, and a chronic disease.
    void AddHistory()
    {
        // I10 comes from two visits and J06.9 from one, so a list by code has to be shorter than a
        // list of events.
        for (const auto& [daysAgo, marker] : {std::pair{400, "ZAS"}, std::pair{30, "DOD"}})
            TPF_Gabinet_FunDod::AddVisitDiagnosis(AddVisit(daysAgo), "ICD10", "ROKON", marker, "I10");
        TPF_Gabinet_FunDod::AddVisitDiagnosis(AddVisit(10), "ICD10", "ROKON", "ZAS", "J06.9");
        // No end date is given, so the disease counts as still open and its section of the
        // timeline has to reach today.
        db::Execute(R"sql(INSERT INTO chor_przewl (id_pac, klasyf_ch, kod_ch, data_od)
                          VALUES (:0, 'ICD10', 'I10', current_date - 200))sql",
                    kPatient);
        // Another patient's diagnosis is not this one's.
        TPF_Gabinet_FunDod::AddVisitDiagnosis(AddVisit(5, kPatient + 1), "ICD10", "ROKON", "ZAS", "E11.9");
    }
};

TEST_F(MedicalData, TheFirstButtonShownOpensItsTabWithTheWindowsKeys)
{
    const int visit = AddVisit();
    auto window = Open(0, visit);
    auto* tab = dynamic_cast<TfDaneMedRozpoznania*>(window->GetCurrentTab());
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->GetPatientId(), kPatient);
    EXPECT_EQ(tab->GetVisitId(), visit);
    EXPECT_EQ(tab->GetCellCode(), "1");
    EXPECT_FALSE(tab->IsViewOnly());
}

TEST_F(MedicalData, ABarWithEveryButtonHiddenOpensNoTab)
{
    TPasekPrzyciskow bar = TPasekPrzyciskow::CreateDefault(OfficeBar::MedicalData);
    for (int position = 0; position < bar.Count(); ++position)
        bar.SetVisible(position, false);
    // The bar is stored before Open because the window takes its buttons from this setting. With
    // none visible there is no first button to open a tab for, and ArrangeButtons answers false.
    WriteSetting(TPasekPrzyciskow::SettingKey(OfficeBar::MedicalData), u'U', bar.SaveToString());
    auto window = Open();
    EXPECT_EQ(window->GetCurrentTab(), nullptr);
    EXPECT_FALSE(window->ArrangeButtons());
}

TEST_F(MedicalData, FromTheRegisterAUserWhoMayNotChangePatientsOnlyLooksAlsoAtTheFirstTab)
{
    AsOwner("DELETE FROM dbap_sklad_grupy WHERE kod_grupy = 'LEKARZ' AND id_prawa = 20090");
    // A new session after the right is gone, so the result does not hang on what the first logon
    // may have read.
    LogOn("lekarz1");
    auto fromRegister = Open(1);
    auto* tab = dynamic_cast<TfDaneMedBase*>(fromRegister->GetCurrentTab());
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->IsViewOnly());
    EXPECT_EQ(tab->GetVisitId(), 0);
    EXPECT_EQ(tab->GetCellCode(), "");

    // Same user and same withdrawn right: just the parameter differs, and from the office the tab
    // can be edited.
    auto inOffice = Open(0);
    EXPECT_FALSE(dynamic_cast<TfDaneMedBase*>(inOffice->GetCurrentTab())->IsViewOnly());
}

TEST_F(MedicalData, TheDiagnosesListEachCodeOnceAndTheTimelineDrawsEveryEvent)
{
    AddHistory();
    auto window = Open();
    auto& tab = dynamic_cast<TfDaneMedRozpoznania&>(*window->GetCurrentTab());
    // Three diagnoses and a chronic disease come down to two codes, I10 and J06.9. E11.9 belongs
    // to the next patient and must not appear.
    EXPECT_EQ(window.Grid().RowCount(), 2);
    EXPECT_EQ(window.Grid().Cell("Kod"), "I10");
    EXPECT_EQ(tab.SelectedCodes(), QStringList{"I10"});
    EXPECT_EQ(tab.HistoryCaption(), "Historia rozpoznania I10");

    const TtvTimeline& timeline = tab.Timeline();
    ASSERT_EQ(timeline.Indicators().size(), 3u) << "two visits and the start of the chronic disease";
    EXPECT_EQ(timeline.Indicators()[0].shape, TtvTimeline::Shape::Circle);
    EXPECT_EQ(timeline.Indicators()[1].shape, TtvTimeline::Shape::None);
    EXPECT_EQ(timeline.Indicators()[2].shape, TtvTimeline::Shape::Diamond);
    ASSERT_EQ(timeline.Sections().size(), 1u);
    EXPECT_EQ(timeline.Sections()[0].to, Today()) << "a disease still open runs to today";
    // The range is widened to whole years. If today were 15 June 2024, the oldest visit would fall
    // on 12 May 2023 and the range would run from 1 January 2023 to 1 January 2025.
    EXPECT_EQ(timeline.GetRange().first, QDate(Today().addDays(-400).year(), 1, 1));
    EXPECT_EQ(timeline.GetRange().last, QDate(Today().year() + 1, 1, 1));

    // Taken as a difference, because opening the window has already built the history. The bound
    // of two covers the selection and its extension together, so rebuilding once for each event
    // would fail.
    const int before = tab.Rebuilds();
    window.Grid().Select("I10");
    window.Press("Shift+Down");
    Settle();
    EXPECT_EQ(tab.SelectedCodes(), (QStringList{"I10", "J06.9"}));
    EXPECT_EQ(tab.HistoryCaption(), "Historia rozpoznań I10, J06.9");
    EXPECT_LE(tab.Rebuilds() - before, 2);
    // The three events of I10 and the one visit with J06.9.
    EXPECT_EQ(timeline.Indicators().size(), 4u);
    EXPECT_TRUE(timeline.Indicators()[0].annotation.startsWith("I10 | "));
}

TEST(MedicalDataTimeline, TheRangeIsDividedByItsYearsAndTheColoursRepeatAfterTwelve)
{
    struct Case {
        int years;
        int divisions;
        int subdivisions;
        const char* format;
    };
    // The cases sit on both sides of the steps: 4 and 5 years, 12 and 13, 19 and 20. Thirteen
    // years keep the division of twelve but blank the labels, and twenty double the divisions to
    // 24.
    for (const Case& test : {Case{1, 12, 1, "mmm"}, Case{4, 12, 2, "mmm"}, Case{5, 12, 3, "mmm"}, Case{9, 12, 4, "mmm"},
                             Case{12, 12, 6, "mmm"}, Case{13, 12, 6, " "}, Case{19, 12, 0, "mmm"},
                             Case{20, 24, 12, " "}}) {
        const TtvTimeline::Range range = TfDaneMedRozpoznania::RangeOf(QDate(2000, 1, 1), QDate(2000 + test.years, 1, 1));
        EXPECT_EQ(range.divisions, test.divisions) << test.years;
        EXPECT_EQ(range.subdivisions, test.subdivisions) << test.years;
        EXPECT_EQ(range.subdivisionFormat, test.format) << test.years;
    }
    EXPECT_EQ(TfDaneMedRozpoznania::CodeColour(12), TfDaneMedRozpoznania::CodeColour(0));
    // Equality of 12 and 0 alone would also hold if all colours were the same; this rules that
    // out.
    EXPECT_NE(TfDaneMedRozpoznania::CodeColour(11), TfDaneMedRozpoznania::CodeColour(0));
}

TEST_F(MedicalData, ThePatientRegisterOpensTheMedicalDataAndTheVaccinations)
{
    // The shell logs its own user on, so the fixture's session has to end first.
    user.reset();
    RunningShell shell{{TPF_Pacjent, TPF_Gabinet}, "lekarz1"};
    shell.Start(1211, {{"pacjent/id_pac", kPatient}});
    auto& window = shell.MainForm<TfGabinetDaneMed>();
    EXPECT_EQ(window.Param(), 1);
    ASSERT_TRUE(window.GetCurrentTab());
    EXPECT_EQ(window.GetCurrentTab()->GetKeyValue(0).AsInt(), kPatient);
    shell.Click("Zamknij");
    shell.Start(1228, {{"pacjent/id_pac", kPatient}});
    EXPECT_TRUE(shell.Shows("Szczepienia wg kalendarza"));
    EXPECT_FALSE(shell.Shows("Zaplanuj szczepienia wg kalendarza")) << "an adult's calendar starts folded";
}

TEST_F(MedicalData, LeavingATabSavesItsChangesWithoutAsking)
{
    auto window = Open();
    window->ShowTab(MedicalDataTab::RiskFactors);
    Settle();
    auto* risks = window->GetTabForm(MedicalDataTab::RiskFactors);
    ASSERT_TRUE(risks);
    window.Grid().Select("Urazy").ClickCell("flaga");
    EXPECT_TRUE(window->IsModified());
    window->ShowTab(MedicalDataTab::Diagnoses);
    // Switching the tab is what saved the row; no message is expected on the way, so a question to
    // the user would be a change of behaviour.
    EXPECT_EQ(RowsText("SELECT czy_wysw_urazy FROM pac_dane_med WHERE id_pac = :0", kPatient), "0");
    EXPECT_FALSE(window->IsModified());
}
