#include "referrals/prints/referring_doctor_info_print.h"

#include "data/db.h"

using namespace report;

namespace TPF_Skierowania_FunDod {

QStringList NumberGuidance(const QString& diagnostics, const QString& drugs, const QString& other)
{
    QStringList lines;
    const std::pair<const char*, const QString&> parts[] = {
        {"w zakresie diagnostyki: ", diagnostics}, {"w zakresie farmakoterapii: ", drugs}, {"inne: ", other}};
    for (const auto& [label, text] : parts)
        if (!text.isEmpty())
            lines << QString("%1. %2%3").arg(lines.size() + 1).arg(label, text);
    return lines;
}

} // namespace TPF_Skierowania_FunDod

TrSkierowanieInfoDlaLekKier::TrSkierowanieInfoDlaLekKier(int referral, ReferralPaper paper)
    : TrSkierowanieBaseA4("Informacja dla lekarza kierującego/POZ", referral, paper)
{
}

void TrSkierowanieInfoDlaLekKier::Build(Document& page)
{
    const db::Result result = db::Rows(R"sql(
        SELECT s.kod_ch,
               CASE s.czy_wymaga_leczenia_spec
                    WHEN 'T' THEN 'wymaga dalszego leczenia w poradni specjalistycznej '
                                  || coalesce(slu_nazwa('QOLT', 'PORADNIA_SPEC', s.kod_res_8_do), '')
                    WHEN 'N' THEN 'nie wymaga aktualnie leczenia w poradni specjalistycznej '
                                  || coalesce(slu_nazwa('QOLT', 'PORADNIA_SPEC', s.kod_res_8_do), '')
                    WHEN 'H' THEN 'wydano skierowanie na hospitalizację' END AS wytyczne,
               (SELECT string_agg(kod_ch, ',  ' ORDER BY kod_ch) FROM skier_rozpoznania_dod WHERE id_skier = s.id_skier)
                   AS wspolistniejace,
               skier_wyniki_lab_tekst(s.id_skier) AS wyniki_lab,
               skier_wyniki_diag_tekst(s.id_skier) AS wyniki_diag,
               skier_tekst(s.id_skier, 'BDW') AS badania_diag,
               skier_tekst(s.id_skier, 'BLW') AS badania_lab,
               skier_tekst(s.id_skier, 'OPS') AS opis_swiadczenia,
               skier_tekst(s.id_skier, 'WSD') AS wskazowki_diag,
               skier_tekst(s.id_skier, 'WSF') AS wskazowki_farm,
               skier_tekst(s.id_skier, 'WSI') AS wskazowki_inne
          FROM skierowanie s
         WHERE s.id_skier = :0)sql",
                                       referral_);
    if (result.IsEmpty())
        return;
    const db::Row data = result[0];
    const auto text = [&](const char* column) { return data[column].AsString(); };
    const double left = Left();
    const double inner = page.Width() - left;

    if (IsPrescription()) {
        PatientBlock(page);
    } else {
        page.Band(9.0)
            .Labelled({left, 0, inner}, "Pacjent:", Header()["pac_nii"])
            .Labelled({left, 4.5, inner}, "PESEL:", Header()["pac_pesel"]);
    }
    Band& diagnosis = page.Band().Labelled({left, 2, inner}, "Ostateczne rozpoznanie (wg ICD-10):", text("kod_ch"));
    if (!IsPrescription())
        diagnosis.Labelled({left, diagnosis.Bottom() + 1.5, inner}, "Rozpoznania współistniejące (wg ICD-10):",
                           text("wspolistniejace"));
    page.Band().Heading({left, 2, inner}, "Opis udzielonego świadczenia:").Wrapped(text("opis_swiadczenia"));
    const char* tests[] = {"wyniki_lab", "badania_lab", "wyniki_diag", "badania_diag"};
    if (std::any_of(std::begin(tests), std::end(tests), [&](const char* column) { return !text(column).isEmpty(); })) {
        Band& band = page.Band().Heading({left, 2, inner}, "Wykonane badania:");
        for (const char* column : tests)
            if (!text(column).isEmpty())
                band.Wrapped({left, band.Bottom(), inner}, text(column));
    }
    page.Band()
        .Heading({left, 2, inner}, IsPrescription() ? "Wytyczne dot. dalszego postępowania medycznego:"
                                                    : "Wytyczne dotyczące dalszego postępowania medycznego:")
        .Wrapped(text("wytyczne"));
    const QStringList guidance =
        TPF_Skierowania_FunDod::NumberGuidance(text("wskazowki_diag"), text("wskazowki_farm"), text("wskazowki_inne"));
    if (!guidance.isEmpty()) {
        Band& band = page.Band().Heading({left, 2, inner}, "Wskazówki dla lekarza kierującego:");
        for (const QString& line : guidance)
            band.Wrapped({left, band.Bottom(), inner}, line);
    }
    DoctorAndSignature(page, false,
                       IsPrescription() ? "czytelny podpis i pieczątka lekarza"
                                        : "podpis i pieczątka wykonującego świadczenie");
}
