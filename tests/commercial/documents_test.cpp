/*
 * Checks against a demo database how commercial documents are numbered, how services move between
 * settlement states, which contract version sets a price and what may be deleted. The tests make
 * their rows through the visit helper or by plain SQL, call the logic classes and then read
 * results, tables or statuses back. Within a test the rows stay and build on one another, so the
 * order of payments, refunds and bills matters. The tests with several desks run the same steps at
 * once in separate transactions and judge by the rows that remain.
 */
#include "billing.h"
#include "commercial/logic/catalogue.h"
#include "commercial/logic/chosen_service.h"
#include "commercial/logic/contracts.h"
#include "commercial/logic/documents.h"
#include "commercial/logic/settling.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "support/expectations.h"

namespace {

class Documents : public DemoTest {
protected:
    // Finds a service by its code, so that the tests depend on codes of the demo catalogue and not
    // on the ids that its rows happen to have.
    static int Service(const char* code)
    {
        return db::Scalar<int>("SELECT id_uslugi FROM kom_uslugi WHERE kod = :0", code);
    }

    // The row belongs to a year through its date alone, here 1 June, so the test can put a chosen
    // number into this year's series or into last year's.
    static void AddCashIn(int year, int number)
    {
        db::Execute("INSERT INTO kom_wplaty (data_wpisu, nr_w_roku, kwota) VALUES (make_date(:0, 6, 1), :1, 10)", year,
                    number);
    }

    const CommercialVisit visit{1};
    const int year = Today().year();
};

} // namespace

TEST_F(Documents, EachSeriesRunsOverBothOfItsTablesInItsYear)
{
    // With no document in the year yet, a series starts at 1.
    EXPECT_EQ(TWplata::NextNumber(year), 1);
    EXPECT_EQ(TWplata::NumberText(15, {2011, 3, 5}), "KP/15/2011");
    EXPECT_EQ(TWyplata::NumberText(1, {2025, 1, 2}), "KW/1/2025");
    EXPECT_EQ(TRachunekPac::NumberTextForDate(3, {2025, 7, 1}), "3/2025");

    AddCashIn(year, 4);
    AddCashIn(year - 1, 9);
    visit.Pay({});
    // Numbers 4 and 1 are now taken in this year, while 9 belongs to the year before. The next
    // number is the highest of the year plus one, here 5; the gap at 2 and 3 is not filled.
    EXPECT_EQ(TWplata::NextNumber(year), 5);
    EXPECT_TRUE(TWplata::NumberExists(year, 4) && TWplata::NumberExists(year, 1));
    EXPECT_FALSE(TWplata::NumberExists(year, 9));
    // Cash-outs have a series of their own, which the cash-ins above do not move.
    EXPECT_EQ(TWyplata::NextNumber(year), 1);

    const int bill = visit.Bill({});
    // Puts number 3 into the contract bills, beside the patient's bill just made. The two kinds
    // share one series: the next number becomes 4, and the patient bills see 3 as taken although
    // it lies in the other table.
    db::Execute("INSERT INTO kom_rachunki (id_umowy_podst, rok, miesiac, nr_w_roku, data_wystawienia) "
                "SELECT min(id_umowy), :0, 1, 3, make_date(:0, 1, 31) FROM kom_umowy",
                year);
    EXPECT_EQ(TRachunek::NextNumber(year), 4);
    EXPECT_TRUE(TRachunekPac::NumberExists(year, 3));
    // The third argument names the bill that asks, so that its own number does not count as taken
    // when it is saved again.
    EXPECT_FALSE(TRachunekPac::NumberExists(year, 1, bill));
    // The 1 matches the month of the row inserted above, whose number is 3: a contract has a bill
    // for January of this year.
    EXPECT_TRUE(TRachunekKontr::Exists(db::Scalar<int>("SELECT min(id_umowy) FROM kom_umowy"), year, 1));
    EXPECT_EQ(TKorektaRachunku::NextNumber(year), 1);
}

