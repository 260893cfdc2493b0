/*
 * Prepares the bill, the invoice and the payment confirmation of a commercial visit and searches
 * their text for what must and must not appear. The fixture leaves a visit with one paid and one
 * unpaid service, both on the same bill. Tests then alter the stored rows directly before
 * printing.
 */
#include "billing.h"
#include "commercial/prints/cash_vouchers.h"
#include "commercial/prints/patient_bill.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "support/paper/paper.h"

#include <gmock/gmock.h>

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

class Printouts : public DemoTest {
protected:
    // Runs after the members below are initialised, so both services exist by then. PORADA is
    // paid, and the bill takes both.
    Printouts()
    {
        visit.Pay({paid});
        billed = visit.Bill({paid, unpaid});
    }

    // Declared first, because the initialisers of paid and unpaid call it. The two units of EKG
    // come to the 80,00 left to pay on the invoice.
    const CommercialVisit visit{1};
    const int paid = visit.AddService("PORADA");
    const int unpaid = visit.AddService("EKG", "N", 2);
    int billed = 0;
};

} // namespace

TEST_F(Printouts, ABillCarriesTheDayItWasIssuedEvenWhenPrintedAgainLater)
{
    // Sets an issue date that differs from the print date passed below, so the text must show both
    // and call itself a duplicate. The due date is cleared to see that its absence leaves no
    // double space.
    db::Execute("UPDATE opieka_rachunki SET data_wystawienia = '2026-03-02', termin_zaplaty = NULL, "
                "sposob_zaplaty = 'G', kwota_naleznosci = 1234.50 WHERE id_rachunku = :0",
                billed);
    const std::string text = TextOf(TrKomRachunekPac(billed, QDate(2026, 12, 30)).Prepare());
    EXPECT_THAT(text, AllOf(HasSubstr("Rachunek nr 1/" + ThisYear().toStdString()), HasSubstr("2026-03-02"),
                            HasSubstr("DUPLIKAT"), HasSubstr("2026-12-30"), HasSubstr("gotówka")));
    EXPECT_THAT(text, HasSubstr("Kwota należności: 1 234,50"));
    EXPECT_THAT(text, HasSubstr("jeden tysiąc dwieście trzydzieści cztery złote 50/100"));
    EXPECT_THAT(text, Not(HasSubstr("  ")));
}

TEST_F(Printouts, AnInvoiceSumsItsExemptServicesAndLeavesOutAnEmptyLegalBasis)
{
    db::Execute("UPDATE opieka_rachunki SET opis_dod = NULL WHERE id_rachunku = :0", billed);
    // With one number missing and the other present, neither a bare label nor a stray comma may
    // remain.
    db::Execute("UPDATE instytucja SET nip = NULL, regon = '123456785' WHERE id_inst = -1");
    const std::string text = TextOf(TrKomFakturaPac(billed).Prepare());
    EXPECT_THAT(text, AllOf(HasSubstr("Faktura VAT nr 1/"), HasSubstr("Kwota należności według stawek VAT"),
                            HasSubstr("REGON: 123456785"), HasSubstr("zw."), HasSubstr("Zapłacono: 100,00"),
                            HasSubstr("Pozostało do zapłaty: 80,00")));
    EXPECT_THAT(text, AllOf(Not(HasSubstr("NIP: ,")), Not(HasSubstr("ustawy o VAT")), Not(HasSubstr("Wystawca:"))));
}

TEST_F(Printouts, AConfirmationLeavesARefundedServiceOutOfItsTotal)
{
    // The second payment of the visit, after the one in the fixture, hence KP/2. ZASW is settled
    // under it and then refunded: its name is still printed, but the total stays at the 80,00 of
    // EKG.
    const int payment = visit.Pay({unpaid});
    const int later = visit.AddService("ZASW");
    CommercialVisit::Settle({later}, payment);
    visit.Refund({later}, "Błędnie naliczona");
    const std::string text =
        TextOf(TrKomPotwierdzenieZaplaty(payment, TrKomPotwierdzenieZaplaty::Kind::BookingOrder).Prepare());
    EXPECT_THAT(text, AllOf(HasSubstr("Potwierdzenie wpłaty nr KP/2/"), HasSubstr("Polecenie księgowania"),
                            HasSubstr("Zaświadczenie lekarskie na życzenie"), HasSubstr("Razem: 80,00"),
                            HasSubstr("Wystawił:"), HasSubstr("Kwotę otrzymałem:")));
}
