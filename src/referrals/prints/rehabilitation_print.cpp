#include "referrals/prints/rehabilitation_print.h"

#include "data/db.h"
#include "platform/report/table.h"

using namespace report;

TrSkierowanieRehab::TrSkierowanieRehab(int referral, ReferralPaper paper)
    : TrSkierowanieBaseA4("Skierowanie na zabiegi fizjoterapeutyczne", referral, paper)
{
}

void TrSkierowanieRehab::Build(Document& page)
{
    const QString purpose = db::Scalar<QString>(
        R"sql(SELECT tresc FROM skier_teksty WHERE id_skier = :0 AND typ_tekstu = 'CEL')sql", referral_);
    const db::Result procedures = db::Rows(R"sql(
        SELECT r.liczba_powt_lub_czas, r.okolica_ciala, r.parametry, z.nazwa
          FROM skier_zabiegi_rehab r JOIN zabiegi_rehab z USING (id_zabiegu)
         WHERE r.id_skier = :0
         ORDER BY r.numer)sql",
                                           referral_);
    const QString diagnoses = TPF_Skierowania_FunDod::DiagnosesText(referral_);
    const double width = page.Width();
    const double left = Left();
    const double inner = width - left;

    page.Band(IsPrescription() ? 4.5 : 9.5)
        .Text({left, 0, inner}, IsPrescription() ? "Proszę o wykonanie zabiegów terapeutycznych."
                                                 : "Proszę o wykonanie zabiegów fizjoterapeutycznych.",
              kBold);
    PatientBlock(page);
    DiagnosesBlock(page, diagnoses);
    if (IsPrescription()) {
        Band& list = page.Band().Heading({0, 1.5, width}, "Zabiegi:");
        int number = 0;
        for (const db::Row& row : procedures) {
            list.Text({0, list.Bottom()}, QString("%1.").arg(++number), kBold)
                .Wrapped({3.4, list.Bottom(), width - 3.4}, row["nazwa"]);
            const std::pair<const char*, const char*> details[] = {
                {"Liczba powt. / czas zabiegu: ", "liczba_powt_lub_czas"},
                {"Parametry: ", "parametry"},
                {"Okolica ciała: ", "okolica_ciala"},
            };
            for (const auto& [label, column] : details)
                if (!row[column].IsBlank())
                    list.Wrapped({3.4, list.Bottom(), width - 3.4}, label + row[column].AsString());
        }
    } else {
        if (!purpose.isEmpty())
            page.Band().Heading({left, 1.5, inner}, "Cel zabiegów (określenie dysfunkcji):").Wrapped(purpose);
        page.Gap(3);
        const bool narrow = Paper() == ReferralPaper::A5;
        Table table(page,
                    {Column("Lp.", narrow ? 6 : 6, {}).Ordinal(".").Right(),
                     Column(narrow ? "Rodzaj zabiegów (dla lekarza poradni rehabilitacyjnej)"
                                   : "Rodzaj zabiegów\r\n(dla lekarza poradni rehabilitacyjnej)",
                            0, "nazwa"),
                     Column("Liczba powtórzeń / czas zabiegu", narrow ? 26 : 36, "liczba_powt_lub_czas"),
                     Column("Parametry", narrow ? 28 : 36, "parametry"),
                     Column("Okolica ciała", narrow ? 28 : 36, "okolica_ciala")},
                    {.font = Size(narrow ? 9 : 10)});
        table.Rows(procedures);
    }
    DoctorAndSignature(page);
}