TEST_F(Documents, EightDesksIssuingPaymentsNeverShareANumber)
{
    database.AtManyStations(8, [&](int) {
        // The loop has no step of its own, because a desk whose number was refused must go round
        // again with a fresh proposal. Counting happens after the insert, so each desk ends with
        // exactly 15 payments.
        for (int issued = 0; issued < 15;) {
            // The proposal is read before the transaction begins, so several desks can hold the
            // same one. Claim decides which of them may use it.
            const int proposed = TWplata::NextNumber(year);
            db::InTransaction([&] {
                // Leaving here inserts nothing, and issued stays as it was.
                if (!TWplata::Claim(year, proposed))
                    return;
                db::Execute("INSERT INTO kom_wplaty (nr_w_roku, kwota) VALUES (:0, 10)", proposed);
                ++issued;
            });
        }
    });
    // Eight desks with 15 payments make 120 rows. As many distinct numbers show that none is
    // shared, and a highest number of 120 shows that none was skipped.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', count(*), count(DISTINCT nr_w_roku), max(nr_w_roku)) "
                                  "FROM kom_wplaty"),
              "120 120 120");
}

// As the forms save a number that the user left as proposed: no desk is refused, and none shares its number.
TEST_F(Documents, EightDesksTakingTheNextFreeNumberAreNeverRefusedNorShareOne)
{
    // Pairs the function that takes a number with the insert that uses it up. The bill's insert
    // also needs a contract, a year and a month, which it fills in from the database.
    const std::vector<std::pair<int (*)(int), const char*>> series{
        {TWplata::TakeFreeNumber, "INSERT INTO kom_wplaty (nr_w_roku, kwota) VALUES (:0, 10)"},
        {TWyplata::TakeFreeNumber, "INSERT INTO kom_wyplaty (nr_w_roku, kwota) VALUES (:0, 10)"},
        {TRachunek::TakeFreeNumber, "INSERT INTO kom_rachunki (id_umowy_podst, rok, miesiac, nr_w_roku, "
                                    "data_wystawienia) SELECT min(id_umowy), extract(YEAR FROM current_date), 1, :0, "
                                    "current_date FROM kom_umowy"},
    };
    database.AtManyStations(8, [&](int) {
        for (int issued = 0; issued < 8; ++issued)
            for (const auto& [take, insert] : series)
                db::InTransaction([&] {
                    // Taken inside the transaction that inserts it, unlike the proposal in the
                    // test above. There is no retry here, so a desk that was refused would leave
                    // its table short of rows.
                    const int number = take(year);
                    // Long enough for the other desks to read the same highest number.
                    db::Execute("SELECT pg_sleep(0.002)");
                    db::Execute(insert, number);
                });
    });
    // Eight desks with eight rounds give 64 documents in each series, numbered from 1 to 64
    // without a gap or a double.
    for (const char* table : {"kom_wplaty", "kom_wyplaty", "kom_rachunki"})
        EXPECT_EQ(db::Scalar<QString>(QString("SELECT concat_ws(' ', count(*), count(DISTINCT nr_w_roku), "
                                              "max(nr_w_roku)) FROM %1").arg(table)),
                  "64 64 64")
            << table;
}

TEST_F(Documents, TwoDesksPayingOneServiceAtOnceRecordOnePayment)
{
    const int service = visit.AddService("PORADA");
    database.AtManyStations(2, [&](int) {
        // The catch stands outside the transaction on purpose: the error must first leave
        // InTransaction, so that the payment row which the losing desk has already inserted is
        // rolled back with it.
        try {
            db::InTransaction([&] {
                const int payment = db::Scalar<int>(
                    "INSERT INTO opieka_platnosci (id_opi, czy_paragon) VALUES (:0, true) RETURNING id_platnosci",
                    visit.visit);
                // Keeps both transactions open together, each with its payment inserted and both
                // still taking the service to be unpaid.
                db::Execute("SELECT pg_sleep(0.2)");
                MarkPaid({{service, Decimal(100), "N"}}, payment);
            });
        } catch (const ServicesChangedError&) {
        }
    });
    // One desk's payment stands and the other's is gone, so one row is left and the service is
    // paid.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka_platnosci"), 1);
    EXPECT_EQ(visit.Status(service), "Z");
}

