/*
 * Drives the general rehabilitation form from opening to print. It checks that the default purpose
 * does not count as a change, that an empty purpose stops printing and takes the focus, and that
 * the filled form prints in three formats without labels for missing data.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/general_rehabilitation.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST_F(ReferralTest, AGeneralRehabilitationNeedsAPurposeAndPrintsNoEmptyDiagnoses)
{
    // With no phone and no diagnosis on the new visit, the checks below show that a label
    // disappears together with its value.
    db::Execute("UPDATE pacjent SET telefon = NULL WHERE id_pac = :0", kPatient);
    auto form = OpenForm<TfSkierowanieRehabOgolnoustr>({.keys = {0, AddVisit(), kPatient}, .start = Op::New});
    EXPECT_EQ(form.Read("mlCel"), "Proszę o rehabilitację ogólnoustrojową w ośrodku dziennym.");
    EXPECT_FALSE(form->IsModified());

    form.Fill("mlCel", "");
    ExpectMessage("Brak celu wydania skierowania.");
    form->Print(PrintFormat::A4);
    EXPECT_TRUE(form.HasFocus("mlCel"));

    form.Fill("mlCel", "Usprawnianie po udarze.");
    for (const PrintFormat format : {PrintFormat::A4, PrintFormat::A5, PrintFormat::Prescription}) {
        const report::Printout printout = PreviewOf([&] { form->Print(format); });
        const std::string text = TextOf(printout);
        EXPECT_THAT(text, HasSubstr("Usprawnianie po udarze."));
        EXPECT_THAT(text, Not(HasSubstr("Rozpoznanie:")));
        EXPECT_THAT(text, Not(HasSubstr("Telefon:")));
        EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    }
    // Nothing is saved explicitly, so the row comes from printing, and three prints leave a single
    // one.
    EXPECT_EQ(RowsText("SELECT kod_elecz, t_elecz, nazwa FROM skierowanie WHERE id_pac = :0", kPatient),
              "RHOGO|RHXXX|Skierowanie na rehabilitację ogólnoustrojową w ośrodku dziennym");
}
