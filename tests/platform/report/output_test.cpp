/*
 * Follows finished printouts to where they leave the program: PDF, image, plain text, HTML and the
 * printer. The PDF checks read the result back with outside tools, a text extractor and a code
 * scanner, so they judge what a reader would get and not what the layout intended. Printing goes
 * through a fake set of printers, except for the last test, which submits to CUPS itself.
 */
#include "platform/report/cups_printers.h"
#include "platform/report/document.h"
#include "platform/report/export.h"
#include "platform/report/paint.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/paper/pdf.h"

#include <QImage>
#include <QRegularExpression>
#include <gmock/gmock.h>

namespace {

using namespace report;
using testing::ElementsAre;

/// As Poppler measures it.
Rect WordInPdf(const QByteArray& pdf, const QString& word)
{
    // The word goes into the pattern unescaped, so it must hold no characters special to regular
    // expressions. The closing "<" makes it match to the end of the word.
    const QRegularExpression bounds(R"re(xMin="(.+?)" yMin="(.+?)" xMax="(.+?)" yMax="(.+?)">)re" + word + "<");
    const auto match = bounds.match(PdfText(pdf, {"-bbox"}));
    // Poppler reports edges in points, and kPoint turns them into millimetres. Without a match the
    // captures are empty and every edge becomes 0.
    const auto edge = [&](int group) { return match.captured(group).toDouble() * kPoint; };
    return {edge(1), edge(2), edge(3) - edge(1), edge(4) - edge(2)};
}

TEST(Pdf, TextStandsWhereItWasPlaced)
{
    for (const Paper paper : {kA4, Landscape(kA5), Paper{210.08, 203.2}}) {
        Document page({.paper = paper, .margins = 0, .font = Tahoma(10)});
        // The second text is right-aligned in a box from 100 that is 100 wide, so it must end at
        // 200. Its WAVA is rich in kerning, which would shift that edge if measuring and drawing
        // differed.
        page.Sheet().Text({29.9, 4.5}, "Zaświadczenie").Text({100, 140, 100}, "WAVAŻółć", kRight | kBold);
        const QByteArray pdf = ToPdf(page.LayOut());

        const Rect label = WordInPdf(pdf, "Zaświadczenie");
        EXPECT_NEAR(label.x, 29.9, 0.2);
        EXPECT_NEAR(label.y, 4.5, 0.2);
        EXPECT_NEAR(WordInPdf(pdf, "WAVAŻółć").Right(), 200, 0.2);
        EXPECT_NEAR(WordInPdf(pdf, "WAVAŻółć").y, 140, 0.2);
        // Regular and bold are two faces, hence two entries.
        EXPECT_EQ(PdfFonts(pdf).count("Tahoma"), 2);
    }
}

TEST(Pdf, AScannerReadsTheCodes)
{
    const QString payload = "77" + QString("1234567890").repeated(40);
    Document page({.paper = kA5});
    page.Sheet()
        .BarCode({0, 0}, "02120000001234567893")
        .BarCode({0, 20}, "900101123457", Size(24) | kRight)
        .QrCode({0, 40, 25}, payload);
    // The scanner's results are expected in ascending order, which is not the order of placing:
    // the QR code was placed last but comes second.
    EXPECT_THAT(ScanCodes(ToPdf(page.LayOut())), ElementsAre("02120000001234567893", payload, "900101123457"));
}

TEST(Painting, BoldTahomaIsVisiblyBold)
{
    // Counts only bytes that are fully black, so the grey of smoothed edges does not weigh in.
    const auto ink = [](const Style& style) {
        Document page({.paper = {40, 10}, .margins = 0});
        page.Band().Text({}, "Razem 52", Tahoma(10) | style);
        const QImage image = PageImage(page.LayOut(), 0, 300).convertToFormat(QImage::Format_Grayscale8);
        return std::count(image.constBits(), image.constBits() + image.sizeInBytes(), 0);
    };
    EXPECT_GT(ink(kBold), 1.3 * ink(kPlain));
}

TEST(Exports, HtmlEscapesAndTextKeepsColumnsAndPages)
{
    Document page({.margins = 0});
    // Żak is placed second and 0.3 lower, yet the text export must put it first on the same line.
    // Both texts at 15 start in column 10: three letters and seven spaces, or ten spaces.
    page.Sheet().Text({15, 0}, "<b>&%1").Text({0, 0.3}, "Żak").Text({15, 5}, "niżej");
    page.Sheet().Text({}, "druga");
    const Printout printout = page.LayOut("A < B");

    EXPECT_EQ(ToText(printout), "Żak       <b>&%1\n          niżej\n\fdruga\n");
    const QString html = ToHtml(printout);
    EXPECT_TRUE(html.contains("<title>A &lt; B</title>"));
    EXPECT_TRUE(html.contains(">&lt;b&gt;&amp;%1</text>"));
    EXPECT_EQ(html.count("<svg "), 2);
}

TEST(Printing, FallsBackToTheDefaultPrinterAndRaisesWithoutOne)
{
    // Print is not handed the fake, yet its jobs arrive there, so the fake has to exist before the
    // first call.
    FakePrinters printers;
    const Printout printout = Document().LayOut();
    Print(printout, {.printer = "Recepty"});
    Print(printout, {.printer = "Usunięta"});
    EXPECT_EQ(printers.jobs.at(0).settings.printer, "Recepty");
    EXPECT_EQ(printers.jobs.at(1).settings.printer, "Domyślna");

    // With no printer installed there is no default to fall back to either.
    printers.installed.clear();
    EXPECT_THROW(Print(printout), Error);
}

TEST(Cups, GetsThePaperTrayDuplexAndCopies)
{
    // Turning the paper does not change its name: landscape A5 is still asked for as A5. The tray
    // shares the media option with the size, after a comma.
    auto options = CupsPrinters::JobOptions(Landscape(kA5), {.tray = 4, .duplex = Duplex::ShortEdge, .copies = 2});
    EXPECT_EQ(options["media"], "A5,manual");
    EXPECT_EQ(options["sides"], "two-sided-short-edge");
    EXPECT_EQ(options["copies"], "2");

    // A size without a name is spelled out in millimetres. The map is replaced whole, so "sides"
    // can only be there if these settings ask for it.
    options = CupsPrinters::JobOptions({110, 211.5}, {});
    EXPECT_EQ(options["media"], "Custom.110x211.5mm");
    EXPECT_FALSE(options.contains("sides"));
}

TEST(Cups, ARefusedJobIsRaised)
{
    // Uses the real CUPS class, so the name must be one that no machine running the tests has.
    EXPECT_THROW(CupsPrinters().Submit(Document().LayOut(), {.printer = "tavrel-no-such-printer"}), Error);
}

} // namespace