TEST_F(Documents, ADocumentTakesOnlyServicesInTheStateThatAllowsIt)
{
    const int unpaid = visit.AddService("PORADA");
    const int paid = visit.AddService("EKG");
    // Pays one service and leaves the other in state N. The calls with an empty list below settle
    // no service; they supply the ids of documents for the steps that follow.
    visit.Pay({paid});
    const int payment = visit.Pay({});
    const int refund = visit.Refund({}, "");
    const int bill = visit.Bill({});
    // Runs a step in its own transaction and looks for the wording used when services changed in
    // the meantime. A refused step thus leaves the data as it was for the next one.
    const auto refused = [](const std::function<void()>& step) {
        return ErrorOf([&] { db::InTransaction(step); }).contains("w międzyczasie");
    };

    // The state given here agrees with the database, yet Z does not allow a payment. Matching what
    // the desk saw is not enough.
    EXPECT_TRUE(refused([&] { MarkPaid({{paid, Decimal(40), "Z"}}, payment); }));
    // The amount is that which the desk saw, so a change of the price at another desk stops the payment.
    EXPECT_TRUE(refused([&] { MarkPaid({{unpaid, Decimal(90), "N"}}, payment); }));
    EXPECT_TRUE(refused([&] { MarkRefunded({{unpaid, Decimal(100), "N"}}, refund); }));
    EXPECT_TRUE(refused([&] { HoldPaidService(unpaid); }));
    EXPECT_TRUE(refused([&] { HoldUnsettledService(paid); }));
    // None of the refused steps above has moved the service out of N.
    EXPECT_EQ(visit.Status(unpaid), "N");

    // A bill accepts unpaid and paid services together. From here on both are billed, which is why
    // the same call for the unpaid one is refused next and why it can no longer be held as
    // unsettled.
    EXPECT_FALSE(refused([&] { MarkBilled({{unpaid, Decimal(100), "N"}, {paid, Decimal(40), "Z"}}, bill); }));
    EXPECT_TRUE(refused([&] { MarkBilled({{unpaid, Decimal(100), "N"}}, bill); }));
    EXPECT_TRUE(refused([&] { HoldUnsettledService(unpaid); }));
    // Being billed does not stop the refund of a paid service. A second refund is refused, even
    // when the desk names the current state U.
    EXPECT_FALSE(refused([&] { MarkRefunded({{paid, Decimal(40), "Z"}}, refund); }));
    EXPECT_TRUE(refused([&] { MarkRefunded({{paid, Decimal(40), "U"}}, refund); }));
    EXPECT_EQ(visit.Status(paid), "U");
}

TEST_F(Documents, TheContractVersionInForceOnTheDayPricesAPackageService)
{
    const int base = db::Scalar<int>("SELECT min(id_umowy) FROM kom_umowy");
    const int package = db::Scalar<int>("SELECT min(id_pakietu) FROM kom_umowa_pakiety");
    // An annex from yesterday charges the patient 30,00.
    const int annex = db::Scalar<int>(R"(
        INSERT INTO kom_umowy (id_umowy, id_umowy_podst, nr_umowy, nr_aneksu, nazwa, status, rodzaj, wariant, data_pocz,
                               data_rozw, id_kontr)
        SELECT nextval('komercja_seq'), id_umowy, nr_umowy, 1, nazwa, 'P', rodzaj, wariant, current_date - 1,
               current_date + 10, id_kontr
          FROM kom_umowy WHERE id_umowy = :0 RETURNING id_umowy)",
                                     base);
    // One statement adds the package to the annex and prices the service in it, because the second
    // insert needs the id_upak that the first one has just produced.
    db::Execute(R"(
        WITH added AS (INSERT INTO kom_pakiet_umowy_dane (id_umowy, id_pakietu) VALUES (:0, :1) RETURNING id_upak)
        INSERT INTO kom_pakiet_umowy_uslugi (id_upak, id_uslugi, cena, stawka_ptu, oplata_pac_zl)
        SELECT id_upak, :2, 100, 'E', 30 FROM added)",
                annex, package, Service("PORADA"));
    // Gives the patient's price as text, marked when it comes from the annex, or a dash when
    // nothing could be chosen. One comparison so checks both the amount and the contract version.
    const auto price = [&](QDate day) {
        const auto chosen = TWybranaUsluga::CreateForService(Service("PORADA"), "K", day, package, visit.patient);
        return chosen ? chosen->cena_jedn_pac.ToString() + (chosen->id_umowy == annex ? " aneks" : "") : "-";
    };
    // Two days ago the annex, which starts yesterday, was not yet in force, so the base contract's
    // 20 applies.
    EXPECT_EQ(price(Today().addDays(-2)), "20");
    EXPECT_EQ(price(Today()), "30 aneks");
    EXPECT_EQ(price(Today().addDays(9)), "30 aneks");
    // The terminated annex ends the day before, and the base contract holds again.
    EXPECT_EQ(price(Today().addDays(10)), "20");

    db::Execute("UPDATE kom_pakiet_umowy_uslugi_dod SET rabat_pr = 100");
    EXPECT_FALSE(TWybranaUsluga::CreateForService(Service("KONS-KARD"), "D", Today(), package, visit.patient));
    EXPECT_FALSE(TWybranaUsluga::CreateForService(Service("KONS-KARD"), "X", Today(), package, visit.patient));
}

