/*
 * Checks the health certificate form from its first defaults to its two printed pages, then the
 * helper that joins titled sections into one text. The visits, diagnoses and sick notes go
 * straight into the database before the form opens, because the form takes its defaults from them.
 * Each refused print names one missing entry, which is then filled before the next attempt.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/health_certificate.h"
#include "referrals/prints/health_certificate_print.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;

TEST_F(ReferralTest, AHealthCertificateListsTheTickedSickNoteInTheCourseOfTheDisease)
{
    const int earlier = AddVisit();
    // Moves the first visit back 400 days, so the same diagnosis has two dates and the form must
    // pick the older one.
    db::Execute("UPDATE opieka SET dt_od = dt_od - interval '400 days' WHERE id_opi = :0", earlier);
    const int visit = AddVisit();
    for (const int each : {earlier, visit})
        db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) "
                    "VALUES (:0, 'ROKON', 'ICD10', 'M54.5', 'ZAS')",
                    each);
    // Both documents are on record, and the form is expected to choose the identity card over the
    // passport.
    db::Execute("UPDATE pacjent SET nr_dowosob = 'ABC123456', nr_paszport = 'EA1234567' WHERE id_pac = :0", kPatient);
    db::Execute("INSERT INTO zwol_lekar (id_pac, powod_kod_chor, data_pocz, data_konc, l_dni_zwol) "
                "VALUES (:0, 'M54.5', '2024-03-01', '2024-03-14', 14), (:0, 'J06', '2023-01-01', '2023-01-05', 5)",
                kPatient);

    auto form = OpenForm<TfSkierowanieDrukZusN9>({.keys = {0, visit, kPatient}, .start = Op::New});
    EXPECT_EQ(form->Field("rodzaj_dokumentu").AsString(), "dowód osobisty");
    EXPECT_EQ(form->Field("dt_pierwszego_rozp").AsDate(), Today().addDays(-400));
    ExpectMessage("Brak oceny wyników i rokowań.");
    form->Print(PrintFormat::A4);

    GridDriver notes = form.Grid(3);
    EXPECT_EQ(notes.RowCount(), 2);
    // Only the 2024 note is ticked, so the 2023 one with J06 must stay out of the link table read
    // at the end.
    notes.Select("2024-03-01").ClickCell("");
    form.Fill("mlOcena", "Rokowanie pomyślne.");
    form.Click("Niezdolny do odbycia podróży z powodu:");
    ExpectMessage("Brak powodu niezdolności do podróży.");
    form->Print(PrintFormat::A4);
    form.Fill("edPowod", "unieruchomienie");

    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A4); });
    const std::string first = TextOf(printout, 1);
    EXPECT_THAT(first, HasSubstr("Zwolnienia lekarskie: 2024-03-01 - 2024-03-14 (14 dni): M54.5"));
    EXPECT_THAT(first, HasSubstr("dowód osobisty seria i nr ABC123456"));
    EXPECT_THAT(TextOf(printout, 2), HasSubstr("4. Ocena wyników leczenia i rokowanie"));
    EXPECT_THAT(TextOf(printout, 2), HasSubstr("unieruchomienie"));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    EXPECT_EQ(RowsText("SELECT z.powod_kod_chor FROM skier_zwol_lekar JOIN zwol_lekar z USING (id_zwol_lekar)"), "M54.5");
}

TEST(HealthCertificateSections, OnlySectionsWithLinesAreKept)
{
    // Blank lines are dropped, and a section left without lines loses its title too: the hospital
    // section vanishes, while "a", "", "b" becomes two lines. A blank line separates the sections
    // that remain.
    EXPECT_EQ(TPF_Skierowania_FunDod::JoinSections({{{}, {"Pierwszy raz rozpoznano: 2024-01-01"}},
                                                    {"Pobyty w szpitalu:", {"", ""}},
                                                    {"Zwolnienia lekarskie:", {"a", "", "b"}}}),
              "Pierwszy raz rozpoznano: 2024-01-01\r\n\r\nZwolnienia lekarskie:\r\na\r\nb");
}
