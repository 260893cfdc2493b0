// Referral printouts read back from their PDFs: each text where the form's measures put it, in its size.
#include "platform/report/export.h"
#include "office/logic/referral.h"
#include "referrals/prints/disability_certificate_print.h"
#include "referrals_fixture.h"
#include "support/paper/pdf.h"

namespace {

constexpr double kMargin = 5;

class ReferralPaper : public ReferralTest {
protected:
    std::vector<PdfWord> words;

    /// The first word that is `text`, from the `occurrence`-th on.
    const PdfWord& Word(const QString& text, int occurrence = 1) const
    {
        for (const PdfWord& word : words)
            if (word.text == text && --occurrence == 0)
                return word;
        throw Error("\"" + text + "\" is not printed");
    }
    /// The word printed next, as Poppler reads the page.
    const PdfWord& After(const QString& text) const { return *(&Word(text) + 1); }
};

TEST_F(ReferralPaper, TheDisabilityCertificate)
{
    db::Execute("UPDATE pacjent SET nazwisko = 'Nowacka', imiona = 'Ewa', miejsce_ur = 'Radom', nr_dowosob = 'ABC123456' "
                "WHERE id_pac = :0",
                kPatient);
    TSkierowanie referral = TSkierowanie::CreateForVisit(AddVisit());
    referral.kod_elecz = "ZANPS";
    referral.kod_ch = "M54.5";
    const std::pair<const char*, const char*> texts[] = {{"PRS", "Alfa"}, {"USZ", "Beta"}, {"OCW", "Gamma"},
                                                         {"ZAO", "Delta"}, {"BLW", "Epsilon"}, {"KNW", "Zeta"}};
    for (const auto& [code, text] : texts)
        referral.SetText(code, text);
    referral.Insert();
    db::Execute("INSERT INTO skier_niepelnospr VALUES (:0, '2015-03-01', '2010-01-01', true, true, true, true, 'W')",
                referral.id_skier);
    words = PdfWords(report::ToPdf(TrSkierowanieZaswNiepelnospr(referral.id_skier).Prepare()));

    // The title is 12 pt beside the institution's name of 8, in the same bold face.
    const auto height = [](const PdfWord& word) { return word.bottom - word.top; };
    EXPECT_NEAR(height(Word("Zaświadczenie")), height(Word("Przychodnia")) * 12 / 8, 0.05);

    const std::pair<const char*, double> values[] = {
        {"imię:", 30.2},       {"urodzenia:", 42.9}, {"zamieszkania:", 36.2},   {"PESEL:", 16.7},
        {"osobistego:", 49.2}, {"medyczną?", 90.2},  {"zaświadczenie?", 134.4},
    };
    for (const auto& [label, x] : values) {
        EXPECT_NEAR(After(label).left, kMargin + x, 0.2) << label;
        EXPECT_NEAR(After(label).top, Word(label).top, 0.3) << label;
    }

    const std::pair<const char*, const char*> sections[] = {{"1.", "M54.5"}, {"3.", "Beta"}, {"4.", "Gamma"},
                                                            {"5.", "Delta"}, {"6.", "Badania"}, {"7.", "Zeta"}};
    for (const auto& [heading, text] : sections) {
        EXPECT_NEAR(Word(text).top - Word(heading).top, 15.9 - 7.9, 0.2) << heading;
        EXPECT_NEAR(Word(text).left, kMargin + 5, 0.2) << heading;
    }
    EXPECT_NEAR(Word("Alfa").top - Word("2.").top, 19.6 - 7.9, 0.2);
    // The cross of "wskazane", in the box at 44.2 in the band under the fifth section.
    EXPECT_NEAR(Word("X").Centre(), kMargin + 44.2 + 2, 0.2);
    EXPECT_NEAR(Word("X").top, Word("niezbędne").top, 0.3);

    for (const auto& [word, occurrence] : {std::pair{"Lekarz", 1}, {"W/w", 1}, {"W/w", 2}, {"U", 1}}) {
        EXPECT_NEAR(Word(word, occurrence).left, kMargin + 10.1, 0.2) << word << occurrence;
        EXPECT_NEAR(height(Word(word, occurrence)), height(After("imię:")), 0.05)
            << "all four statements are 9 pt";
    }
    EXPECT_NEAR(Word("W/w", 2).top - Word("W/w").top, 39.7 - 31.8, 0.2);
}

} // namespace
