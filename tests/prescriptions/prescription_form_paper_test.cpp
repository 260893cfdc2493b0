// The prescription form read back from its PDF: the form's titles and rules where the paper has them.
#include "core/text/barcode_font.h"
#include "patients/logic/coupon_settings.h"
#include "platform/report/export.h"
#include "prescriptions/prints/coupons/coupon_sheets.h"
#include "support/database.h"
#include "support/paper/pdf.h"

namespace {

// Lays out one filled form with two copies side by side and looks words up by copy. Positions are
// in millimetres from the top left corner of the page.
class PrescriptionFormPaper : public DemoTest {
protected:
    static QByteArray FullForm()
    {
        CouponSheet sheet;
        sheet.format = 2;
        sheet.fullPrint = true;
        sheet.ruledLines = true;
        sheet.provider = "Przychodnia Pod Lipami sp. z o.o.";
        sheet.regon = "146123459";
        sheet.doctor = "Anna Zielińska";
        sheet.licence = "5425740";
        sheet.patientBlock = "Kowalska Joanna";
        sheet.pesel = "55101219008";
        sheet.numbers = {"07000000000000010189", "07000000000000010282"};
        report::Document document(CouponPage(sheet.format));
        LayOutPrescriptionForm(document, sheet, TKuponUstawienia());
        return report::ToPdf(document.LayOut("Recepty"));
    }

    /// The word `text` of the left copy (0) or of the right one (1).
    static PdfWord Word(const std::vector<PdfWord>& words, const QString& text, int copy)
    {
        // Both sides of the second comparison are booleans, so copy 0 takes words starting at or
        // before 105 and copy 1 those beyond: "Odpłatność" at 84.14 is the left one, at 188.38 the
        // right one. The first match in list order wins.
        for (const PdfWord& word : words)
            if (word.text == text && (word.left > kSecondCopy) == (copy == 1))
                return word;
        // Throwing names the missing word, where an empty PdfWord would fail later as a puzzling
        // position.
        throw Error("\"" + text + "\" is not printed");
    }

    static constexpr double kSecondCopy = 105;
};

TEST_F(PrescriptionFormPaper, TitlesStandWhereTheFormHasThemInBothCopies)
{
    const QByteArray pdf = FullForm();
    const std::vector<PdfWord> words = PdfWords(pdf);
    const auto height = [](const PdfWord& word) { return word.bottom - word.top; };
    struct Title {
        const char* word;
        double left[2];
        double top;
        const char* sameSizeAs; ///< a title of the same size
    };
    // Both left edges are listed because the copies are not a fixed distance apart: "Odpłatność"
    // moves by 104.24, "Uprawnienia" by 103.98.
    const Title titles[] = {
        {"Odpłatność", {84.14, 188.38}, 74.35, "Rp"},
        {"Uprawnienia", {73.29, 177.27}, 55.83, "Pacjent"},
        {"dodatkowe", {73.29, 177.27}, 55.83 + 3.5, "Pacjent"},
        {"Dane", {77.79, 182.03}, 168.01, "wystawienia:"},
    };
    for (const auto& [word, left, top, sameSizeAs] : titles)
        for (const int copy : {0, 1}) {
            const PdfWord printed = Word(words, word, copy);
            EXPECT_NEAR(printed.left, left[copy], 0.03) << word << copy;
            // The second line of the two-line title is stated as a step of 3.5 below the first and
            // gets ten times the tolerance.
            EXPECT_NEAR(printed.top, top, word == QString("dodatkowe") ? 0.3 : 0.03) << word << copy;
            EXPECT_NEAR(height(printed), height(Word(words, sameSizeAs, copy)), 0.01) << word << copy;
        }
    // Inside the frame, whose right edge is at 4.23 + 97.90 in each copy.
    EXPECT_LT(Word(words, "lekarza", 1).right, 107.69 + 97.90);
    EXPECT_LT(Word(words, "Odpłatność", 1).right, 107.69 + 97.90);

    // The rules that the right copy has a little apart from the left one's.
    const QImage page = PdfPageImage(pdf, 600);
    const double pixel = 25.4 / 600;
    const auto dark = [&](double x, double y) { return qGray(page.pixel(int(x / pixel), int(y / pixel))) < 160; };
    // Walks down column x one pixel at a time and returns the top edge of the first ink. The 0 for
    // "none" is far from the expected values, so a missing rule fails the check.
    const auto lineBetween = [&](double x, double from, double to) {
        for (double y = from; y < to; y += pixel)
            if (dark(x, y))
                return y;
        return 0.0;
    };
    // Expected at 35.72 here and 36.51 on the right; the tolerance of 0.1 is well below that gap,
    // so swapped boxes would fail.
    EXPECT_NEAR(lineBetween(50, 34, 38), 2.91 + 32.81, 0.1) << "the left provider box";
    EXPECT_NEAR(lineBetween(150, 34, 38), 2.91 + 33.60, 0.1) << "the right provider box";
    EXPECT_TRUE(dark(71.70, 73.8)) << "the left vertical rule reaches the content box";
    EXPECT_FALSE(dark(175.15, 73.8)) << "the right one ends at 36.25 + 37.04";
    // These two points bracket the start of the right rule at 36.25.
    EXPECT_TRUE(dark(175.15, 36.5));
    EXPECT_FALSE(dark(175.15, 36.0));
    // 29.4 lies between the two lengths, so the same offset hits ink on the right and paper on the
    // left.
    EXPECT_TRUE(dark(175.68 + 29.4, 55.03)) << "the right rules under the branch are 29.63 long";
    EXPECT_FALSE(dark(72.23 + 29.4, 55.03)) << "the left ones 29.10";
}

} // namespace
