/*
 * Prints a referral for a diagnostic test, with one Build serving all three paper sizes. LoadData
 * brings everything as a single row, from which the QR payload is composed before any layout
 * starts. The bands are then added from top to bottom: target and test, patient, diagnoses, and a
 * part that differs between prescription size and the larger papers. Notes and QR code stand in
 * different places on the two layouts, so a change to either has to be made in both branches.
 */
#include "referrals/prints/diagnostic_test_print.h"

#include "data/db.h"

using namespace report;

namespace {

// Lists are gathered in subqueries, so several diagnoses or results never multiply the referral's
// row. The left join keeps a referral that names no institution. The main diagnosis gets position
// 0 and the additional ones 1, which puts it first whatever its code; a main code without a
// classification is looked up in ICD10. Of several tests, the one with the lowest id is printed.
// An earlier result without a date prints as its name alone, because concat_ws skips nulls.
db::Result LoadData(int referral)
{
    // Diseases are joined by classification and code, so that a code of two classifications prints once.
    return db::Rows(R"sql(
        SELECT i.adr_kod_poczt AS inst_kod_poczt, i.adr_miejsc AS inst_miejsc, i.adr_ulica_nr AS inst_ulica,
               coalesce(i.czy_adres_na_skier, false) AS inst_czy_adres,
               coalesce(i.czy_uwagi_na_skier, false) AS inst_czy_uwagi, i.email AS inst_email, i.nazwa AS inst_nazwa,
               i.ofic_tel AS inst_telefon, i.uwagi AS inst_uwagi,
               adres_as_string(i.adr_ulica_nr, NULL, NULL, i.adr_kod_poczt, i.adr_miejsc) AS inst_adres,
               skier_tekst(s.id_skier, 'CEL') AS cel,
               skier_tekst(s.id_skier, 'PRZ') AS przygotowania,
               skier_tekst(s.id_skier, 'UWG') AS uwagi,
               skier_tekst(s.id_skier, 'BDW')
                   AS inne_badania_wykonane,
               (SELECT d.nazwa FROM skier_badania_diag l JOIN badania_diag d USING (id_badania)
                 WHERE l.id_skier = s.id_skier ORDER BY d.id_badania LIMIT 1) AS badanie,
               (SELECT string_agg(concat_ws(' - ', to_char(w.data_wykonania, 'YYYY-MM-DD'), coalesce(b.nazwa, w.nazwa)),
                                  E'\r\n' ORDER BY w.data_wykonania DESC NULLS LAST)
                  FROM skier_wyniki_badania_diag l JOIN wyniki_badania_diag w USING (id_wyniku)
                  LEFT JOIN badania_diag b ON b.id_badania = w.id_badania
                 WHERE l.id_skier = s.id_skier) AS badania_wykonane,
               (SELECT string_agg(CASE WHEN k.czy_drukowac_kod THEN r.kod_ch || ' - ' || k.nazwa ELSE k.nazwa END,
                                  E'\r\n' ORDER BY r.pozycja, r.kod_ch)
                  FROM (SELECT 0 AS pozycja, coalesce(s.klasyf_ch, 'ICD10') AS klasyf_ch, s.kod_ch
                         WHERE s.kod_ch <> ''
                        UNION ALL
                        SELECT 1, d.klasyf_ch, d.kod_ch FROM skier_rozpoznania_dod d WHERE d.id_skier = s.id_skier) r
                  JOIN kod_choroby k ON k.klasyf_ch = r.klasyf_ch AND k.kod_ch = r.kod_ch) AS rozpoznania
          FROM skierowanie s
          LEFT JOIN instytucja i ON i.id_inst = s.id_inst_do
         WHERE s.id_skier = :0)sql",
                    referral);
}

} // namespace

TrSkierowanieBadanieDiag::TrSkierowanieBadanieDiag(int referral, ReferralPaper paper)
    : TrSkierowanieBaseA4("Skierowanie do pracowni diagnostycznej", referral, paper)
{
}