TEST_F(Documents, OnlyAnOfferedContractIsDeletedAndItsUnusedPackagesWithIt)
{
    const int base = db::Scalar<int>("SELECT min(id_umowy) FROM kom_umowy");
    // The demo contract is not an offer, so Delete leaves it its package and raises no error.
    TUmowa::Delete(base);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_umowa_pakiety"), 1);

    // One value of the sequence serves as both the id and the base id, which makes the offer its
    // own first version. Status O is what lets it be deleted.
    const int offer = db::Scalar<int>(R"(
        INSERT INTO kom_umowy (id_umowy, id_umowy_podst, nr_umowy, nazwa, status, rodzaj, data_pocz)
        SELECT id, id, 'OFERTA/1', 'Oferta', 'O', 'K', current_date FROM nextval('komercja_seq') id RETURNING id_umowy)");
    db::Execute("INSERT INTO kom_umowa_pakiety (id_umowy_podst, nazwa) VALUES (:0, 'Pakiet rodzinny')", offer);
    TUmowa::Delete(offer);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_umowy WHERE id_umowy = :0", offer), 0);
    // The offer took its own package with it, and the demo contract's package is still there.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_umowa_pakiety"), 1);
}

TEST_F(Documents, TheCatalogueKnowsWhatIsTakenAndWhatIsInUse)
{
    const int service = Service("PORADA");
    const int list = db::Scalar<int>("SELECT min(id_cennika) FROM kom_cenniki");
    const QDate start = db::Scalar<QDate>("SELECT data_od FROM kom_cenniki WHERE id_cennika = :0", list);
    // The first argument is the id to leave out of the search. With 0 the code is found; with the
    // service's own id it is not, so a service can be saved under its present code.
    EXPECT_TRUE(TUsluga::CodeExists(0, "PORADA"));
    EXPECT_FALSE(TUsluga::CodeExists(service, "PORADA"));
    EXPECT_TRUE(TUsluga::ReceiptNameExists(0, "porada lekarska"));
    // A list starting a day later would find the open one already running. When that open list
    // itself is asked about, it is left out.
    EXPECT_TRUE(TCennik::OpenListStartsBefore(0, start.addDays(1)));
    EXPECT_FALSE(TCennik::OpenListStartsBefore(list, start.addDays(1)));
    // An open list is caught by OpenListStartsBefore; here it counts only on its first day.
    EXPECT_TRUE(TCennik::Overlaps(0, start.addDays(-30), {}));
    EXPECT_FALSE(TCennik::Overlaps(0, start.addYears(5), {}));
    // A period that ends the day before the list starts does not touch it, so the first day
    // decides.
    EXPECT_FALSE(TCennik::Overlaps(0, start.addDays(-30), start.addDays(-1)));

    const auto loaded = TUsluga::LoadById(service);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->cena, Decimal(100));
    EXPECT_EQ(loaded->stawka_ptu, "E");
    // A service in use is kept, and its range with it. Delete tells so by returning false and not
    // by throwing.
    EXPECT_FALSE(TUsluga::Delete(service));
    const int range = db::Scalar<int>("SELECT id_zakresu FROM kom_uslugi WHERE id_uslugi = :0", service);
    EXPECT_FALSE(TZakresUslug::IsUnused(range));
    EXPECT_FALSE(TZakresUslug::Delete(range));
}
