/*
 * Checks the texts put into barcodes and the stored print dimensions, comparing exact strings from
 * plain functions with no database.
 */
#include "office/logic/barcode_texts.h"
#include "office/logic/print_settings.h"
#include "support/expectations.h"

using namespace TPF_Gabinet_FunDod;

TEST(BarcodeTexts, ArePaddedAndGetACheckDigit)
{
    EXPECT_EQ(PeselBarcodeCheckDigit("69110503412"), u'2');
    // Non-digits are dropped: 12345 is padded to 00012345, then gets a leading 3 and the check
    // digit 2.
    EXPECT_EQ(NpwzBarcodeText("123-45P"), "3000123452");
    EXPECT_EQ(NpwzBarcodeText(" "), "");
    EXPECT_EQ(RegonBarcodeText("14612345900012"), "21461234590003");
    // Seven digits are padded to nine and followed by 000; the check digit is cut off here.
    EXPECT_EQ(RegonBarcodeText("1234567").left(13), "2001234567000");
    EXPECT_EQ(RegonBarcodeText("123456"), "");
}

TEST(PrintDimensions, ASetThatMakesNoPrescriptionGivesWayToTheDefaults)
{
    const QString stored = "W=S^A=95,50^P=60,00^1=30,00^2=40,00^3=105,00^4=35,00^M=0,00";
    EXPECT_EQ(FormatPrescriptionDimensions(ParsePrescriptionDimensions(stored)), stored);

    const std::pair<const char*, const char*> faults[] = {{"W=S", "W=X"},    {"3=105", "3=90"}, {"3=105", "3=115"},
                                                          {"P=60", "P=100"}, {"A=95", "A=120"}, {"1=30", "1=x"}};
    // One bad value discards the whole set, not just that value.
    for (const auto& [good, wrong] : faults)
        EXPECT_EQ(ParsePrescriptionDimensions(QString(stored).replace(good, wrong)), PrescriptionDimensions{}) << wrong;

    // Offsets fall back one by one: T is out of range and becomes 0, while L is kept.
    EXPECT_EQ(FormatSickLeaveOffsets(ParseSickLeaveOffsets("T=1000^L=-2,5")), "L=-2,50^T=0,00");
}
