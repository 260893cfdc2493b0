/*
 * Prints a referral to a hospital from one query row and the patient and doctor data in Header().
 * Build works down the page: target and ward, patient, diagnoses, purpose, tests, medicines, then
 * doctor and signature. The paper size decides where the QR code stands and what follows the
 * signature. Diagnoses are read once and serve both the QR payload and the printed block, so the
 * two agree. BuildTop has to load the header before Build runs.
 */
#include "referrals/prints/hospital_print.h"

#include "data/db.h"

using namespace report;

TrSkierowanieSzpital::TrSkierowanieSzpital(int referral, ReferralPaper paper)
    : TrSkierowanieBaseA4("Skierowanie do szpitala", referral, paper)
{
}

void TrSkierowanieSzpital::Build(Document& page)
{
    // In the medicine list nullif turns empty parts into NULL, which concat_ws skips, so a name
    // with no form and a dose of 10 mg gives "name 10 mg" with single spaces. The coalesce around
    // the dosage matters: a NULL there would make the whole entry NULL, and string_agg would drop
    // the medicine. The left join keeps the row when the referral names no institution.
    const db::Result result = db::Rows(R"sql(
        SELECT i.nazwa AS nazwa_inst, s.adres_inst_do, s.kat_skier,
               left(slu_nazwa('QOLT', 'ODDZIAL_SZPIT', s.kod_res_8_do), 254) AS nazwa_oddzialu,
               skier_tekst(s.id_skier, 'CEL') AS cel_wydania,
               skier_tekst(s.id_skier, 'BLW') AS badania_lab_inne,
               skier_tekst(s.id_skier, 'BDW') AS badania_diag_inne,
               skier_tekst(s.id_skier, 'LEK') AS leki_stale_inne,
               skier_wyniki_lab_tekst(s.id_skier) AS badania_lab_std,
               skier_wyniki_diag_tekst(s.id_skier) AS badania_diag_std,
               (SELECT string_agg(concat_ws(' ', d.nazwa, nullif(d.postac, ''), nullif(d.dawka, ''),
                                            nullif(d.opakowanie, ''))
                                      || coalesce(', dawk.: ' || dawkowanie_as_string(r.dawkowanie_czestosc,
                                                                                       r.dawkowanie_ilosc,
                                                                                       r.dawkowanie_jednostka), ''),
                                  E'\r\n' ORDER BY upper(d.nazwa), d.postac, d.dawka, d.opakowanie)
                  FROM skier_recepta_leki c JOIN recepta_leki r USING (id_wpisu) JOIN lek d USING (id_leku)
                 WHERE c.id_skier = s.id_skier) AS leki_stale_std
          FROM skierowanie s
          LEFT JOIN instytucja i ON i.id_inst = s.id_inst_do
         WHERE s.id_skier = :0)sql",
                                       referral_);
    if (result.IsEmpty())
        return;
    const db::Row data = result[0];
    const auto text = [&](const char* column) { return data[column].AsString(); };
    const QString diagnoses = TPF_Skierowania_FunDod::DiagnosesText(referral_);
    const QString payload = TPF_Skierowania_FunDod::BuildQrPayload(
        QrData(text("nazwa_oddzialu"), diagnoses, text("cel_wydania")));
    const double width = page.Width();
    const double left = Left();
    const double inner = width - left;
    const ReferralHeader& h = Header();

    // Side of the square code in the opening band: 42.3 on A4 and 23.8 on A5. Zero at prescription
    // size means no code here; a smaller one follows the signature instead.
    const double qr = IsPrescription() ? 0 : Paper() == ReferralPaper::A4 ? 42.3 : 23.8;
    Band& opening = page.Band(qr).KeepTogether();
    if (qr > 0)
        opening.QrCode({width - qr, 0, qr}, payload);
    const QString title = h.Text("pac_plec") == u"K" ? "Kieruję Panią:" : "Kieruję Pana:";
    const QString kind = text("kat_skier");
    const QString label = kind == u"S" ? "Do szpitala:" : kind == u"K" ? "Do szpitala klinicznego:"
                          : kind == u"I" ? "Do instytutu:" : "Do:";
    // Text stops 3 short of the code. With a width of 200 on A4 that leaves 200 - 42.3 - 3 =
    // 154.7, less the left indent.
    const double beside = IsPrescription() ? width - left : width - qr - 3 - left;
    // Each entry starts from the band's current Bottom(), so a missing name or address leaves no
    // hole. The ward below is printed even when empty.
    if (!text("nazwa_inst").isEmpty())
        opening.Labelled({left, opening.Bottom(), beside}, label, text("nazwa_inst"));
    if (!text("adres_inst_do").isEmpty())
        opening.Labelled({left, opening.Bottom() + 1, beside}, "Adres:", text("adres_inst_do"));
    opening.Labelled({left, opening.Bottom() + 3, beside}, "Na oddział:", text("nazwa_oddzialu"));
    page.Gap(2);
    PatientBlock(page, PatientBlockStyle::Standard, title);
    DiagnosesBlock(page, diagnoses);
    if (!text("cel_wydania").isEmpty())
        page.Band().Heading({left, 2, inner}, "Cel wydania skierowania:").Wrapped(text("cel_wydania"));
    // Draws a heading followed by its non-empty columns, and nothing at all when they are all
    // empty, so no heading stands alone.
    const auto section = [&](const QString& heading, std::initializer_list<const char*> columns) {
        if (std::none_of(columns.begin(), columns.end(), [&](const char* column) { return !text(column).isEmpty(); }))
            return;
        Band& band = page.Band().Heading({left, 2, inner}, heading);
        for (const char* column : columns)
            if (!text(column).isEmpty())
                band.Wrapped({left, band.Bottom(), inner}, text(column));
    };
    // The prescription size has room for diagnostic tests only, so laboratory results are left out
    // and the heading is narrower to match.
    if (IsPrescription())
        section("Wykonane badania diagnostyczne:", {"badania_diag_std", "badania_diag_inne"});
    else
        section("Badania dotychczas wykonane:",
                {"badania_lab_std", "badania_lab_inne", "badania_diag_std", "badania_diag_inne"});
    section("Stale podawane leki:", {"leki_stale_std", "leki_stale_inne"});
    DoctorAndSignature(page);
    if (IsPrescription()) {
        // The same payload as on the larger sizes, at a side of 11.9 in a band of 13 under the
        // signature.
        page.Band(13).QrCode({0, 0, 11.9}, payload);
        return;
    }
    if (Paper() != ReferralPaper::A4)
        return;
    // The hospital's own part, on A4 only. Positions count from the top of this band, so anything
    // added must fit its height of 110.3; the signature already starts at 107.4. KeepTogether is
    // there because the fixed offsets make sense only as one piece.
    page.Band(110.3)
        .KeepTogether()
        .Rule({0, 1, width}, kDashed)
        .Box({0, 4, 47, 23})
        .Text({0, 27.3, 47}, "pieczęć szpitala, adres, telefon, nr umowy", Size(6) | kCentre)
        .Signature({150, 19, 50}, "miejscowość, data")
        .Text({left, 34.7}, "Uwagi szpitala", kItalic)
        .Text({left, 40.8}, "Data zgłoszenia się pacjenta ze skierowaniem:")
        .Rule({82, 45, 40})
        .Text({left, 46.9}, "Termin przyjęcia do szpitala:")
        .Rule({55, 51.1, 67})
        .Text({61.9, 56.4, 75.9}, "Informacja dla lekarza kierującego", Size(12) | kBold | kCentre)
        .Labelled({left, 66.7, inner}, "Pacjent:", h["pac_nii"])
        .Labelled({left, 71.2, inner}, "Data ur.:", h["pac_data_ur"])
        .Text({left, 80.7}, "Przyczyny ewentualnej odmowy / zalecenia:")
        .Rule({80, 85, width - 80})
        .Rule({left, 91, inner})
        .Signature({145, 107.4, 50}, "czytelny podpis i pieczątka lekarza");
}
