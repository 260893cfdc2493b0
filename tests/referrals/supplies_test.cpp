/*
 * Tests orders for medical supplies, both the single order and the monthly one. The fixture gives
 * the visit a main diagnosis and picks an item that both tests put into id_przedm directly,
 * without going through a chooser. Each test then meets one refusal, completes the form, and
 * compares the print with the stored row.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/supplies.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;

class SupplyOrder : public ReferralTest {
protected:
    void SetUp() override
    {
        visit = AddVisit();
        db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) "
                    "VALUES (:0, 'ROKON', 'ICD10', 'M54.5', 'ZAS')",
                    visit);
        // Any item of kind SP will do, so the lowest id is taken and the test is not tied to one
        // entry.
        item = db::Scalar<int>("SELECT min(id_przedm) FROM zaopatrzenie_przedmioty WHERE rodzaj = 'SP'");
    }
    int visit = 0;
    int item = 0;
};

TEST_F(SupplyOrder, ALensForTheRightEyePrintsInItsCellAndATemporaryDysfunctionIsCrossed)
{
    auto form = OpenForm<TfSkierowanieZaopatrzenie>({.keys = {0, visit, kPatient}, .start = Op::New});
    EXPECT_EQ(form->Field("dt_wystawienia").AsDate(), Today());
    EXPECT_EQ(form->Field("liczba_sztuk").AsInt(), 1);
    EXPECT_TRUE(form->Field("czy_dysfunkcja_trwala").AsBool());
    ExpectMessage("Brak kodu przedmiotu ortopedycznego lub środka pomocniczego.");
    form->Print(PrintFormat::A4);

    form->Field("id_przedm") = item;
    // Ticking the temporary dysfunction has to clear the permanent one, which is on by default;
    // both are kept in the single field czy_dysfunkcja_trwala.
    form.Fill("socz_dal_prawe_sfera", "-1,5").Tick("Czasowa");
    EXPECT_FALSE(form->Field("czy_dysfunkcja_trwala").AsBool());
    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A4); });
    EXPECT_EQ(printout.PageCount(), 2);
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    const PlacedText value = Find(printout, "-1,5");
    const PlacedText distance = Find(printout, "Do dali");
    const PlacedText rightEye = Find(printout, "OP");
    // The value must lie on the row of the right eye, within half a unit of "OP", and near the
    // heading "Do dali". Its text alone would not show that it landed in the right cell.
    EXPECT_NEAR(value.y, rightEye.y, 0.5);
    EXPECT_LT(std::abs(value.y - distance.y), 5);
    EXPECT_EQ(RowsText("SELECT socz_dal_prawe_sfera, czy_dysfunkcja_trwala FROM skier_zaopatrzenie"), "-1,5|0");
}

TEST_F(SupplyOrder, AMonthlyOrderListsItsMonthsAndANewbornPrintsTheBirthDate)
{
    // Without a PESEL the print has to identify the child by date of birth, which is checked
    // further down.
    db::Execute("UPDATE pacjent SET pesel = NULL, data_ur = :1 WHERE id_pac = :0", kPatient, Today().addMonths(-2));
    auto form = OpenForm<TfSkierowanieZaopatrzenieMies>({.keys = {0, visit, kPatient}, .start = Op::New});
    form->Field("id_przedm") = item;
    ExpectMessage("Brak wybranego miesiąca zaopatrzenia.");
    form->Print(PrintFormat::A4);
    form.Tick("Marzec").Tick("Listopad");
    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A4); });
    EXPECT_THAT(TextOf(printout), HasSubstr("marzec, listopad"));
    EXPECT_THAT(TextOf(printout), HasSubstr("Data ur.:"));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    // PostgreSQL arrays start at 1, so the index is the number of the month: 3 is March and 11 is
    // November. January was not ticked and must read 0.
    EXPECT_EQ(RowsText("SELECT miesiace[3], miesiace[11], miesiace[1] FROM skier_zaopatrzenie"), "1|1|0");
}
