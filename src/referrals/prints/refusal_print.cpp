#include "referrals/prints/refusal_print.h"

#include "data/db.h"

using namespace report;

TrSkierowanieOdmowaPac::TrSkierowanieOdmowaPac(int referral, ReferralPaper paper)
    : TrSkierowanieBaseA4("Odmowa pacjenta", referral, paper)
{
}

void TrSkierowanieOdmowaPac::Build(Document& page)
{
    const QString content = db::Scalar<QString>(
        R"sql(SELECT tresc FROM skier_teksty WHERE id_skier = :0 AND typ_tekstu = 'UWG')sql", referral_);
    const double left = Left();
    const double inner = page.Width() - left;
    page.Band(Paper() == ReferralPaper::A4 ? 14.0 : 13.0)
        .Labelled({left, 0, inner}, "Nazwisko i imię:", Header()["pac_nii"])
        .Labelled({left, 4.5, inner}, "PESEL:", Header()["pac_pesel"]);
    page.Band().Wrapped({left, 0, inner}, content);
    DoctorAndSignature(page, false, "podpis pacjenta");
}
