/*
 * Checks how dental chart codes are read and written: placement codes against columns and jaws,
 * stored enumeration codes, and the texts that name tooth surfaces. The first test goes from code
 * to position and back from position to code. The second fixes the error text for an unknown
 * stored code. The third fills a TDZPowMsk by hand, with its own surfaces and message handler, so
 * its conversions depend on nothing but the rows written in the test.
 */
#include "dental/logic/chart_codes.h"
#include "dental/logic/configuration.h"

#include "platform/values/error.h"

#include <gtest/gtest.h>

namespace {

// Flattens a position to one text, so that a table row can hold columns, jaw and the "none" case
// in a single string.
QString Position(const char* code)
{
    const std::optional<PlacementPosition> at = GetPlacementPosition(code);
    return at ? QString("%1-%2 %3").arg(at->firstColumn).arg(at->lastColumn).arg(at->upper ? "upper" : "lower")
              : "none";
}

TEST(ChartCodes, PlacementsTakeTheirColumnsAndJaws)
{
    // Columns run from 1 to 16, and a milk tooth shares the column of its permanent neighbour: 55
    // and 15 both give 4. Blanks around a code are ignored. "00" is a position with column 0,
    // which is different from "none".
    const std::pair<const char*, const char*> cases[] = {
        {"18", "1-1 upper"},  {" 18 ", "1-1 upper"}, {"55", "4-4 upper"},  {"15", "4-4 upper"},
        {"51", "8-8 upper"},  {"65", "13-13 upper"}, {"75", "13-13 lower"}, {"36", "14-14 lower"},
        {"101", "1-4 upper"}, {"108", "13-16 lower"}, {"04", "6-11 upper"}, {"06", "12-16 lower"},
        {"10", "1-8 upper"},  {"30", "9-16 lower"},  {"02", "1-16 lower"}, {"00", "0-0 lower"},
        {"19", "none"},       {"56", "none"},        {"", "none"},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(Position(code), expected) << code;

    // A code is built even where no such tooth exists: milk column 3 gives 9 - 3 = 6, hence 56,
    // and only the valid flag tells. Column 4 gives 5, hence 85 in the lower jaw.
    EXPECT_EQ(PlacementCode(3, true, TRodzajUmiejsc::Tooth, true).code, "56");
    EXPECT_FALSE(PlacementCode(3, true, TRodzajUmiejsc::Tooth, true).valid);
    EXPECT_EQ(PlacementCode(4, false, TRodzajUmiejsc::Tooth, true).code, "85");
    EXPECT_TRUE(PlacementCode(4, false, TRodzajUmiejsc::Tooth, true).valid);
    EXPECT_EQ(PlacementCode(12, false, TRodzajUmiejsc::Sextant, false).code, "06");
    EXPECT_EQ(PlacementCode(16, true, TRodzajUmiejsc::GroupOfFour, false).code, "104");

    // Having a position does not imply having a kind: 101 covers columns 1-4 above, yet no kind is
    // returned.
    EXPECT_FALSE(GetPlacementKind("101").has_value());
    EXPECT_EQ(GetPlacementKind("03"), TRodzajUmiejsc::Sextant);
    EXPECT_EQ(GetPlacementKind("02"), TRodzajUmiejsc::Jaw);
    EXPECT_EQ(GetPlacementKind("74"), TRodzajUmiejsc::Tooth);
    EXPECT_TRUE(IsMilkPlacement("85"));
    EXPECT_FALSE(IsMilkPlacement("45"));
}

TEST(ChartCodes, StoredCodesAreExactAndAnUnknownOneIsNamed)
{
    EXPECT_EQ(StrToRodzajUmiejsc("3"), TRodzajUmiejsc::Jaw);
    EXPECT_EQ(StrToRodzajUmiejsc("4"), TRodzajUmiejsc::GroupOfFour);
    EXPECT_EQ(StrToVAlign("X"), TDZVAlign::None);
    EXPECT_EQ(StrToVAlign("KS"), TDZVAlign::RootMiddle);
    EXPECT_EQ(KontenerTypeToStr(TKontenerType::WholeMouth), "B");
    try {
        // Codes match by case: the capital Z is a known element type, the small one is refused.
        StrToElementType("z");
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "Nieznana wartość typu TElementType z");
    }
    EXPECT_THROW(IntToAlgorytm(4), Error);
}

TEST(ChartCodes, SurfaceTextsSplitIntoCodesAndConvertByPlacement)
{
    TDZPowMsk masks;
    QStringList shown;
    masks.FDiagPokazWiadomoscHnd = [&](int, const QString& text, int) {
        shown << text;
        return 0;
    };
    masks.surfaces = {{"O", qRgb(255, 255, 0), {{"11", "O", "I", "I1"}, {"36", "O", "O", "O"}}},
                      {"B", qRgb(0, 255, 255), {{"11", "B", "W", "W"}}}};
    QStringList codes;
    // A surface is one letter with at most one digit after it, so MO1D splits into M, O1 and D; a
    // comma may separate them.
    EXPECT_TRUE(masks.ParsePowList("MO1D", codes));
    EXPECT_EQ(codes, (QStringList{"M", "O1", "D"}));
    EXPECT_TRUE(masks.ParsePowList("B1,O", codes));
    EXPECT_EQ(codes, (QStringList{"B1", "O"}));
    // In MO12 the 2 stands where a letter must begin. The call fails but leaves the surfaces read
    // up to there.
    EXPECT_FALSE(masks.ParsePowList("MO12", codes));
    EXPECT_EQ(codes, (QStringList{"M", "O1"}));
    EXPECT_FALSE(masks.ParsePowList("1M", codes));
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(shown, (QStringList{"Pierwszy znak oznaczenia powierzchni musi być literą a jest 2 !",
                                  "Pierwszy znak oznaczenia powierzchni musi być literą a jest 1 !"}));

    shown.clear();
    EXPECT_EQ(masks.ConvertPowList("11", "OB", TDZPowMsk::Settlement, TDZPowMsk::Internal), "I1W");
    EXPECT_EQ(masks.ConvertPow("11", "W", TDZPowMsk::Internal, TDZPowMsk::Display), "B");
    // With the same form on both sides the text passes through unchecked, so the unknown Q9 raises
    // no message.
    EXPECT_EQ(masks.ConvertPow("11", "Q9", TDZPowMsk::Display, TDZPowMsk::Display), "Q9");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(masks.ConvertPow("36", "W", TDZPowMsk::Internal, TDZPowMsk::Display), "");
    EXPECT_EQ(shown, QStringList{"Nieprawidłowe oznaczenie powierzchni: W"});
}

} // namespace
