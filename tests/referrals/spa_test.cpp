/*
 * Tests the spa referral for an adult and for a minor, with the patient's birth date deciding
 * which parts appear. The fixture supplies a visit with a main diagnosis, and each test sets the
 * date before OpenNew, since the form fills its fields and shows or hides the guardian's part on
 * opening. The printed form is checked by text and also by position, because a choice shows up
 * there only as a cross beside its caption.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/spa.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class SpaReferral : public ReferralTest {
protected:
    void SetUp() override
    {
        visit = AddVisit();
        db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) "
                    "VALUES (:0, 'ROKON', 'ICD10', 'M54.5', 'ZAS')",
                    visit);
    }
    DrivenForm<TfSkierowanieSanatorium> OpenNew()
    {
        return OpenForm<TfSkierowanieSanatorium>({.keys = {0, visit, kPatient}, .start = Op::New});
    }
    int visit = 0;
};

TEST_F(SpaReferral, ATreatmentInTheMountainsIsCrossedAndRehabilitationStruckOut)
{
    // A fixed date well in the past makes the patient an adult in any year the test runs.
    db::Execute("UPDATE pacjent SET data_ur = '1960-01-01' WHERE id_pac = :0", kPatient);
    auto form = OpenNew();
    EXPECT_EQ(form->Field("rodzaj_skier").AsString(), "L");
    EXPECT_FALSE(form.Shows("Dane opiekuna"));
    // The justification is demanded before the type of spa, so each gap is filled only after its
    // own message has been seen.
    ExpectMessage("Brak uzasadnienia skierowania.");
    form->Print(PrintFormat::A4);

    form.Fill("Uzasadnienie", "Zmiany zwyrodnieniowe kręgosłupa.");
    form.Fill("mlWywiad", "Bóle od lat.");
    ExpectMessage("Brak rodzaju uzdrowiska.");
    form->Print(PrintFormat::A4);
    form.Click("Górskie");
    form.Click("Uzdrowiskowe leczenie sanatoryjne");
    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A4); });
    // Both clicks have to reach the table as codes, G for the mountains and N for the sanatorium
    // treatment. The L was already there when the form opened.
    EXPECT_EQ(RowsText("SELECT typ_uzdrowiska, rodzaj_swiadcz, rodzaj_skier FROM skier_uzdr JOIN skierowanie "
                    "USING (id_skier) WHERE id_opi = :0",
                    visit),
              "G|N|L");
    const std::string text = TextOf(printout);
    EXPECT_THAT(text, HasSubstr("Zmiany zwyrodnieniowe kręgosłupa."));
    EXPECT_THAT(text, HasSubstr("M54.5"));
    EXPECT_THAT(text, Not(HasSubstr("Dotyczy dzieci")));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());

    const PlacedText mountains = Find(printout, "GÓRSKIE");
    const std::vector<PlacedText> crosses = FindAll(printout, "X");
    // Ties a cross to a caption: same page, less than 2 apart in height, and less than 6 to the
    // left. For a caption at x 20, y 50, a cross at x 15, y 51 counts and one at x 13 does not.
    // The comparison with "X" keeps out longer texts that merely contain the letter.
    const auto crossed = [&](const PlacedText& caption) {
        return std::any_of(crosses.begin(), crosses.end(), [&](const PlacedText& cross) {
            return cross.text == "X" && cross.page == caption.page && std::abs(cross.y - caption.y) < 2 &&
                   cross.x < caption.x && caption.x - cross.x < 6;
        });
    };
    EXPECT_TRUE(crossed(mountains));
    // A caption from the same choice that was not picked, which shows that the rule above does not
    // accept just anything.
    EXPECT_FALSE(crossed(Find(printout, "NIZINNE")));
    EXPECT_TRUE(crossed(Find(printout, "UZDROWISKOWE LECZENIE SANATORYJNE")));
}

TEST_F(SpaReferral, AMinorGetsTheGuardianAndTheChildBand)
{
    // The patient turned 17 today, so is still a minor. The first guardian is empty and the second
    // is filled, which makes the form fall back on the second.
    db::Execute("UPDATE pacjent SET data_ur = :1, opiekun_nii = NULL, opiekun_pesel = NULL, "
                "opiekun2_nii = 'Kowalska Anna', opiekun2_pesel = '80010112345' WHERE id_pac = :0",
                kPatient, Today().addYears(-17));
    auto form = OpenNew();
    EXPECT_EQ(form->Field("opiekun_nii").AsString(), "Kowalska Anna");
    EXPECT_TRUE(form.Shows("Dane opiekuna"));
    form.Fill("Uzasadnienie", "Astma.").Fill("mlWywiad", "Duszności.");
    form.Click("Nadmorskie").Click("Rehabilitacja uzdrowiskowa");
    // Switching to rehabilitation clears the service, since the services differ between the two
    // sorts of referral; one of the new ones must be picked before printing.
    EXPECT_TRUE(form->Field("rodzaj_swiadcz").IsBlank());
    form.Click("Uzdrowiskowa rehabilitacja w szpitalu uzdrowiskowym");
    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A4); });
    EXPECT_THAT(TextOf(printout), HasSubstr("Dotyczy dzieci"));
    EXPECT_THAT(TextOf(printout), HasSubstr("Kowalska Anna"));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
}
