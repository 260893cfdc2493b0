/*
 * Lays out small documents and checks where their text, lines and bar codes land. A test fills the
 * page through Band() or Sheet(), then Printed() turns it into a printout that Find and its like
 * search. Line breaking and font measures, on which those positions rest, are tested on their own
 * first.
 */
#include "platform/report/document.h"
#include "platform/report/fonts.h"
#include "platform/values/error.h"
#include "support/paper/paper.h"

#include <gmock/gmock.h>

namespace {

using namespace report;
using testing::ElementsAre;

class BandTest : public testing::Test {
protected:
    // Lays the document out anew at each call, so a test may add to the page and print again.
    Printout Printed() const { return page.LayOut(); }

    int CountLines() const
    {
        // Taken by value: the printout is a temporary, and a reference into its pages would
        // dangle.
        const Page items = Printed().pages[0];
        // Lines are told by their place among the alternatives of content; reordering those would
        // make this count something else.
        return int(std::ranges::count_if(items, [](const Item& item) { return item.content.index() == 1; }));
    }

    // Without margins, the coordinates given to a band at the top are those on the paper.
    Document page{{.margins = 0, .font = Tahoma(10)}};
};

TEST(LineBreaks, EveryConventionIsOneBreak)
{
    // Mixed pairs count as one break in either order, so \r\n\r\n is two breaks with one empty
    // line between, and the closing \n\r adds no line after "g".
    EXPECT_THAT(SplitLines("a\rb\nc\r\nd\n\re\n\nf\r\n\r\ng\n\r"),
                ElementsAre("a", "b", "c", "d", "e", "", "f", "", "g"));
}

TEST(LineBreaks, FallBetweenWordsUnlessAWordIsTooLong)
{
    // Courier's letters are equally wide, so limits can be given in letters. At 8, the first line
    // keeps one of the three spaces and the break swallows the others.
    const Font font{Face::Courier, 10};
    const double letter = TextWidth(u"x", font);
    EXPECT_THAT(WrapLines("raz dwa   trzy Nowak-Kowal 0123456789abc", font, 8 * letter),
                ElementsAre("raz dwa ", "trzy", "Nowak-", "Kowal", "01234567", "89abc"));
    // The first line has too little room for the 8 letters, but a full line has enough: the word
    // moves down whole instead of being cut.
    EXPECT_THAT(WrapLines("czerwony", font, 8 * letter, 4 * letter), ElementsAre("", "czerwony"));
}

TEST(Fonts, BothWeightsOfTahomaShareALine)
{
    EXPECT_NEAR(LineHeight({Face::Tahoma, 10}), 4.26, 0.02);
    // Equal ascents keep a bold label and its regular value on one baseline.
    EXPECT_NEAR(Ascent({Face::Tahoma, 10}), Ascent({Face::Tahoma, 10, true}), 0.01);
}

TEST_F(BandTest, AlignsTextInItsPlace)
{
    // A place is x, y, width and height: the right edge is 10 + 100 = 110, the centre 10 + 50 = 60
    // across and 5 + 10 = 15 down. After Origin, an empty place takes the origin's position and
    // width, hence 105 + 50 = 155.
    page.Band(30)
        .Text({10, 0, 100}, "prawy", kRight)
        .Text({10, 5, 100, 20}, "środek", kCentre | kMiddle)
        .Origin({105, 2, 50})
        .Text({}, "kopia", kRight);

    EXPECT_NEAR(Find(Printed(), "prawy").Right(), 110, 0.01);
    const PlacedText centred = Find(Printed(), "środek");
    EXPECT_NEAR(centred.x + centred.width / 2, 60, 0.01);
    EXPECT_NEAR(centred.y + centred.height / 2, 15, 0.01);
    EXPECT_NEAR(Find(Printed(), "kopia").Right(), 155, 0.01);
    EXPECT_NEAR(Find(Printed(), "kopia").y, 2, 0.01);
}

TEST_F(BandTest, ALabelledValueFollowsItsLabelAndWrapsUnderIt)
{
    page.Band(4.5).Labelled({5, 0, 60}, "Adres:", "ul. Jana III Sobieskiego 112 m. 14, 00-950 Warszawa");
    // The extra 20 sets where the value starts, and its further lines return there, not under the
    // label. The band grows past 4.5 to hold them.
    page.Band(4.5).Labelled({5, 0, 60}, "Adres:", 20, "Aleja Niepodległości 200, Konstancin");
    page.Band(4.5).Text({}, "dalej");

    const Printout printout = Printed();
    EXPECT_TRUE(Find(printout, "Adres:").font.bold);
    EXPECT_NEAR(Find(printout, "ul. Jana").x, Find(printout, "Adres:").Right() + 1.4, 0.3);
    EXPECT_NEAR(Find(printout, "Warszawa").x, 5, 0.01);
    EXPECT_NEAR(Find(printout, "Konstancin").x, 20, 0.01);
    EXPECT_NEAR(Find(printout, "dalej").y, Find(printout, "Konstancin").Bottom(), 0.01);
    EXPECT_THAT(LayoutFaults(printout), testing::IsEmpty());
}

TEST_F(BandTest, APlaceWithASizeCutsOffAndTheCheckSaysSo)
{
    // Two lines of about 4.26 fit into the height of 9 and a third does not, so "trzy3" is dropped
    // and the fault names the last line shown, "dwa22". The shrunk number fits its width and is no
    // fault.
    page.Band(10)
        .Wrapped({0, 0, 12, 9}, "jeden dwa22 trzy3 cztery")
        .Text({50, 0, 10}, "Konstantynopol")
        .Text({80, 0, 10}, "1 234 567,89", kShrink)
        .Text({100, 0}, "pierwszy")
        .Text({105, 1}, "drugi")
        .Text({205, 0}, "poza kartką");
    page.Band().Text({}, "dalej");

    EXPECT_TRUE(FindAll(Printed(), "trzy3").empty());
    EXPECT_NEAR(Find(Printed(), "dalej").y, 10, 0.01);
    EXPECT_NEAR(Find(Printed(), "1 234 567,89").width, 10, 0.01);
    EXPECT_THAT(LayoutFaults(Printed()),
                ElementsAre("page 1: \"dwa22\" at 0.0, 4.3 is cut off", "page 1: \"Konst\" at 50.0, 0.0 is cut off",
                            "page 1: \"drugi\" at 105.0, 1.0 lies over \"pierwszy\" at 100.0, 0.0",
                            "page 1: \"poza kartką\" at 205.0, 0.0 leaves the paper"));
}

TEST_F(BandTest, TurnedTextRisesFromTheBottomOfItsPlace)
{
    page.Sheet().Text({10, 20, 5, 80}, "wypełnia lekarz", kTurned);
    const PlacedText text = Find(Printed(), "wypełnia");
    EXPECT_NEAR(text.x, 10, 0.01);
    // Turned text starts at the lower edge of its place, 20 + 80 = 100.
    EXPECT_NEAR(text.Bottom(), 100, 0.01);
    EXPECT_GT(text.height, 4 * text.width);
}

TEST_F(BandTest, BoxedFieldsCountTheirCellsAndKeepThePitch)
{
    // In the second field 228 / 19.8 is about 11.5, which gives 12 cells; they keep their pitch
    // and so take 237.6 pixels, more than the place has. Characters beyond the last cell are not
    // printed.
    page.Sheet()
        .Boxed({0, 0, 210 * kPixel}, "9001011234599", {.sides = Side::None})
        .Boxed({0, 10, 228 * kPixel}, "ABCDEFGHIJKLMNOP", {.boxWidth = 19.8 * kPixel, .sides = Side::None})
        .Boxed({0, 20, 381 * kPixel}, QString(30, u'x'), {.sides = Side::None});
    EXPECT_EQ(Find(Printed(), "9001").text, "90010112345");
    EXPECT_NEAR(Find(Printed(), "ABCDEFGHIJKL").width, 12 * 19.8 * kPixel, 0.001);
    EXPECT_EQ(Find(Printed(), "x").text.size(), 20);
    EXPECT_EQ(CountLines(), 0);
}

TEST_F(BandTest, AMaskPrintsItsLiteralsWithoutBoxes)
{
    // The value is laid over the mask position by position, so the 3 falls on the hyphen and is
    // lost. Each of the five blanks gets its line, even the last, which has no digit.
    page.Sheet().Boxed({0, 0, 115 * kPixel}, "12345", {.mask = "__-___", .sides = Side::Bottom});
    EXPECT_EQ(TextOf(Printed()), "12-45");
    EXPECT_EQ(CountLines(), 5);
}

TEST_F(BandTest, BarCodesTakeDigitsOrFontText)
{
    page.Sheet().BarCode({}, "{!zˇŞ-}").BarCode({0, 20}, "{¡ª}").BarCode({0, 40}, "0123").BarCode({0, 60}, "");
    EXPECT_THAT(CodesOf(Printed()), ElementsAre("0089909912", "9099", "0123"));
    // Plain text must be digits, and three of them are refused where the four above pass.
    EXPECT_THROW(page.Band().BarCode({}, "123"), Error);
    EXPECT_THROW(page.Band().BarCode({}, "12AB"), Error);
}

} // namespace
