/*
 * Drives the form for diagnostic-test referrals through its controls and checks the result in the
 * stored rows, in the text of the printout and in the codes scanned back from its PDF. Each test
 * opens a new referral on the visit made in SetUp. Printing also stores the referral, so its rows
 * can be read straight after a print.
 */
#include "referrals_fixture.h"

#include "platform/report/export.h"
#include "referrals/forms/kinds/diagnostic_test.h"
#include "support/paper/pdf.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;

class DiagnosticReferral : public ReferralTest {
protected:
    void SetUp() override { visit = AddVisit(); }

    DrivenForm<TfSkierowanieBadanieDiag> OpenNew()
    {
        return OpenForm<TfSkierowanieBadanieDiag>({.keys = {0, visit, kPatient}, .start = Op::New});
    }
    static void ChooseTest(FormDriver& form, const QString& test)
    {
        // The handler is registered before the click that opens the chooser. It holds its own copy
        // of the name, so it does not depend on the caller's string.
        ExpectDialog([test](FormDriver& chooser) { chooser.Grid().Select(test).DoubleClick(); });
        form.Click("Wybierz badanie diagnostyczne...");
    }
    // One row per referral of the visit, so an empty string means that nothing was stored. The
    // fourth column tells just whether there is a coupon number, as its value is not fixed.
    QString Referrals()
    {
        return RowsText("SELECT kod_elecz, t_elecz, status, nr_kuponu IS NOT NULL, nazwa FROM skierowanie WHERE id_opi = :0",
                     visit);
    }
    int visit = 0;
};

TEST_F(DiagnosticReferral, ATestWithAPreparationPrintsTwoPagesAndAReadableCode)
{
    auto form = OpenNew();
    EXPECT_FALSE(form->IsModified()) << "the defaults are no change";
    // Expected messages are announced before the action that raises them. The refused print must
    // not leave a referral behind.
    ExpectMessage("Brak badania diagnostycznego.");
    form->Print(PrintFormat::A4);
    EXPECT_EQ(Referrals(), "");

    // Typed in first to show that choosing a test replaces the text with that test's own
    // preparation.
    form.Fill("Przygotowania", "wpisane wcześniej");
    ChooseTest(form, "USG jamy brzusznej");
    EXPECT_EQ(form->Field("przygotowania").AsString(), "Na czczo, z pełnym pęcherzem.");
    // The chooser button now bears the name of the chosen test.
    EXPECT_TRUE(form.CanClick("USG jamy brzusznej"));

    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A4); });
    EXPECT_EQ(Referrals(), "BDXXX|BDXXX|W|1|Skierowanie do pracowni diagnostycznej");
    // Asserted because page 2 is read below; TextOf counts pages from 1. The preparation takes the
    // second page.
    ASSERT_EQ(printout.PageCount(), 2);
    EXPECT_THAT(TextOf(printout, 1), HasSubstr("Proszę o badanie: USG jamy brzusznej"));
    EXPECT_THAT(TextOf(printout, 1), HasSubstr("Pracownia Diagnostyki Obrazowej Widok"));
    EXPECT_THAT(TextOf(printout, 2), HasSubstr("Opis przygotowań przed zabiegiem"));
    EXPECT_THAT(TextOf(printout, 2), HasSubstr("Na czczo, z pełnym pęcherzem."));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    // Scanning the rendered PDF proves that the code can be read from the page, which its presence
    // in the layout would not.
    const QStringList codes = ScanCodes(report::ToPdf(printout));
    ASSERT_FALSE(codes.isEmpty());
    // Other codes may be on the paper too, so one with this beginning is enough.
    EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](const QString& code) { return code.startsWith("6494965555"); }))
        << codes.join(", ").toStdString();
    // The aggregate would list further types after a comma, so this also proves that the
    // preparation is the sole text stored.
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(typ_tekstu, ',' ORDER BY typ_tekstu) FROM skier_teksty "
                                  "JOIN skierowanie USING (id_skier) WHERE id_opi = :0",
                                  visit),
              "PRZ");
    EXPECT_EQ(db::Scalar<QString>("SELECT b.nazwa FROM skier_badania_diag JOIN badania_diag b USING (id_badania) "
                                  "JOIN skierowanie USING (id_skier) WHERE id_opi = :0",
                                  visit),
              "USG jamy brzusznej");
}

