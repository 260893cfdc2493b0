/*
 * Follows a specialist referral through its two variants, asking for ongoing care and asking for a
 * single consultation. A diagnosis and a laboratory result are inserted first so that the new form
 * can offer them. The same form is then printed twice, with the result deleted in between, to show
 * what changes with the variant and what stays.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/specialist.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST_F(ReferralTest, ASpecialistReferralAsksForCareOrForAConsultation)
{
    const int visit = AddVisit();
    db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) "
                "VALUES (:0, 'ROKON', 'ICD10', 'M54.5', 'ZAS')",
                visit);
    db::Execute("INSERT INTO wyniki_badania_lab (id_pac, nazwa, data_wykonania, opis) "
                "VALUES (:0, 'Glukoza', '2024-05-01', '98 mg/dl')",
                kPatient);
    auto form = OpenForm<TfSkierowanieSpec>({.keys = {0, visit, kPatient}, .start = Op::New});
    // L, the care variant, is the starting choice, so the first preview needs no click for it.
    EXPECT_EQ(form->Field("kat_skier").AsString(), "L");
    ExpectMessage("Brak poradni specjalistycznej.");
    form->Print(PrintFormat::A4);

    form->Field("kod_res_8_do") = db::Scalar<QString>(
        "SELECT kod FROM wart_kodowa WHERE slownik = 'KOD_RESORT8_SPEC_2' AND kod LIKE '1%' ORDER BY kod LIMIT 1");
    // Clicking the cell in the column without a heading marks the result for citing. It then
    // prints as date, name and description.
    form.Grid(1).Select("Glukoza").ClickCell("");
    const report::Printout care = PreviewOf([&] { form->Print(PrintFormat::A4); });
    EXPECT_THAT(TextOf(care), HasSubstr("Proszę o objęcie leczeniem specjalistycznym."));
    EXPECT_THAT(TextOf(care), HasSubstr("Badania dotychczas wykonane: 2024-05-01 - Glukoza: 98 mg/dl"));
    EXPECT_THAT(TextOf(care), HasSubstr("Uwagi poradni specjalistycznej"));
    EXPECT_THAT(LayoutFaults(care), IsEmpty());

    // The result is only flagged as deleted. The form is refreshed afterwards so that it works
    // from the changed data, and the earlier citation must survive that.
    db::Execute("UPDATE wyniki_badania_lab SET czy_usuniety = true WHERE id_pac = :0", kPatient);
    form->RefreshData();
    form.Click("Porada");
    const report::Printout consultation = PreviewOf([&] { form->Print(PrintFormat::A5); });
    EXPECT_THAT(TextOf(consultation), HasSubstr("Proszę o poradę specjalistyczną."));
    EXPECT_THAT(TextOf(consultation), HasSubstr("Glukoza")) << "a deleted result stays cited";
    // The part for the clinic's reply belongs to the request for care and must be gone from the
    // consultation.
    EXPECT_THAT(TextOf(consultation), Not(HasSubstr("Uwagi poradni specjalistycznej")));
    EXPECT_THAT(LayoutFaults(consultation), IsEmpty());
}
