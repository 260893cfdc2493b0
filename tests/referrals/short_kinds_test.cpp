/*
 * Covers two short documents, a patient's refusal and a nurse order, from a new form to the print.
 * Each test first prints with something missing and expects the matching message, then fills the
 * gap and reads the text and positions off the preview. The last test checks how the ordered
 * procedures are joined into one text.
 */
#include "referrals_fixture.h"

#include "referrals/forms/kinds/nurse_order.h"
#include "referrals/forms/kinds/refusal.h"
#include "referrals/prints/nurse_order_print.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

using testing::HasSubstr;
using testing::IsEmpty;

TEST_F(ReferralTest, ARefusalNeedsItsTextAndPrintsOnA5OverThePatientsSignature)
{
    auto form = OpenForm<TfSkierowanieOdmowaPac>({.keys = {0, AddVisit(), kPatient}, .start = Op::New});
    EXPECT_EQ(form->Kind().DefaultPrintFormat(), PrintFormat::A5) << "prescription size is A5 here";
    ExpectMessage("Brak treści odmowy.");
    form->Print(form->Kind().DefaultPrintFormat());

    form.Fill("mlTresc", "Nie wyrażam zgody na hospitalizację.");
    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::A5); });
    EXPECT_EQ(printout.paper, report::kA5);
    const PlacedText text = Find(printout, "Nie wyrażam zgody na hospitalizację.");
    const PlacedText signature = Find(printout, "podpis pacjenta");
    // Positions grow down the page, so a smaller y means the refusal stands above the line for the
    // signature.
    EXPECT_LT(text.y, signature.y);
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
}

TEST_F(ReferralTest, ADressingAtHomeIsOrderedAtPrescriptionSize)
{
    auto form = OpenForm<TfSkierowaniePielegniarka>({.keys = {0, AddVisit(), kPatient}, .start = Op::New});
    EXPECT_EQ(form->Kind().DefaultPrintFormat(), PrintFormat::Prescription);
    ExpectMessage("Brak rodzaju zabiegu.");
    form->Print(PrintFormat::Prescription);

    form.Tick("Opatrunek").Fill("opis_opatrunek", "Zmiana opatrunku na podudziu.");
    // Ticking the other kind makes its description compulsory, even though the dressing is already
    // complete. Unticking it below lifts that demand and lets the order print.
    form.Tick("Inny");
    ExpectMessage("Brak opisu zabiegu.");
    form->Print(PrintFormat::Prescription);
    form.Tick("Inny", false).Click("W domu chorego").Fill("Liczba zabiegów:", "5");

    const report::Printout printout = PreviewOf([&] { form->Print(PrintFormat::Prescription); });
    const std::string text = TextOf(printout);
    EXPECT_THAT(text, HasSubstr("Miejsce: w domu chorego"));
    EXPECT_THAT(text, HasSubstr("Liczba zabiegów: 5"));
    EXPECT_THAT(text, HasSubstr("opatrunek Zmiana opatrunku na podudziu."));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
    // The query has no condition, so it matches only if this order is the single row of the table.
    // The place chosen as "W domu chorego" is stored as D.
    EXPECT_EQ(RowsText("SELECT czy_opatrunek, czy_inny, miejsce_zabiegu, liczba_zabiegow FROM skier_pielegniarka"),
              "1|0|D|5");
    // A format this document does not have gives no printout at all, so a caller must be ready for
    // null.
    EXPECT_EQ(form->CreatePrintout(PrintFormat::A4), nullptr);
}

TEST(NurseOrderText, KindsAreSeparatedByAnEmptyLineAndTheOtherHasNoLabel)
{
    using TPF_Skierowania_FunDod::ProcedureKindsText;
    // Unticked kinds vanish with their description. A label and its description take a line each,
    // an empty line separates two kinds, and an empty label leaves the description alone.
    EXPECT_EQ(ProcedureKindsText({{true, "szczepienie", ""}, {false, "podanie leku", "x"},
                                  {true, "opatrunek", "na podudziu"}}),
              "szczepienie\r\n\r\nopatrunek\r\nna podudziu");
    EXPECT_EQ(ProcedureKindsText({{true, "", "iniekcja"}}), "iniekcja");
}
