/*
 * Prints a laboratory referral: the target institution, the request, the patient, an optional
 * repeat schedule, the remarks and a numbered list of tests. One query supplies the content, and
 * the base class draws the patient and signature blocks. Recommendations come last because they
 * open a page of their own.
 */
#include "referrals/prints/lab_tests_print.h"

#include "data/db.h"

using namespace report;

TrSkierowanieBadanieLab::TrSkierowanieBadanieLab(int referral, ReferralPaper paper)
    : TrSkierowanieBaseA4("Skierowanie do laboratorium", referral, paper)
{
}

void TrSkierowanieBadanieLab::Build(Document& page)
{
    // Tests are numbered in order of their upper-cased names and joined by the number itself, so
    // 10 follows 9 and not 1. The flags fall back to false when the left join finds no
    // institution.
    const db::Result result = db::Rows(R"sql(
        SELECT i.nazwa AS inst_nazwa, i.ofic_tel AS inst_telefon, i.email AS inst_email, i.uwagi AS inst_uwagi,
               adres_as_string(i.adr_ulica_nr, NULL, NULL, i.adr_kod_poczt, i.adr_miejsc) AS inst_adres,
               coalesce(i.czy_adres_na_skier, false) AS inst_czy_adres,
               coalesce(i.czy_uwagi_na_skier, false) AS inst_czy_uwagi,
               s.liczba_wyk, s.data_wyk_do, s.czestosc_wyk,
               skier_tekst(s.id_skier, 'UWG') AS uwagi,
               skier_tekst(s.id_skier, 'ZLC') AS zalecenia,
               (SELECT string_agg(n || '. ' || nazwa, E'\r\n' ORDER BY n)
                  FROM (SELECT b.nazwa, row_number() OVER (ORDER BY upper(b.nazwa)) AS n
                          FROM skier_badania_lab l JOIN badania_lab b USING (id_badania)
                         WHERE l.id_skier = s.id_skier) t) AS badania
          FROM skierowanie s
          LEFT JOIN instytucja i ON i.id_inst = s.id_inst_do
         WHERE s.id_skier = :0)sql",
                                       referral_);
    if (result.IsEmpty())
        return;
    const db::Row data = result[0];
    const auto text = [&](const char* column) { return data[column].AsString(); };
    const double width = page.Width();
    const double left = Left();
    const double inner = width - 2 * left;

    if (!text("inst_nazwa").isEmpty()) {
        const QString target = TPF_Skierowania_FunDod::TargetInstitutionText(data, IsPrescription());
        // TargetInstitutionText puts a line break before each part it adds to the name, so a bare
        // one-line name is centred and a longer block is set left.
        page.Band().Wrapped({left, 0, inner}, target, target.contains('\n') ? kLeft : kCentre);
        page.Gap(IsPrescription() ? 5.0 : 10.1);
    }
    page.Band(IsPrescription() ? 4.5 : 9.5).Text({left, 0, inner}, "Proszę o wykonanie wymienionych niżej badań.", kBold);
    PatientBlock(page);
    // A count below 2 is not a cycle and prints no line. A count of 3 with an end date and a
    // frequency gives "3 razy, do", the date, a comma and the frequency; either addition may be
    // absent.
    if (data["liczba_wyk"].AsInt() >= 2) {
        QString cyclic = text("liczba_wyk") + " razy";
        if (!data["data_wyk_do"].IsBlank())
            cyclic += ", do " + Value(data["data_wyk_do"]).text;
        if (!text("czestosc_wyk").isEmpty())
            cyclic += ", " + text("czestosc_wyk");
        page.Band().Labelled({left, 2, inner}, "Skierowanie cykliczne:", cyclic);
    }
    if (!IsPrescription() && !text("uwagi").isEmpty())
        page.Band().Heading({left, 2, inner}, "Uwagi:").Wrapped(text("uwagi"));
    page.Band().Heading({left, 2, inner}, "Badania:").Wrapped(text("badania"));
    DoctorAndSignature(page);
    // Has to stay after the signature: PatientNotePage starts a new page, and anything drawn later
    // would land there.
    if (!text("zalecenia").isEmpty())
        PatientNotePage(page, "Zalecenia", text("zalecenia"));
}
