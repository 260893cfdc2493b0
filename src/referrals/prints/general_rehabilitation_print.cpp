/*
 * Prints the referral to general rehabilitation: a short patient block, the purpose as plain text
 * without a heading, the diagnoses and the signature. The base class draws the shared blocks, and
 * the paper size affects the title and the gap above the purpose.
 */
#include "referrals/prints/general_rehabilitation_print.h"

#include "data/db.h"

using namespace report;

namespace {

// Breaks the long title by hand where each paper needs it. It depends on its argument alone, as it
// runs before the base class is constructed.
QString TitleFor(ReferralPaper paper)
{
    switch (paper) {
    case ReferralPaper::A4: break;
    case ReferralPaper::A5: return "Skierowanie na rehabilitację ogólnoustrojową\r\nw ośrodku dziennym";
    case ReferralPaper::Prescription: return "Skierowanie na rehabilitację\r\nogólnoustrojową w ośrodku dziennym";
    }
    return "Skierowanie na rehabilitację ogólnoustrojową w ośrodku dziennym";
}

} // namespace

TrSkierowanieRehabOgolnoustr::TrSkierowanieRehabOgolnoustr(int referral, ReferralPaper paper)
    : TrSkierowanieBaseA4(TitleFor(paper), referral, paper)
{
}

void TrSkierowanieRehabOgolnoustr::Build(Document& page)
{
    const QString purpose = db::Scalar<QString>(
        R"sql(SELECT tresc FROM skier_teksty WHERE id_skier = :0 AND typ_tekstu = 'CEL')sql", referral_);
    const double inner = page.Width() - Left();
    PatientBlock(page, PatientBlockStyle::Short);
    page.Band().Wrapped({Left(), IsPrescription() ? 3.0 : 4.0, inner}, purpose);
    DiagnosesBlock(page, TPF_Skierowania_FunDod::DiagnosesText(referral_));
    DoctorAndSignature(page, false);
}
