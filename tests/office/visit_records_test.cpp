/*
 * Checks what a visit leaves in writing: the risk-factor digest, the summary, the procedure list
 * and the recommendations. Most tests make a visit, add rows by SQL or through a form, then
 * compare the loaded struct, the printed text or the stored row. Forms are refreshed before
 * typing, because a save is judged against what the form had read.
 */
#include "records_fixture.h"

#include "data/settings/setting.h"
#include "office/forms/procedures/procedures_page.h"
#include "office/forms/recommendations/recommendations_dialog.h"
#include "office/forms/visit/visit_form.h"
#include "office/logic/patient_medical_data.h"
#include "office/prints/recommendations.h"
#include "office/prints/visit_summary.h"
#include "support/paper/paper.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

// Needs no fixture, because the digest is built from the struct alone. Four czy_wysw_ flags are
// set, one for each section, and two of the sections land on white.
TEST(RiskFactorDigest, StoredTextIsEscapedAndEveryValueStays)
{
    TPacDaneMed data;
    data.czy_wysw_uczul = true;
    // Holds an angle bracket, an ampersand and a CR LF pair; the first two must come out as
    // entities and the pair as a single break, not two.
    data.uczulenia = "penicylina <2 mg & więcej\r\npyłki";
    data.czy_wysw_wyw_srod = true;
    data.czy_opieka_srod = true;
    data.wywiad_srod = "mieszka sama";
    data.wynik_barthel = 45;
    data.czy_wysw_ped = true;
    data.czy_do_lat3 = true;
    data.ped_dlugosc_ciala = 52;
    data.czy_wysw_uzal = true;
    data.uzal_papierosy = true;
    data.uzal_kawa = true;

    const QString html = TfGabinetWizyta::BuildRiskFactorsHtml(data);
    EXPECT_THAT(html.toStdString(), HasSubstr("penicylina &lt;2 mg &amp; więcej<BR>pyłki"));
    EXPECT_THAT(html.toStdString(), HasSubstr("Barthel: </FONT>45</P>"));
    EXPECT_THAT(html.toStdString(), HasSubstr("52 cm</P>"));
    EXPECT_THAT(html.toStdString(), HasSubstr("papierosy; kawa</P>"));
    // The second section of four is on white.
    EXPECT_EQ(html.count("<P bgcolor=\"clWhite\">"), 2);
}

namespace {

class VisitRecords : public OfficeRecords {};

} // namespace

TEST_F(VisitRecords, TheSummaryTakesTheDoctorsOwnMainDiagnosis)
{
    const int visit = AddVisit(1);
    // Both rows carry the same ZAS mark, so the mark alone cannot decide: the summary has to take
    // the ROKON row with J06.9, not the ROSKI row that stands first.
    db::Execute(R"(INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor)
                   VALUES (:0, 'ROSKI', 'ICD10', 'I10', 'ZAS'), (:0, 'ROKON', 'ICD10', 'J06.9', 'ZAS'))",
                visit);
    db::Execute("INSERT INTO wyniki_wizyta (id_opi, tetno) VALUES (:0, 72)", visit);
    const VisitSummary summary = VisitSummary::Load(visit);
    EXPECT_THAT(summary.mainDiagnosis.toStdString(), HasSubstr("J06.9"));
    EXPECT_EQ(summary.vitalSigns, "Tętno: 72/min.");

    const std::string printed = TextOf(TrPodsumowanieWizytyA5(visit).Prepare());
    EXPECT_THAT(printed, HasSubstr("Wywiad:"));
    EXPECT_THAT(printed, HasSubstr("Rozpoznanie główne:"));
    EXPECT_THAT(printed, Not(HasSubstr("Zalecenia:")));
}

TEST_F(VisitRecords, AVisitOverMidnightShowsBothDays)
{
    // 3600 seconds after 23:30 is 00:30 on the next day, so both dates are needed; a visit within
    // one day shows its two hours after "godz.".
    const QDateTime start(QDate(2031, 5, 6), QTime(23, 30));
    const int visit = TPF_Gabinet_FunDod::CreateVisit(
        {.patient = kPatient, .cell = "1", .leadingUser = kDoctor, .start = start, .end = start.addSecs(3600)});
    EXPECT_EQ(VisitSummary::Load(visit).visitTime, "2031-05-06 23:30 - 2031-05-07 00:30");
    const int same = AddVisit(2);
    EXPECT_THAT(VisitSummary::Load(same).visitTime.toStdString(), HasSubstr(" godz. 10:00 - 10:15"));
}

TEST_F(VisitRecords, ProceduresKeepTheirMultiplicityWithinLimitsAndDropEmptyCodes)
{
    const int visit = AddVisit(0);
    auto page = OpenForm<TfGabinetProcedury>({.keys = {kPatient, visit}, .start = Op::Refresh});
    page->AddProcedures({"89.00", "89.52", "93.57"});
    EXPECT_EQ(page.Grid().RowCount(), 3);
    // Entries that are too small, too large or not a number leave 1 in the cell; 1500 is not cut
    // down to an upper limit. The 3 comes last, because the cell's final value is what the query
    // below finds for 89.00.
    for (const auto& [typed, kept] : {std::pair{"0", "1"}, {"1500", "1"}, {"abc", "1"}, {"3", "3"}}) {
        page.Grid().Select("Porada lekarska").Fill("Krotność", typed);
        EXPECT_EQ(page.Grid().Cell("Krotność"), kept) << typed;
    }
    // Emptying the code withdraws the row: of 89.00, 89.52 and 93.57 only the first and the last
    // are stored once AcceptData has run.
    page.Grid().Select("Elektrokardiogram").Fill("Kod", "");
    page->datamgrMain.AcceptData();
    EXPECT_EQ(RowsText("SELECT kod_proc, krotnosc, klasyf_proc, dt_wykon = (SELECT dt_od FROM opieka WHERE id_opi = :0) "
                    "FROM procedury WHERE id_opi = :0 ORDER BY kod_proc",
                    visit),
              "89.00|3|ICD94|1; 93.57|1|ICD94|1");
}

