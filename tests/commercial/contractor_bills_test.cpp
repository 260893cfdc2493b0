/*
 * Checks the list of contractor bills, activity 4210: what a row shows, which bills can be
 * deleted, and how the filters narrow the list. The bills are written straight into the tables, so
 * the tests do not depend on the form that normally issues them. Each test inserts its bills
 * before it starts the shell, because the rows are expected at once, without a refresh.
 */
#include "billing.h"
#include "commercial/package.h"
#include "data/db.h"
#include "support/messages.h"
#include "support/screens/shell.h"

namespace {

class ContractorBills : public DemoTest {
protected:
    /// A bill of the demo's first base contract for a month of 2025, with one position over the visit's service.
    int Bill(const QString& number, int month, bool approved = false) const
    {
        // The issue date is the 28th of the billed month, so month 3 gives 2025-03-28.
        const int bill = db::Scalar<int>(R"(
            INSERT INTO kom_rachunki (id_umowy_podst, rok, miesiac, nr_w_roku, numer, data_wystawienia,
                                      czy_zatwierdzony, id_nabywcy)
            SELECT min(id_umowy), 2025, :1, 1, :0, make_date(2025, :1, 28), :2, min(id_kontr)
              FROM kom_umowy WHERE id_umowy = id_umowy_podst
            RETURNING id_rachunku)",
                                         number, month, approved);
        db::Execute("INSERT INTO kom_rachunek_pozycje (id_rachunku, id_uslugi, ilosc, cena) "
                    "SELECT :0, id_uslugi, 3, 80 FROM opieka_wyk_uslugi WHERE id_wyk_uslugi = :1",
                    bill, service);
        // The fixture has a single service, so a second call moves it to the newer bill, while the
        // older one keeps its position.
        db::Execute("UPDATE opieka_wyk_uslugi SET id_rachunku_kontr = :0 WHERE id_wyk_uslugi = :1", bill, service);
        return bill;
    }

    CommercialVisit visit;
    // Must stay declared after the visit, which has to exist before a service is added to it.
    const int service = visit.AddService("PORADA");
};

} // namespace

TEST_F(ContractorBills, AnEnteredBillIsDeletedWithItsPositionsAndItsServicesAreBillableAgain)
{
    Bill("A/1/2025", 3);
    RunningShell shell({TPF_Komercja});
    shell.Start(4210);
    // The buyer is read back from the grid, so this comparison says nothing about that column. The
    // amount comes from the position, 3 × 80 = 240,00.
    EXPECT_EQ(shell.Grid().Rows(),
              QStringList({"A/1/2025 | 2025 | Marzec | 2025-03-28 | " + shell.Grid().Cell("Nabywca") +
                           " |  | Wprowadzony | 240,00"}));

    ExpectMessage("Na pewno skasować?");
    shell.Click("Usuń");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_rachunek_pozycje"), 0);
    EXPECT_TRUE(db::Scalar<Variant>("SELECT id_rachunku_kontr FROM opieka_wyk_uslugi WHERE id_wyk_uslugi = :0",
                                    service)
                    .IsNull());
}

TEST_F(ContractorBills, AnApprovedBillStaysAndTheFiltersNarrowTheList)
{
    Bill("A/1/2025", 3, true);
    Bill("A/12/2025", 4);
    RunningShell shell({TPF_Komercja});
    shell.Start(4210);
    EXPECT_EQ(shell.Grid().Column("Nr rachunku"), QStringList({"A/12/2025", "A/1/2025"}));
    shell.Grid().Select("A/1/2025");
    EXPECT_EQ(shell.Grid().Cell("Status"), "Zatwierdzony");
    EXPECT_FALSE(shell.CanClick("Usuń"));
    shell.Grid().Select("A/12/2025");
    EXPECT_TRUE(shell.CanClick("Usuń"));

    // Lower case and a part of the number are enough to find A/12/2025.
    shell.Fill("Nr rachunku:", "a/12").Press("F3");
    EXPECT_EQ(shell.Grid().Column("Nr rachunku"), QStringList({"A/12/2025"}));
    // The number is cleared first, since A/1/2025 does not contain "a/12".
    shell.Fill("Nr rachunku:", "").Fill("Miesiąc:", "Marzec").Press("F3");
    EXPECT_EQ(shell.Grid().Column("Nr rachunku"), QStringList({"A/1/2025"}));
}
