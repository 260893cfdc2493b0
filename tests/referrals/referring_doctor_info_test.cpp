/*
 * Checks the information sheet sent back to the referring doctor, from the data of the visit to
 * the printed text. The visit's examination, recommendations and prescription are inserted first,
 * because the new form copies them into its guidance fields when it opens. The test then meets the
 * refusals one after another, fills what is missing and prints in three paper sizes. A separate
 * test covers the numbering of the guidance lines without a form.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/referring_doctor_info.h"
#include "referrals/prints/referring_doctor_info_print.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;

TEST_F(ReferralTest, TheInformationForTheReferringDoctorComesFromTheVisit)
{
    const int visit = AddVisit();
    // Written as an upsert so that it works whether or not the visit already has its results row.
    db::Execute("INSERT INTO wyniki_wizyta (id_opi, badanie_fiz, zalecenia) VALUES (:0, 'Osłuchowo bez zmian.', "
                "'Kontrola za miesiąc.') ON CONFLICT (id_opi) DO UPDATE SET badanie_fiz = excluded.badanie_fiz, "
                "zalecenia = excluded.zalecenia",
                visit);
    // Which drug it is does not matter to the checks, so the lowest id present will do.
    const int lek = db::Scalar<int>("SELECT min(id_leku) FROM lek");
    // One statement creates the prescription and its line, passing the generated id_recepty on
    // through the WITH part.
    db::Execute("WITH r AS (INSERT INTO recepta (id_pac, id_opi) VALUES (:0, :1) RETURNING id_recepty) "
                "INSERT INTO recepta_leki (id_recepty, id_leku, liczba_opak, dawkowanie_czestosc, dawkowanie_ilosc, "
                "dawkowanie_jednostka, podanie_sposob) SELECT id_recepty, :2, 2, 3, 1, 'tabl.', 'doustnie' FROM r",
                kPatient, visit, lek);

    auto form = OpenForm<TfSkierowanieInfoDlaLekKier>({.keys = {0, visit, kPatient}, .start = Op::New});
    EXPECT_EQ(form->Field("wskazowki_diag").AsString(), "Osłuchowo bez zmian.");
    EXPECT_EQ(form->Field("wskazowki_inne").AsString(), "Kontrola za miesiąc.");
    // Each fragment comes from the prescription line above: 2 packs give "2 op.", and frequency 3
    // with amount 1 and unit "tabl." gives "3 x 1 tabl.".
    EXPECT_THAT(form->Field("wskazowki_farm").AsString().toStdString(), HasSubstr("2 op."));
    EXPECT_THAT(form->Field("wskazowki_farm").AsString().toStdString(), HasSubstr("Dawkowanie: 3 x 1 tabl."));
    EXPECT_THAT(form->Field("wskazowki_farm").AsString().toStdString(), HasSubstr("Podanie: doustnie"));

    // Emptying the clinic brings up the first refusal. Once a clinic is set, the same Print call
    // gets as far as the missing description, so the order of these steps follows the order of the
    // checks.
    form.Fill("edPoradnia", "");
    ExpectMessage("Brak poradni specjalistycznej.");
    form->Print(PrintFormat::A4);
    // Takes the first suitable code by sort order, so the test does not depend on one particular
    // clinic being in the dictionary.
    form->Field("kod_res_8_do") = db::Scalar<QString>(
        "SELECT kod FROM wart_kodowa WHERE slownik IN ('PORADNIA_SPEC', 'KOD_RESORT8_SPEC_2') AND kod LIKE '1%' ORDER BY kod LIMIT 1");
    ExpectMessage("Brak opisu udzielonego świadczenia.");
    form->Print(PrintFormat::A4);
    form.Fill("mlOpis", "Konsultacja kardiologiczna.");
    form.Click("Wydano skierowanie na hospitalizację");
    for (const PrintFormat format : {PrintFormat::A4, PrintFormat::A5, PrintFormat::Prescription}) {
        const report::Printout printout = PreviewOf([&] { form->Print(format); });
        const std::string text = TextOf(printout);
        EXPECT_THAT(text, HasSubstr("wydano skierowanie na hospitalizację"));
        EXPECT_THAT(text, HasSubstr("1. w zakresie diagnostyki: Osłuchowo bez zmian."));
        // The number is 3 because diagnostics and pharmacotherapy are filled too; with those empty
        // the same line would be number 1, as the test below shows.
        EXPECT_THAT(text, HasSubstr("3. inne: Kontrola za miesiąc."));
        EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    }
}

// Numbers are given out after empty lines are dropped. With diagnostics empty, "Leki." becomes 1
// and "Dieta." becomes 2, so there is no gap where the missing line would stand.
TEST(ReferringDoctorGuidance, OnlyFilledLinesAreNumbered)
{
    EXPECT_EQ(TPF_Skierowania_FunDod::NumberGuidance("", "", "Dieta."), QStringList({"1. inne: Dieta."}));
    EXPECT_EQ(TPF_Skierowania_FunDod::NumberGuidance("", "Leki.", "Dieta."),
              QStringList({"1. w zakresie farmakoterapii: Leki.", "2. inne: Dieta."}));
}
