/*
 * Opens the disability certificate for a patient with two visits and follows it from the proposed
 * care dates, through a print stopped for a missing assessment, to the printed text and the saved
 * row.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/disability_certificate.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;

TEST_F(ReferralTest, ADisabilityCertificateDatesTheCareFromThePatientsVisitsInTheCell)
{
    const int earlier = AddVisit();
    // Pushed back 100 days, this visit differs from the one added next, so the dates below show
    // that the earliest visit counts.
    db::Execute("UPDATE opieka SET dt_od = dt_od - interval '100 days' WHERE id_opi = :0", earlier);
    const int visit = AddVisit();
    db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) "
                "VALUES (:0, 'ROKON', 'ICD10', 'M54.5', 'ZAS')",
                visit);
    auto form = OpenForm<TfSkierowanieZaswNiepelnospr>({.keys = {0, visit, kPatient}, .start = Op::New});
    EXPECT_EQ(form->Field("data_pocz_dok_med").AsDate(), Today().addDays(-100));
    EXPECT_EQ(form->Field("data_pocz_opieki").AsDate(), Today().addDays(-100));
    // Announced before Print, which raises it while ocena_wynikow is still empty.
    ExpectMessage("Brak oceny wyników i rokowań.");
    form->Print(PrintFormat::A4);

    form.Fill("ocena_wynikow", "Rokowanie niepomyślne.").Click("Niezbędne").Tick("U pacjenta nastąpiło istotne pogorszenie stanu zdrowia");
    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A4); });
    EXPECT_THAT(TextOf(printout), HasSubstr("1. Rozpoznanie choroby zasadniczej M54.5"));
    EXPECT_THAT(TextOf(printout), HasSubstr("Rokowanie niepomyślne."));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    // Niezbędne gives N, the ticked box 1 and the untouched one 0.
    EXPECT_EQ(RowsText("SELECT waznosc_zaop, czy_pogorszenie_zdrowia, czy_wymaga_opieki FROM skier_niepelnospr"), "N|1|0");
}
