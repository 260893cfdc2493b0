/*
 * Fills in the body of a specialist referral from one database row, for three paper sizes. Build
 * reads the row by the referral's number, prints the clinic and the request, then hands the page
 * to the inherited patient and diagnosis blocks. Purpose and earlier tests follow only where they
 * have text, and the signature comes after them. The order of the calls is the order on paper.
 */
#include "referrals/prints/specialist_print.h"

#include "data/db.h"

using namespace report;

TrSkierowanieSpec::TrSkierowanieSpec(int referral, ReferralPaper paper)
    : TrSkierowanieBaseA4("Skierowanie do poradni specjalistycznej", referral, paper)
{
}

void TrSkierowanieSpec::Build(Document& page)
{
    const db::Result result = db::Rows(R"sql(
        SELECT s.kat_skier, slu_nazwa('QOLT', 'PORADNIA_SPEC', s.kod_res_8_do) AS nazwa_poradni,
               skier_tekst(s.id_skier, 'CEL') AS cel,
               skier_tekst(s.id_skier, 'BLW') AS badania_lab_inne,
               skier_tekst(s.id_skier, 'BDW') AS badania_diag_inne,
               skier_wyniki_lab_tekst(s.id_skier) AS badania_lab_std,
               skier_wyniki_diag_tekst(s.id_skier) AS badania_diag_std
          FROM skierowanie s
         WHERE s.id_skier = :0)sql",
                                       referral_);
    // Without a row nothing of the body is drawn, not even the inherited blocks.
    if (result.IsEmpty())
        return;
    const db::Row data = result[0];
    const auto text = [&](const char* column) { return data[column].AsString(); };
    const double width = page.Width();
    const double left = Left();
    const double inner = width - left;

    const bool a4 = Paper() == ReferralPaper::A4;
    if (IsPrescription())
        page.Band(3.7).Wrapped({0, 0, width}, text("nazwa_poradni"), kCentre);
    else
        page.Band(4.5).Wrapped(a4 ? At{24.9, 0, 150} : At{4.0, 0, 129.9}, text("nazwa_poradni"), kCentre);
    // On A4 and A5 the first line of the patient shares the band of the request, under it.
    const double request = IsPrescription() ? 5.0 : a4 ? 9.8 : 7.9;
    // The band is higher than the request needs: on A4 the text starts at 9.8 of 19.3. Any
    // category but L, an empty one included, asks for advice.
    page.Band(IsPrescription() ? 13.8 : a4 ? 19.3 : 16.4)
        .Text({left, request, inner},
              text("kat_skier") == u"L" ? "Proszę o objęcie leczeniem specjalistycznym." : "Proszę o poradę specjalistyczną.",
              kBold);
    PatientBlock(page);
    DiagnosesBlock(page, TPF_Skierowania_FunDod::DiagnosesText(referral_));
    if (!text("cel").isEmpty())
        HeadedText(page, "Cel porady (uzasadnienie):", text("cel"));
    const char* tests[] = {"badania_lab_std", "badania_lab_inne", "badania_diag_std", "badania_diag_inne"};
    // The heading needs at least one non-empty text; the loop below then skips the empty ones, so
    // no blank bands appear.
    if (std::any_of(std::begin(tests), std::end(tests), [&](const char* column) { return !text(column).isEmpty(); })) {
        page.Band(IsPrescription() ? 8.7 : a4 ? 9.5 : 8.5)
            .Text({left, IsPrescription() ? 5.0 : a4 ? 5.0 : 4.0, inner}, "Badania dotychczas wykonane:", kBold);
        for (const char* column : tests)
            if (!text(column).isEmpty())
                page.Band(IsPrescription() ? 3.7 : 4.5).Wrapped({left, 0, width - 2 * left}, text(column));
    }
    DoctorAndSignature(page);
    // KeepTogether holds the clinic's captions and the lines to write on in one piece.
    if (a4)
        page.Band(49.5)
            .KeepTogether()
            .Text({left, 9.8}, "Uwagi poradni specjalistycznej", kItalic)
            .Text({left, 15.9}, "Data zgłoszenia się pacjenta ze skierowaniem:")
            .Rule({77.8, 20.1, 40})
            .Text({left, 22.0}, "Wyznaczony termin porady:")
            .Rule({48.9, 26.2, 68.8})
            .Signature({width - 55, 46.6, 50}, "czytelny podpis pracownika poradni specjalistycznej");
}