TEST_F(DiagnosticReferral, EarlierResultsAreTickedAndAnythingElseGoesUnderOther)
{
    db::Execute("INSERT INTO wyniki_badania_diag (id_pac, nazwa, data_wykonania) VALUES "
                "(:0, 'Rentgen klatki', '2024-02-01'), (:0, 'Spirometria', '2024-03-01')",
                kPatient);
    // The deleted result must stay out of the list, which is why the grid shows two rows of the
    // three.
    db::Execute("INSERT INTO wyniki_badania_diag (id_pac, nazwa, czy_usuniety) VALUES (:0, 'Usunięty', true)",
                kPatient);
    auto form = OpenNew();
    GridDriver results = form.Grid(1);
    EXPECT_EQ(results.RowCount(), 2);
    // Selecting moves to the row and the click in its cell ticks it; the untouched "Spirometria"
    // must get no link.
    results.Select("Rentgen klatki").ClickCell("");
    form.Fill("INNE", "EKG 2023");
    // F9 saves the referral, after which the form reports the id of the new row.
    form.Press("F9");

    const int id = db::Scalar<int>("SELECT id_skier FROM skierowanie WHERE id_opi = :0", visit);
    EXPECT_EQ(form->GetReferralId(), id);
    EXPECT_EQ(RowsText("SELECT w.nazwa FROM skier_wyniki_badania_diag l JOIN wyniki_badania_diag w USING (id_wyniku) "
                    "WHERE l.id_skier = :0",
                    id),
              "Rentgen klatki");
    // The text typed under "INNE" is stored as a text of the referral and not as a result of the
    // patient.
    EXPECT_EQ(RowsText("SELECT typ_tekstu, tresc FROM skier_teksty WHERE id_skier = :0", id), "BDW|EKG 2023");

    // A result that was deleted while attached stays listed, so that it can be detached.
    db::Execute("UPDATE wyniki_badania_diag SET czy_usuniety = true WHERE nazwa = 'Rentgen klatki'");
    form->RefreshData();
    EXPECT_EQ(form.Grid(1).Column("Nazwa"), QStringList({"Rentgen klatki", "Spirometria"}));
}

// Saving goes through without a laboratory, while printing asks. "No" returns the focus to the
// empty field, and "Yes" prints as usual.
TEST_F(DiagnosticReferral, WithoutALaboratoryTheDoctorIsAskedAndNoStopsThePrint)
{
    auto form = OpenNew();
    ChooseTest(form, "USG jamy brzusznej");
    form.Fill("Do pracowni diagnostycznej:", "");
    form.Press("F9");
    const QString stored = Referrals();
    EXPECT_EQ(stored, "BDXXX|BDXXX|W|1|Skierowanie do pracowni diagnostycznej") << "saving skips the checks";

    ExpectMessage("Nie wybrano docelowej pracowni diagnostycznej.\r\nKontynuować?", Answer::No);
    form->Print(PrintFormat::Prescription);
    EXPECT_TRUE(form.HasFocus("Do pracowni diagnostycznej:"));

    // Announced again because the second print asks the same question anew.
    ExpectMessage("Nie wybrano docelowej pracowni diagnostycznej.\r\nKontynuować?", Answer::Yes);
    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::Prescription); });
    EXPECT_THAT(TextOf(printout), HasSubstr("Proszę o badanie: USG jamy brzusznej"));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
}

TEST_F(DiagnosticReferral, ACodeOfTwoClassificationsPrintsOnceAndEveryPaperCarriesTheCode)
{
    // Puts the diagnosis code under a second classification. A lookup by kod_ch alone would match
    // both rows and could print this name beside or instead of the ICD10 one.
    db::Execute("INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES ('ZZZ', 'M54.5', 'Nazwa własna kliniki')");
    db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) "
                "VALUES (:0, 'ROKON', 'ICD10', 'M54.5', 'ZAS')",
                visit);
    auto form = OpenNew();
    ChooseTest(form, "USG jamy brzusznej");
    // The same form is printed in each format, so an earlier print must not disturb a later one,
    // and the code must stay readable at every paper size.
    for (const PrintFormat format : {PrintFormat::A4, PrintFormat::A5, PrintFormat::Prescription}) {
        const report::Printout printout = PreviewOf([&] { form->Print(format); });
        EXPECT_THAT(TextOf(printout), HasSubstr("M54.5 - Ból okolicy lędźwiowo-krzyżowej"));
        EXPECT_THAT(TextOf(printout), testing::Not(HasSubstr("Nazwa własna kliniki")));
        EXPECT_THAT(LayoutFaults(printout), IsEmpty());
        const QStringList codes = ScanCodes(report::ToPdf(printout));
        EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](const QString& code) { return code.startsWith("6494965555"); }))
            << int(format) << ": " << codes.join(", ").toStdString();
    }
    // Without a template this format ends in a message, so no preview is awaited.
    ExpectMessage("Dla tych danych nie zdefiniowano żadnego szablonu wydruku.");
    form->Print(PrintFormat::Template);
}
