/*
 * Checks the review of commercial visits: which services its filter shows, and what deleting a
 * visit takes with it. Each test works on one visit with two services, one of them turned into
 * kind K, and drives activity 4170 in a running shell. The effects are read back from the database
 * and from the receipts summary, which must shrink once a visit paid by receipt is gone.
 */
#include "billing.h"
#include "commercial/forms/reviews/commercial_visits.h"
#include "commercial/forms/summaries/summaries.h"
#include "commercial/package.h"
#include "data/db.h"
#include "support/messages.h"
#include "support/screens/shell.h"

namespace {

// Turns an amount as displayed into a number: "1 234,50" loses its spaces, plain or non-breaking,
// and its comma becomes a point, giving 1234.50.
Decimal AmountOf(QString text)
{
    return Decimal::Parse(text.remove(QChar(' ')).remove(QChar(0xA0)).replace(',', '.')).value();
}

class CommercialVisits : public DemoTest {
protected:
    // The body runs after the members below are initialised, so contract already holds the id of
    // the EKG service.
    CommercialVisits() { db::Execute("UPDATE opieka_wyk_uslugi SET rodzaj = 'K' WHERE id_wyk_uslugi = :0", contract); }

    CommercialVisit visit;
    const int paid = visit.AddService("PORADA");
    const int contract = visit.AddService("EKG");
};

} // namespace

TEST_F(CommercialVisits, ShowTheServicesThatMadeAVisitQualifyAndDeleteAPaidOneWithItsDocuments)
{
    const int payment = visit.PayByReceipt({paid});
    const int bill = visit.Bill({paid});
    // The bill was corrected once, as the correction's form stores it.
    const int correction = db::Scalar<int>(R"(
        INSERT INTO opieka_rachunki (id_opi, id_rachunku_kor, data_wystawienia, nr_w_roku, numer, kwota_naleznosci,
                                     kwota_zaplacona, sposob_zaplaty)
        SELECT id_opi, id_rachunku, data_wystawienia, 1, 'K/' || numer, 0, 0, 'G' FROM opieka_rachunki
         WHERE id_rachunku = :0 RETURNING id_rachunku)",
                                           bill);
    db::Execute("INSERT INTO opieka_rachunek_pozycje (id_rachunku, id_uslugi, cena, krotnosc, stawka_ptu) "
                "SELECT :0, id_uslugi, 0, 1, stawka_ptu FROM opieka_wyk_uslugi WHERE id_wyk_uslugi = :1",
                correction, paid);
    // Opens the summary anew on each call, so the second sum is read after the deletion.
    const auto receiptsSum = [] {
        auto receipts = OpenForm<TfKomZestawienieParagonow>({.start = Op::Refresh, .allow = Op::Refresh});
        return receipts->SumText("kwota");
    };
    const QString before = receiptsSum();
    RunningShell shell({TPF_Komercja});
    shell.Start(4170);
    shell.Grid().Select(
        db::Scalar<QString>("SELECT nazwisko || ' ' || imiona FROM pacjent WHERE id_pac = :0", visit.patient));
    EXPECT_EQ(shell.Grid(1).RowCount(), 2);
    shell.Fill("Rodzaj:", "Prywatne").Press("F3");
    // The EKG was turned into kind K, so this filter hides it; the visit stays in view through
    // PORADA.
    EXPECT_EQ(shell.Grid(1).Column("Kod usługi"), QStringList({"PORADA"}));

    ExpectMessage("Czy na pewno usunąć wizytę?", Answer::Yes);
    ExpectMessage("Wizyta zostanie usunięta wraz ze wszystkimi danymi.", Answer::Yes);
    shell.Click("Usuń wizytę");
    EXPECT_FALSE(db::Exists("SELECT 1 FROM opieka WHERE id_opi = :0", visit.visit));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM opieka_platnosci WHERE id_platnosci = :0", payment));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM opieka_rachunki WHERE id_rachunku IN (:0, :1)", bill, correction));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM opieka_rachunek_pozycje WHERE id_rachunku = :0", correction));
    EXPECT_LT(AmountOf(receiptsSum()), AmountOf(before));
}

TEST_F(CommercialVisits, WithoutTheirRightNothingIsDeleted)
{
    // The registrar reviews the visits, but may not delete them.
    RunningShell shell({TPF_Komercja}, "rejestracja");
    shell.Start(4170);
    // Makes sure there is a visit to delete, so that the refusal below comes from the lack of the
    // right.
    ASSERT_GT(shell.Grid().RowCount(), 0);
    ExpectMessage("Nie posiadasz uprawnień do");
    shell.Click("Usuń wizytę");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM opieka WHERE id_opi = :0", visit.visit));
}
