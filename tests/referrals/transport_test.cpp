/*
 * Drives two transport referral forms from opening to print preview, checking which gaps stop a
 * print, what the page says and what reaches the database. Both tests share a fixture that adds a
 * visit with a diagnosis, and each opens a new form on that visit. A message is announced just
 * before the action that raises it, so these lines cannot be reordered freely.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/transport.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;

class TransportOrder : public ReferralTest {
protected:
    void SetUp() override
    {
        visit = AddVisit();
        // The diagnosis has to exist before a form opens, because the first test expects the new
        // form to take M54.5 from the visit.
        db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) "
                    "VALUES (:0, 'ROKON', 'ICD10', 'M54.5', 'ZAS')",
                    visit);
    }
    int visit = 0;
};

TEST_F(TransportOrder, ALyingTransportForTreatmentIsCrossedInItsRow)
{
    auto form = OpenForm<TfSkierowanieTransport>({.keys = {0, visit, kPatient}, .start = Op::New});
    EXPECT_EQ(form->Field("kod_ch").AsString(), "M54.5");
    EXPECT_EQ(form->Field("pozycja").AsString(), "S");
    form.Fill("Adres startowy:", "Dom").Fill("Adres końcowy:", "Szpital").Fill("Data transportu:", "2024-06-03");
    ExpectMessage("Brak celu przewozu.");
    form->Print(PrintFormat::A4);

    form.Click("Leżącej").Click("2 - Potrzeba kontynuacji leczenia");
    // Answering No gives the print up, so the hour can still be filled in and the next attempt
    // raises no question.
    ExpectMessage("Brak godziny transportu.\r\nKontynuować?", Answer::No);
    form->Print(PrintFormat::A4);
    form.Fill("Godzina transportu:", "09:30");
    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A4); });
    EXPECT_THAT(TextOf(printout), HasSubstr("W pozycji: na leżąco"));
    EXPECT_THAT(TextOf(printout), HasSubstr("O godzinie: 09:30"));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    const PlacedText second = Find(printout, "2.");
    // The page may hold one cross, level with the label of purpose 2; a second would mean that a
    // degree of disability had been crossed as well.
    const std::vector<PlacedText> crosses = FindAll(printout, "X");
    ASSERT_EQ(crosses.size(), 1u) << "no degree of disability";
    EXPECT_NEAR(crosses[0].y, second.y, 1.0);
    EXPECT_EQ(RowsText("SELECT t.pozycja, t.cel_przewozu, t.data_transportu, t.godzina_transportu FROM skier_transport t "
                    "JOIN skierowanie USING (id_skier) WHERE id_opi = :0",
                    visit),
              "L|2|2024-06-03|09:30:00");
}

TEST_F(TransportOrder, APrimaryCareRequestAsksForTheWholeApplicant)
{
    auto form = OpenForm<TfSkierowanieTransportPoz>({.keys = {0, visit, kPatient}, .start = Op::New});
    EXPECT_EQ(form->Field("cel_przewozu").AsString(), "5");
    form.Fill("Przewóz z:", "Dom").Fill("Przewóz do:", "Klinika w Krakowie").Fill("Telefon:", "600100200");
    ExpectMessage("Nie podano wszystkich danych osoby wnioskującej.\r\n\r\nKontynuować?", Answer::No);
    form->Print(PrintFormat::A4);
    EXPECT_TRUE(form.HasFocus("Nazwisko i imię:"));

    // With the phone cleared the applicant is wholly blank, which raises no question, unlike the
    // phone alone above.
    form.Fill("Telefon:", "").Tick("Z powrotem");
    AllowMessage("Pacjent jest zadeklarowany do innego lekarza POZ niż lekarz wystawiający skierowanie.\r\n\r\nKontynuować?",
                 Answer::Yes);
    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A4); });
    EXPECT_THAT(TextOf(printout), HasSubstr("i z powrotem , w związku z zakończeniem leczenia."));
    EXPECT_THAT(TextOf(printout), HasSubstr("Dane osoby wnioskującej:"));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
}
