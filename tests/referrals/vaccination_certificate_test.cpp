/*
 * Walks one vaccination certificate form through its refusals and a change of result, then
 * previews it in three formats. The form stays open throughout, so each step depends on the values
 * the earlier ones left in it.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/vaccination_certificate.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST_F(ReferralTest, AVaccinationCertificateStatesItsResultAndForgetsWhatAnotherResultNeeded)
{
    db::Execute("UPDATE pacjent SET pesel = '00000000000', nr_dowosob = NULL, nr_paszport = 'EA7654321' WHERE id_pac = :0",
                kPatient);
    auto form = OpenForm<TfSkierowanieZaswSzczepienie>({.keys = {0, AddVisit(), kPatient}, .start = Op::New});
    EXPECT_EQ(form->Field("kat_skier").AsString(), "PB");
    ExpectMessage("Brak rodzaju szczepienia.");
    form->Print(PrintFormat::A4);

    // Taking the lowest code gives the same vaccination kind on each run without tying the test to
    // one code.
    form->Field("id_sz_kal") =
        db::Scalar<QString>("SELECT kod FROM wart_kodowa WHERE slownik = 'SZCZEPIENIA_OBOW' ORDER BY kod LIMIT 1");
    form.Click("Istnieją przeciwskazania dające postawy do odroczenia szczepienia");
    ExpectMessage("Brak daty odroczenia szczepienia.");
    form->Print(PrintFormat::A4);
    form.Fill("Data odroczenia:", "2030-01-15");
    // Changing the result must clear the postponement date entered just before; otherwise the
    // certificate could still carry a "do dnia" term.
    form.Click("Brak przeciwskazań do przeprowadzenia szczepienia");
    EXPECT_TRUE(form->Field("data_wyk_do").IsBlank());

    for (const PrintFormat format : {PrintFormat::A4, PrintFormat::A5, PrintFormat::Prescription}) {
        const report::Printout printout = PreviewOf([&] { form->Print(format); });
        const std::string text = TextOf(printout);
        EXPECT_THAT(text, HasSubstr("w okresie do 24 godzin od przeprowadzenia badania kwalifikacyjnego."));
        EXPECT_THAT(text, HasSubstr("EA7654321"));
        EXPECT_THAT(text, HasSubstr("o godzinie 10:00"));
        EXPECT_THAT(text, Not(HasSubstr("do dnia")));
        EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    }
}
