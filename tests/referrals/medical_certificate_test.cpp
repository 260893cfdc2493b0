/*
 * Checks the medical certificate form, which prints on A5 and prescription paper but not on A4.
 * The test stores A4 as the preferred format, confirms that the form does not follow it, and then
 * has a print refused for want of a purpose. With the purpose and identity document filled in,
 * both formats must carry the same texts and fit their layout.
 */
#include "referrals_fixture.h"

#include "data/settings/setting.h"
#include "referrals/forms/kinds/medical_certificate.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST_F(ReferralTest, AMedicalCertificateForSchoolPrintsOnA5WithItsNote)
{
    const int visit = AddVisit();
    db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) "
                "VALUES (:0, 'ROKON', 'ICD10', 'M54.5', 'ZAS')",
                visit);
    db::Execute("UPDATE pacjent SET nr_dowosob = 'ABC123456', nr_paszport = 'EA1' WHERE id_pac = :0", kPatient);
    // A stored preference for a format the form cannot print must not win: the default stays A5,
    // and asking for an A4 printout gives null.
    WriteSetting("ORGANIZACJA.SKIER_ZASWLEK\\DOM_FORMAT", 'U', "A4");
    auto form = OpenForm<TfSkierowanieZaswLekarskie>({.keys = {0, visit, kPatient}, .start = Op::New});
    EXPECT_EQ(form->Kind().DefaultPrintFormat(), PrintFormat::A5);
    EXPECT_EQ(form->CreatePrintout(PrintFormat::A4), nullptr);
    ExpectMessage("Brak celu wydania zaświadczenia.");
    form->Print(PrintFormat::A5);

    form.Fill("Nazwa i nr dowodu tożsamości:", "dowód osobisty ABC123456").Fill("mlCel", "Do szkoły");
    for (const PrintFormat format : {PrintFormat::A5, PrintFormat::Prescription}) {
        const report::Printout printout = PreviewOf([&] { form->Print(format); });
        const std::string text = TextOf(printout);
        EXPECT_THAT(text, HasSubstr("Cel wydania zaświadczenia: Do szkoły"));
        EXPECT_THAT(text, HasSubstr("M54.5"));
        EXPECT_THAT(text, HasSubstr("Uwaga: 1) Wypełniać tylko w przypadkach uzasadnionych."));
        EXPECT_THAT(text, HasSubstr("dowód osobisty ABC123456"));
        // The patient is identified by the document typed in above, so the PESEL label must be
        // absent.
        EXPECT_THAT(text, Not(HasSubstr("PESEL")));
        EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    }
}