void TrSkierowanieBadanieDiag::Build(Document& page)
{
    const db::Result result = LoadData(referral_);
    // Without a row nothing is added to the page, and the code below may rely on result[0].
    if (result.IsEmpty())
        return;
    const db::Row data = result[0];
    const QString payload = TPF_Skierowania_FunDod::BuildQrPayload(
        QrData(data["inst_nazwa"].AsString(), data["rozpoznania"].AsString(), data["cel"].AsString()));
    const double width = page.Width();
    const double left = Left();
    const auto text = [&](const char* column) { return data[column].AsString(); };

    // The QR code stands at the right of the target and the test, which keep clear of it.
    const double qr = IsPrescription() ? 0 : Paper() == ReferralPaper::A4 ? 42.3 : 25.7;
    // The 3 is the gap between text and code: on A4 the text loses 42.3 + 3 = 45.3 of the width,
    // on A5 28.7.
    const double beside = width - left - qr - 3;
    const QString target = TPF_Skierowania_FunDod::TargetInstitutionText(data);
    Band& opening = page.Band(qr).KeepTogether();
    // On prescription size the code is too wide to stand beside the text, so qr is 0 there and the
    // code follows the signature instead.
    if (qr > 0)
        opening.QrCode({width - qr, 0, qr}, payload);
    // A target of one line is centred; one with line breaks is set to the left.
    if (!text("inst_nazwa").isEmpty())
        opening.Wrapped({left, 0, IsPrescription() ? width : beside}, target,
                        target.contains('\n') ? kLeft : kCentre);
    // The position is counted from Bottom(), so this call must stay after the one that places the
    // target: a target that wraps pushes the test down. Without an institution the extra gap of
    // 5.0 or 9.8 falls away.
    opening.Labelled({left, opening.Bottom() + (text("inst_nazwa").isEmpty() ? 0 : IsPrescription() ? 5.0 : 9.8),
                      IsPrescription() ? width : beside},
                     "Proszę o badanie:", text("badanie"));
    // Prescription size skips the notes here and prints them under its own heading further down,
    // so that they appear once on either layout.
    if (!IsPrescription() && !text("uwagi").isEmpty())
        opening.Wrapped({left, opening.Bottom() + 1.5, beside}, text("uwagi"));
    page.Gap(2);

    PatientBlock(page);
    DiagnosesBlock(page, text("rozpoznania"));
    if (IsPrescription()) {
        // Purpose and notes share one heading, which is left out when both are empty.
        if (!text("cel").isEmpty() || !text("uwagi").isEmpty()) {
            Band& notes = page.Band().Heading({0, 1.5, width}, "Uwagi:");
            if (!text("cel").isEmpty())
                notes.Wrapped(text("cel"));
            if (!text("uwagi").isEmpty())
                notes.Wrapped(text("uwagi"));
        }
        DoctorAndSignature(page);
        page.Band(13).QrCode({0, 0, 11.9}, payload);
    } else {
        if (!text("cel").isEmpty())
            page.Band().Heading({left, 1.5, width - left}, "Cel badania (uzasadnienie):").Wrapped(text("cel"));
        // Results picked from the records and those typed as free text share a heading, so either
        // is enough to print it.
        if (!text("badania_wykonane").isEmpty() || !text("inne_badania_wykonane").isEmpty()) {
            Band& earlier = page.Band().Heading({left, 1.5, width - left}, "Badania dotychczas wykonane:");
            if (!text("badania_wykonane").isEmpty())
                earlier.Wrapped(text("badania_wykonane"));
            if (!text("inne_badania_wykonane").isEmpty())
                earlier.Wrapped(text("inne_badania_wykonane"));
        }
        DoctorAndSignature(page);
        // The laboratory fills in this part by hand. Captions keep to the left half, and each rule
        // starts at the middle, 4 below the top of its caption: 9 and 13, 16 and 20.
        const double half = (width - left) / 2;
        page.Band(30)
            .KeepTogether()
            .Rule({left, 1, width - left}, kDashed)
            .Text({left, 3}, "Uwagi pracowni diagnostycznej", kItalic)
            .Text({left, 9}, "Data zgłoszenia się pacjenta ze skierowaniem:")
            .Rule({left + half, 13, half - 5})
            .Text({left, 16}, "Wyznaczony termin badania:")
            .Rule({left + half, 20, half - 5})
            .Signature({width - 55, 27, 50}, "czytelny podpis pracownika pracowni diagnostycznej");
    }
    // Comes last and on any paper size, so that the patient's page follows the finished referral.
    if (!text("przygotowania").isEmpty())
        PatientNotePage(page, "Opis przygotowań przed zabiegiem", text("przygotowania"));
}
