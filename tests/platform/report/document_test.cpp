/*
 * Lays out small documents built from bands, sheets and sections, then reads the placed texts back
 * from the printout to see on which page and at what height they landed. Nothing is drawn here;
 * the checks rest on positions in millimetres and on page counts. The cases cover text longer than
 * a page, bands that stay whole, breaks that could leave a blank page, and a page lower than one
 * line.
 */
#include "platform/report/document.h"

#include "support/paper/paper.h"

#include <gmock/gmock.h>

namespace {

using namespace report;
using testing::HasSubstr;
using testing::IsEmpty;

QString NumberedLines(const QString& word, int count)
{
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << QString("%1 %2.").arg(word).arg(line);
    // The full stop after the number keeps "lewa 1." from also matching "lewa 12.".
    return lines.join("\r\n");
}

TEST(Pagination, ATextLongerThanAPageLosesNoLine)
{
    Document page({.paper = kA5});
    page.Header(8, Pages::AfterFirst).Text({}, "ciąg dalszy");
    page.Footer(5).PageNumber({}, "Strona %1 z %2", kRight);
    page.Band(100).Text({}, "początek");
    page.Band(5)
        .Frame()
        .Wrapped({0, 0, 50}, NumberedLines("lewa", 120))
        .Wrapped({60}, NumberedLines("prawa", 70), Size(11));
    page.Band(5).Text({}, "koniec");

    const Printout printout = page.LayOut();
    ASSERT_EQ(printout.PageCount(), 3);
    EXPECT_EQ(FindAll(printout, "lewa").size(), 120u);
    EXPECT_EQ(FindAll(printout, "prawa").size(), 70u);
    EXPECT_EQ(Find(printout, "lewa 1.").page, 1) << "starts in the room that is left";
    EXPECT_NEAR(Find(printout, "koniec").y, Find(printout, "lewa 120.").Bottom(), 0.01);
    // Only the numbered lines contain a full stop. Their limit is A5's 210 less 10 of margin and 5
    // of footer.
    for (const PlacedText& line : FindAll(printout, "."))
        EXPECT_LE(line.Bottom(), 195.01);
    EXPECT_EQ(Find(printout, "ciąg dalszy").page, 2);
    EXPECT_THAT(TextOf(printout, 1), HasSubstr("Strona 1 z 3"));
    EXPECT_THAT(TextOf(printout, 3), HasSubstr("Strona 3 z 3"));
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
}

TEST(Pagination, BandsMoveWholeAndTakeTheirHeadingsAlong)
{
    Document page({.paper = {100, 100}, .margins = 0});
    page.Band(80).Text({}, "pierwszy");
    // The heading alone would fit under the first band, but with its successor it needs 5 + 60 and
    // only 20 is left, so both go to page 2.
    const Band& heading = page.Band(5).KeepWithNext().Text({}, "nagłówek");
    page.Band(60).Under(heading).Text({}, "drugi");
    // 65 + 60 exceeds 100, so this band opens page 3 and the heading is printed again above it.
    page.Band(60).Under(heading).Text({}, "trzeci");
    // 65 + 50 runs past the end of page 3, yet a gap alone must not open a fourth page.
    page.Gap(50);

    const Printout printout = page.LayOut();
    ASSERT_EQ(printout.PageCount(), 3);
    EXPECT_EQ(TextOf(printout, 1), "pierwszy");
    EXPECT_EQ(TextOf(printout, 2), "nagłówek drugi");
    EXPECT_EQ(TextOf(printout, 3), "nagłówek trzeci");
}

TEST(Pagination, NewPagesAndSheetsLeaveNoPageBlank)
{
    Document page;
    EXPECT_EQ(page.LayOut().PageCount(), 1);

    page.NewPage();
    page.Sheet().Wrapped({0, 270}, NumberedLines("arkusz", 5));
    page.Sheet().Text({}, "drugi");
    // A section whose body is blank prints nothing, its title included.
    page.Section("Zalecenia:", " ");
    page.Section("Wywiad:", "kaszel");
    page.NewPage();

    const Printout printout = page.LayOut();
    ASSERT_EQ(printout.PageCount(), 3);
    EXPECT_EQ(Find(printout, "arkusz 5.").page, 1);
    EXPECT_EQ(TextOf(printout, 3), "Wywiad: kaszel");
}

TEST(Pagination, EndsOnAPageTooSmallForOneLine)
{
    // 12 less two margins of 5 leaves 2, too little for a line. The layout must still end and
    // place all three.
    Document page({.paper = {50, 12}, .margins = 5});
    page.Band().Wrapped(NumberedLines("wiersz", 3));
    EXPECT_EQ(FindAll(page.LayOut(), "wiersz").size(), 3u);
}

} // namespace
