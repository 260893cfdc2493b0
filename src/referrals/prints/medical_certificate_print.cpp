/*
 * Prints a medical certificate: identity, address, diagnosis, purpose, signature and two numbered
 * notes. Patient data comes from this file's own query, which also selects the address parts
 * handed to Address::Of. Without a matching patient the inner join gives no row, and Build draws
 * nothing.
 */
#include "referrals/prints/medical_certificate_print.h"

#include "data/db.h"
#include "patients/logic/address.h"

using namespace report;

TrSkierowanieZaswLekarskie::TrSkierowanieZaswLekarskie(int referral, ReferralPaper paper)
    : TrSkierowanieBaseA4("Zaświadczenie lekarskie", referral, paper)
{
}

void TrSkierowanieZaswLekarskie::Build(Document& page)
{
    const auto data = db::FirstRow(R"sql(
        SELECT p.data_ur, p.ulica, p.nr_domu, p.nr_lokalu, p.kod_poczt, p.miasto, s.dokument,
               left(p.nazwisko || ' ' || p.imiona, 150) AS pac_nii,
               skier_tekst(s.id_skier, 'CEL') AS tresc
          FROM skierowanie s JOIN pacjent p ON p.id_pac = s.id_pac
         WHERE s.id_skier = :0)sql",
                                   referral_);
    if (!data)
        return;
    const double width = page.Width();
    const Style mark = Size(7) | kPlain;
    page.Band().Labelled({0, 0, width}, "Nazwisko i imię:", (*data)["pac_nii"]);
    page.Band().Labelled({0, 0, width}, "Data ur.:", (*data)["data_ur"]);
    Band& document = page.Band().Heading({0, 0, width}, "Nazwa i nr dowodu tożsamości:");
    // The marks 1) and 2) refer to the notes in the last band, so renumber them together. Then
    // places the mark beside the heading, and the text starts at Bottom(), below both.
    document.Then(" 1)", mark).Wrapped({0, document.Bottom(), width}, (*data)["dokument"]);
    page.Band().Labelled({0, 0, width}, "Adres:", TPF_Pacjent_FunDod::FormatAddress(Address::Of(*data)));
    // Not drawn through DiagnosesBlock, which drops the heading when there is no diagnosis; here
    // the heading and its note mark stay in either case.
    Band& diagnoses = page.Band().Text({0, 3}, "Rozpoznanie:", kBold).Then(" 2)", mark);
    diagnoses.Wrapped({0, diagnoses.Bottom(), width}, TPF_Skierowania_FunDod::DiagnosesText(referral_));
    page.Band().Heading({0, 3, width}, "Cel wydania zaświadczenia:").Wrapped((*data)["tresc"]);
    // False leaves out the coupon's bar code even when the header carries one.
    DoctorAndSignature(page, false);
    page.Band()
        .KeepTogether()
        .Wrapped({0, 2, width},
                 "Uwaga:\r\n1) Wypełniać tylko w przypadkach uzasadnionych.\r\n2) W zaświadczeniu nie należy "
                 "zamieszczać rozpoznania choroby, jeżeli z uwagi na cel wydania zaświadczenia nie jest to konieczne "
                 "bądź też zamieszczenie rozpoznania stanowiłoby naruszenie tajemnicy zawodowej.",
                 Size(7));
}
