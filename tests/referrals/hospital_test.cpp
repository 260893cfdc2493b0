/*
 * Follows one hospital referral through the visit's referrals tab: created by a button, refused
 * without a target ward, filled, saved, reloaded, printed and finally deleted by closing its page.
 * After each stage the test compares the editor or the printout with the database rows. The steps
 * depend on each other, since the id read after the reload serves all the later queries.
 */
#include "referrals_fixture.h"

#include "platform/report/export.h"
#include "referrals/forms/kinds/hospital.h"
#include "referrals/forms/referrals_tab.h"
#include "support/paper/pdf.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;

TEST_F(ReferralTest, AHospitalReferralKeepsItsTicksAcrossPagesAndGoesWithItsRowsAndCoupon)
{
    const int visit = AddVisit();
    db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) "
                "VALUES (:0, 'ROKON', 'ICD10', 'M54.5', 'ZAS')",
                visit);
    // Two results are offered but only Glukoza is ticked later, so a count of 1 proves that the
    // tick was stored and not the whole list.
    db::Execute("INSERT INTO wyniki_badania_lab (id_pac, nazwa, data_wykonania) VALUES (:0, 'Glukoza', '2024-05-01'), "
                "(:0, 'Kreatynina', '2024-04-01')",
                kPatient);
    auto tab = OpenForm<TfGabinetSkierowania>({.keys = {kPatient, visit}});
    tab.Click("Do szpitala");
    TfSkierowanieBase* editor = tab->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->Field("adres_inst_do").IsBlank()) << "the default hospital with its address";
    ExpectMessage("Brak docelowego oddziału.");
    editor->Print(PrintFormat::A4);

    // ORDER BY with LIMIT 1 gives the same ward code on each run without fixing a particular one
    // in the test.
    editor->Field("kod_res_8_do") = db::Scalar<QString>(
        "SELECT kod FROM wart_kodowa WHERE slownik = 'KOD_RESORT8_SPEC_2' AND kod LIKE '4%' ORDER BY kod LIMIT 1");
    FormDriver page(*editor);
    page.Grid(1).Select("Glukoza").ClickCell("");
    page.Fill("badania_lab", "HbA1c 6,1%");
    ASSERT_TRUE(tab->IsModified());

    // Leaving the page saves it, and coming back reads it again.
    tab->datamgrMain.AcceptData();
    tab->RefreshData();
    // The editor is fetched again because the refresh may have replaced it; the pointer from
    // before must not be used from here on.
    editor = tab->ActiveEditor();
    ASSERT_NE(editor, nullptr);
    const int id = editor->GetReferralId();
    EXPECT_EQ(RowsText("SELECT count(*) FROM skier_wyniki_badania_lab WHERE id_skier = :0", id), "1");
    EXPECT_EQ(RowsText("SELECT tresc FROM skier_teksty WHERE id_skier = :0 AND typ_tekstu = 'BLW'", id), "HbA1c 6,1%");
    EXPECT_EQ(editor->Field("badania_lab").AsString(), "HbA1c 6,1%");
    EXPECT_FALSE(editor->Field("kod_res_8_do").IsBlank());

    const report::Printout printout = PreviewOf([&] { editor->Print(PrintFormat::A4); });
    EXPECT_THAT(TextOf(printout), HasSubstr("Kieruję Panią:"));
    EXPECT_THAT(TextOf(printout), HasSubstr("2024-05-01 - Glukoza"));
    EXPECT_THAT(TextOf(printout), HasSubstr("HbA1c 6,1%"));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    // The code is read back from the finished PDF. Its first ten digits must be the prefix that an
    // empty record also gets in the QR payload tests.
    const QStringList codes = ScanCodes(report::ToPdf(printout));
    EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](const QString& code) { return code.startsWith("6494965555"); }))
        << codes.join(", ").toStdString();

    // The coupon number must be read before the page is closed, as the referral row that holds it
    // is gone afterwards.
    const QString coupon = db::Scalar<QString>("SELECT nr_kuponu FROM skierowanie WHERE id_skier = :0", id);
    ExpectMessage("Czy na pewno usunąć skierowanie?", Answer::Yes);
    ClosePage(tab, 0);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM skierowanie WHERE id_skier = :0", id));
    EXPECT_EQ(RowsText("SELECT count(*) FROM skier_wyniki_badania_lab WHERE id_skier = :0", id), "0");
    // The coupon outlives its referral: its row stays and ends with status P.
    EXPECT_EQ(db::Scalar<QString>("SELECT status_real FROM rum_kupon WHERE nr_kuponu = :0", coupon), "P");
}