TEST_F(VisitRecords, TheRecommendationsSheetListsWhatWasIssuedAndTheNextVisit)
{
    const int visit = AddVisit(0);
    db::Execute(R"(INSERT INTO skierowanie (id_pac, id_opi, nazwa, kod_elecz, t_elecz) VALUES
                   (:0, :1, 'Skierowanie do poradni', 'KNXXX', 'KNXXX'), (:0, :1, 'Karta informacyjna', 'ODODM', 'ODODM'))",
                kPatient, visit);
    db::Execute(R"(INSERT INTO zwol_lekar (id_opi, id_pac, data_pocz, data_konc, czy_moze_chodzic)
                   VALUES (:0, :1, '2031-01-02', '2031-01-05', '2'))",
                visit, kPatient);
    const RecommendationTexts texts = RecommendationTexts::Load(visit);
    EXPECT_EQ(texts.referrals.split("\r\n"),
              (QStringList{"Karta informacyjna", "Skierowanie do poradni",
                           "Zwolnienie - od 2031-01-02 do 2031-01-05; chory może chodzić"}));

    auto dialog = OpenForm<TfZalecenia>({.keys = {visit}, .start = Op::Refresh});
    dialog.Fill("Dodatkowe:", "Dużo pić").Fill("Termin następnej wizyty:", "2031-02-01");
    FakePrinters printers;
    // Printing also saves: the typed text was not accepted with F9, yet the query afterwards finds
    // it in wyniki_wizyta, and the dialog stays open.
    const std::string sheet = TextOf(PreviewOf([&] { dialog->PrintItem(TfZalecenia::kA5); }));
    EXPECT_THAT(sheet, HasSubstr("Dodatkowe: Dużo pić"));
    EXPECT_THAT(sheet, HasSubstr("Następna wizyta: 2031-02-01"));
    EXPECT_EQ(RowsText("SELECT zalecenia FROM wyniki_wizyta WHERE id_opi = :0", visit), "Dużo pić");
    EXPECT_TRUE(dialog.IsOpen());
}

TEST_F(VisitRecords, RecommendationsWriteOnlyWhatWasTypedAndKeepAnotherDesksChange)
{
    const int visit = AddVisit(0);
    const auto stored = [&] {
        return RowsText("SELECT zalecenia, to_char(data_nast_wizyty, 'YYYY-MM-DD') FROM wyniki_wizyta WHERE id_opi = :0",
                        visit);
    };
    auto dialog = OpenForm<TfZalecenia>({.keys = {visit}, .start = Op::Refresh});
    dialog.Fill("Dodatkowe:", "Dużo pić");
    // The row is inserted after the dialog has read the visit, so F9 meets a row it did not know
    // of and must add zalecenia to it without emptying data_nast_wizyty.
    database.AtAnotherStation([&] {
        db::Execute("INSERT INTO wyniki_wizyta (id_opi, data_nast_wizyty) VALUES (:0, '2031-03-01')", visit);
    });
    dialog.Press("F9");
    EXPECT_EQ(stored(), "Dużo pić|2031-03-01") << "the next visit that the other desk set stays";

    auto again = OpenForm<TfZalecenia>({.keys = {visit}, .start = Op::Refresh});
    again.Fill("Termin następnej wizyty:", "2031-04-01");
    // Now both desks change the same field. The save is refused: the other desk's date stays in
    // the database and the typed one on screen.
    database.AtAnotherStation(
        [&] { db::Execute("UPDATE wyniki_wizyta SET data_nast_wizyty = '2031-05-01' WHERE id_opi = :0", visit); });
    ExpectMessage("zmodyfikowane lub usunięte przez innego użytkownika");
    again.Press("F9");
    EXPECT_EQ(stored(), "Dużo pić|2031-05-01");
    EXPECT_EQ(again.Read("Termin następnej wizyty:"), "2031-04-01") << "what was typed stays on screen";
}

// The argument is the size used before the test writes a setting, and a stored size replaces it.
// Stored sizes are held to the range: 20 gives 14, 6 gives 8 and 12 passes unchanged.
TEST_F(VisitRecords, TheSheetsFontIsKeptBetweenEightAndFourteenPoints)
{
    EXPECT_EQ(RecommendationFontSize(10), 10);
    for (const auto& [stored, used] : {std::pair{"20", 14}, {"6", 8}, {"12", 12}}) {
        WriteSetting("ORGANIZACJA.ZALECENIA\\ROZMIAR_CZCIONKI", 'U', QString(stored));
        EXPECT_EQ(RecommendationFontSize(10), used) << stored;
    }
}
