// Referral printouts read back from their PDFs: each text where the form's measures put it, in its size.
#include "platform/report/export.h"
#include "office/logic/referral.h"
#include "referrals/prints/disability_certificate_print.h"
#include "referrals/prints/specialist_print.h"
#include "referrals_fixture.h"
#include "support/paper/pdf.h"

namespace {

// In millimetres, like the positions of the words. A layout offset plus this margin gives the
// place on paper, so 16.7 becomes 21.7.
constexpr double kMargin = 5;

// Each test prints a referral to PDF, stores its words here and then measures distances between
// them. Word and After return references into that list, so it must be filled first and not
// replaced while they are in use. After also needs a word that is not the last one.
class ReferralOnPaper : public ReferralTest {
protected:
    std::vector<PdfWord> words;

    /// The first word that is `text`, from the `occurrence`-th on.
    const PdfWord& Word(const QString& text, int occurrence = 1) const
    {
        // The count goes down only on a match, because && skips the decrement for other words. An
        // occurrence below 1 therefore finds nothing.
        for (const PdfWord& word : words)
            if (word.text == text && --occurrence == 0)
                return word;
        // A missing text ends the test with its name in the message instead of handing back an
        // invalid reference.
        throw Error("\"" + text + "\" is not printed");
    }
    /// The word printed next, as Poppler reads the page.
    const PdfWord& After(const QString& text) const { return *(&Word(text) + 1); }
};

TEST_F(ReferralOnPaper, TheDisabilityCertificate)
{
    db::Execute("UPDATE pacjent SET nazwisko = 'Nowacka', imiona = 'Ewa', miejsce_ur = 'Radom', nr_dowosob = 'ABC123456' "
                "WHERE id_pac = :0",
                kPatient);
    TSkierowanie referral = TSkierowanie::CreateForVisit(AddVisit());
    referral.kod_elecz = "ZANPS";
    referral.kod_ch = "M54.5";
    // Each text gets a word of its own, so finding that word on paper shows which text was printed
    // where.
    const std::pair<const char*, const char*> texts[] = {{"PRS", "Alfa"}, {"USZ", "Beta"}, {"OCW", "Gamma"},
                                                         {"ZAO", "Delta"}, {"BLW", "Epsilon"}, {"KNW", "Zeta"}};
    for (const auto& [code, text] : texts)
        referral.SetText(code, text);
    referral.Insert();
    // The certificate's own details refer to the referral by id, so they can be added only after
    // Insert has assigned it.
    db::Execute("INSERT INTO skier_niepelnospr VALUES (:0, '2015-03-01', '2010-01-01', true, true, true, true, 'W')",
                referral.id_skier);
    words = PdfWords(report::ToPdf(TrSkierowanieZaswNiepelnospr(referral.id_skier).Prepare()));

    // The title is 12 pt beside the institution's name of 8, in the same bold face.
    const auto height = [](const PdfWord& word) { return word.bottom - word.top; };
    EXPECT_NEAR(height(Word("Zaświadczenie")), height(Word("Przychodnia")) * 12 / 8, 0.05);

    // Each number is where the value following a label starts, measured from the margin. The value
    // must also share the label's line, which the second check below confirms.
    const std::pair<const char*, double> values[] = {
        {"imię:", 30.2},       {"urodzenia:", 42.9}, {"zamieszkania:", 36.2},   {"PESEL:", 16.7},
        {"osobistego:", 49.2}, {"medyczną?", 90.2},  {"zaświadczenie?", 134.4},
    };
    for (const auto& [label, x] : values) {
        EXPECT_NEAR(After(label).left, kMargin + x, 0.2) << label;
        EXPECT_NEAR(After(label).top, Word(label).top, 0.3) << label;
    }

    // A section's text lies 15.9 - 7.9 = 8.0 mm below its heading and 5 mm in from the margin. The
    // sixth is measured to the word "Badania", not to its text "Epsilon".
    const std::pair<const char*, const char*> sections[] = {{"1.", "M54.5"}, {"3.", "Beta"}, {"4.", "Gamma"},
                                                            {"5.", "Delta"}, {"6.", "Badania"}, {"7.", "Zeta"}};
    for (const auto& [heading, text] : sections) {
        EXPECT_NEAR(Word(text).top - Word(heading).top, 15.9 - 7.9, 0.2) << heading;
        EXPECT_NEAR(Word(text).left, kMargin + 5, 0.2) << heading;
    }
    // The second section's text starts lower than the others, 11.7 mm under its heading instead of
    // 8.0.
    EXPECT_NEAR(Word("Alfa").top - Word("2.").top, 19.6 - 7.9, 0.2);
    // The cross of "wskazane", in the box at 44.2 in the band under the fifth section.
    EXPECT_NEAR(Word("X").Centre(), kMargin + 44.2 + 2, 0.2);
    // The centre fixes the cross only sideways; sharing a line with this word fixes it vertically.
    EXPECT_NEAR(Word("X").top, Word("niezbędne").top, 0.3);

    // "W/w" opens two of the statements, so the occurrence tells them apart. Their height is
    // compared with the value printed after "imię:".
    for (const auto& [word, occurrence] : {std::pair{"Lekarz", 1}, {"W/w", 1}, {"W/w", 2}, {"U", 1}}) {
        EXPECT_NEAR(Word(word, occurrence).left, kMargin + 10.1, 0.2) << word << occurrence;
        EXPECT_NEAR(height(Word(word, occurrence)), height(After("imię:")), 0.05)
            << "all four statements are 9 pt";
    }
    EXPECT_NEAR(Word("W/w", 2).top - Word("W/w").top, 39.7 - 31.8, 0.2);
}

TEST_F(ReferralOnPaper, TheSpecialistReferralOnA4)
{
    TSkierowanie referral = TSkierowanie::CreateForVisit(AddVisit());
    referral.kod_elecz = "KNXXX";
    referral.kat_skier = "L";
    referral.kod_ch = "M54.5";
    // Takes the lowest matching code from the dictionary, so the test does not depend on one
    // particular entry.
    referral.kod_res_8_do = db::Scalar<QString>(
        "SELECT kod FROM wart_kodowa WHERE slownik = 'KOD_RESORT8_SPEC_2' AND kod LIKE '1%' ORDER BY kod LIMIT 1");
    referral.SetText("CEL", "Omega");
    referral.SetText("BLW", "Psi");
    referral.Insert();
    // Insert also assigned the coupon; its number is read from the row because it is needed to
    // find the printed text.
    const QString coupon = db::Scalar<QString>("SELECT nr_kuponu FROM skierowanie WHERE id_skier = :0", referral.id_skier);
    ASSERT_FALSE(coupon.isEmpty()) << "the demo clinic authorises services by coupons";
    const report::Printout printout = TrSkierowanieSpec(referral.id_skier, ReferralPaper::A4).Prepare();
    const QByteArray pdf = report::ToPdf(printout);
    words = PdfWords(pdf);

    // Each distance between two texts is the sum of the layout's tops and band heights between them.
    const std::tuple<const char*, const char*, double> steps[] = {
        {"Proszę", "Pani:", 19.3 - 9.8},
        {"Pani:", "Adres:", 4.5},
        {"Adres:", "PESEL:", 4.5},
        {"PESEL:", "Rozpoznanie:", 4.5 + 5.0},
        {"Rozpoznanie:", "M54.5", 9.5 - 5.0},
        {"Rozpoznanie:", "Cel", 14.0},
        {"Cel", "Omega", 9.5 - 5.0},
        {"Cel", "Badania", 14.0},
        {"Badania", "Psi", 9.5 - 5.0},
        {"Uwagi", "zgłoszenia", 15.9 - 9.8},
        {"zgłoszenia", "Wyznaczony", 22.0 - 15.9},
    };
    for (const auto& [upper, lower, distance] : steps)
        EXPECT_NEAR(Word(lower).top - Word(upper).top, distance, 0.2) << upper << " - " << lower;
    EXPECT_NEAR(Word("Proszę").left, kMargin + 5.0, 0.2);
    EXPECT_NEAR(Word("Psi").left, kMargin + 5.0, 0.2);

    // The coupon: its number centred under the bar code, which starts at 5.0 and 9.3 from the band's top.
    const PdfWord& number = Word(coupon);
    const PdfWord& caption = Word("czytelny");
    // The bar code area is 72.5 wide and starts 5.0 from the margin, so the centre is expected at
    // 5 + 5.0 + 36.25 = 46.25.
    EXPECT_NEAR(number.Centre(), kMargin + 5.0 + 72.5 / 2, 0.2);
    EXPECT_NEAR(caption.top - number.top, 20.1 - 19.3, 0.3);
    // Nothing printed marks the band's top, so it is worked back from the number, which lies 19.3
    // below it.
    const double bandTop = number.top - 19.3;
    // Bars are drawn, not text, and so are missing from the word list; the page is rendered at 300
    // dpi and its pixels are examined. One pixel is about 0.085 mm.
    const QImage page = PdfPageImage(pdf, 300);
    const double pixel = 25.4 / 300;
    QRect bars;
    // The scan stops 0.3 mm above the number to leave its digits out. It starts far above the bars
    // on purpose: other dark print in between would raise the top edge and fail the 9.3 check.
    for (int y = int((bandTop + 0.5) / pixel); y < int((number.top - 0.3) / pixel); ++y)
        for (int x = 0; x < int(120 / pixel); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                bars |= QRect(x, y, 1, 1);
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_NEAR(bars.left() * pixel, kMargin + 5.0, 0.2);
    EXPECT_NEAR(bars.top() * pixel - bandTop, 9.3, 0.3);
    EXPECT_GT(bars.width() * pixel, 60.5) << "as wide as the code is, up to 72.5";

    for (const report::Item& item : printout.pages.at(0)) {
        // Items that are not shapes give null here and are passed over.
        if (const auto* shape = std::get_if<report::Shape>(&item.content)) {
            EXPECT_NE(shape->pen.dash, report::Dash::Dashed) << "the clinic's notes are not cut off by a dashed line";
        }
    }
}

} // namespace
