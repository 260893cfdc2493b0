/*
 * Tests the windows and the printout that show which commercial services were realised, under
 * contracts and privately. The fixture makes one visit with two services and moves one of them
 * under the demo's contract, so every test starts with a private service beside a contract one.
 * The tests then add or change rows by SQL, start an activity by its number and read its grids, or
 * fill a report object and read the text of its printout. The rows are written before the shell
 * opens the window that is to show them.
 */
#include "billing.h"
#include "commercial/package.h"
#include "commercial/prints/contract_realisation.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "support/paper/paper.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

namespace {

class Realisation : public DemoTest {
protected:
    Realisation()
    {
        // Runs after the members are initialised, so contract already holds the id of the EKG
        // service. Only the base contract is set here; id_umowy stays as AddService left it, and
        // the tests that need it set it themselves.
        db::Execute("UPDATE opieka_wyk_uslugi SET rodzaj = 'K', id_umowy_podst = (SELECT min(id_umowy) FROM kom_umowy) "
                    "WHERE id_wyk_uslugi = :0",
                    contract);
    }

    /// The services realised under the demo's contract SOSNA/1, as its window shows them.
    static void OpenRealisedServices(RunningShell& shell)
    {
        // The contract is selected before the click because the button opens the services of the
        // selected row.
        shell.Start(4180);
        shell.Grid().Select("SOSNA/1");
        shell.Click("Usługi zrealizowane");
    }

    /// A signed base contract; the dates are days from today, null where not given.
    static void AddContract(const QString& number, int start, std::optional<int> end, std::optional<int> termination)
    {
        // Keeps "today" apart from "no date": an offset of 0 becomes today's date, an empty one
        // becomes a null Variant.
        const auto day = [](std::optional<int> offset) {
            return offset ? Variant(Today().addDays(*offset)) : Variant();
        };
        // The id is drawn once, in the FROM clause, so that the same value fills id_umowy and
        // id_umowy_podst and the contract becomes its own base.
        db::Execute(R"(
            INSERT INTO kom_umowy (id_umowy, id_umowy_podst, nr_umowy, status, rodzaj, data_pocz, data_konc, data_rozw)
            SELECT id, id, :0, 'P', 'K', :1, :2, :3 FROM nextval('komercja_seq') id)",
                    number, day(start), day(end), day(termination));
    }

    // The visit must be declared before the two ids, since their initialisers call it and members
    // are initialised in the order of declaration.
    CommercialVisit visit;
    const int paid = visit.AddService("PORADA");
    const int contract = visit.AddService("EKG");
};

} // namespace

TEST_F(Realisation, ListsTheContractsInForceInTheMonthWithTheServicesOfTheChosenOne)
{
    AddContract("R/ROZW", 0, {}, 0);        // terminated on its first day: it never held
    AddContract("R/DAWNA", -800, -400, {}); // over long before this month
    // Began five days ago and ends in 400 days, so it is the only added contract that should be
    // listed.
    AddContract("R/ROCZNA", -5, 400, {});
    RunningShell shell({TPF_Komercja});
    shell.Start(4180);
    EXPECT_EQ(shell.Grid().Column("Nr umowy"), QStringList({"R/ROCZNA", "SOSNA/1"}));
    shell.Grid().Select("SOSNA/1");
    const QStringList ends = shell.Grid().Column("Data obow. do");
    // Stops the test here if a row is missing, because the next lines index the list. The order is
    // that of the numbers above: R/ROCZNA has an end, SOSNA/1 has none.
    ASSERT_EQ(ends.size(), 2);
    EXPECT_FALSE(ends[0].isEmpty());
    EXPECT_TRUE(ends[1].isEmpty()); // open-ended
    // The patient's private service is no part of the contract's realisation.
    FormDriver services = shell.LowerForm();
    EXPECT_EQ(services.Grid().Column("Kod usługi"), QStringList({"EKG"}));
    EXPECT_TRUE(services.Shows("Usługi z umowy nr SOSNA/1"));
    // The pane's own filter narrows it.
    services.Fill("Usługa:", "PORADA").Press("Enter");
    // The visit does have a PORADA, but a private one, so the filter finds nothing under the
    // contract and the heading with the contract's number goes too.
    EXPECT_EQ(services.Grid().RowCount(), 0);
    EXPECT_FALSE(services.Shows("Usługi z umowy nr"));
}

TEST_F(Realisation, ListsOnlyVisitsWithPrivateServicesAndOnlyThoseServices)
{
    CommercialVisit onlyContract;
    const int other = onlyContract.AddService("EKG");
    // Makes the second visit's only service a contract one. With no private service left, that
    // visit must not be listed, and the single row expected below is the fixture's visit.
    db::Execute("UPDATE opieka_wyk_uslugi SET rodzaj = 'K' WHERE id_wyk_uslugi = :0", other);
    RunningShell shell({TPF_Komercja});
    shell.Start(4190);
    ASSERT_EQ(shell.Grid().RowCount(), 1);
    // The fixture's EKG is missing here because its rodzaj is 'K'.
    EXPECT_EQ(shell.Grid(1).Column("Kod"), QStringList({"PORADA"}));
}

TEST_F(Realisation, ShowsTheServicesOfOneContractUnderTheContractorsCodes)
{
    // The contractor is found through the service's base contract, so this insert relies on the
    // fixture having set id_umowy_podst.
    db::Execute(R"(INSERT INTO kom_kontrahent_kody_uslug (id_kontr, id_uslugi, kod, nazwa)
                   SELECT u.id_kontr, w.id_uslugi, 'X-EKG', 'Badanie serca' FROM opieka_wyk_uslugi w
                     JOIN kom_umowy u ON u.id_umowy = w.id_umowy_podst WHERE w.id_wyk_uslugi = :0)",
                contract);
    db::Execute("UPDATE opieka_wyk_uslugi SET id_umowy = id_umowy_podst WHERE id_wyk_uslugi = :0", contract);
    RunningShell shell({TPF_Komercja});
    OpenRealisedServices(shell);
    EXPECT_EQ(shell.Grid().Column("Kod usługi wg katalogu"), QStringList({"EKG"}));
    EXPECT_EQ(shell.Grid().Column("Kod usługi wg kontr."), QStringList({"X-EKG"}));
}

TEST_F(Realisation, ShowsAServicesPackageAndLeavesOutOneWithoutItsOwnContract)
{
    const int other = visit.AddService("EKG");
    db::Execute(R"(INSERT INTO kom_umowa_pakiety (id_umowy_podst, nazwa) SELECT min(id_umowy), 'Pakiet zdrowia'
                     FROM kom_umowy)");
    // The highest id_pakietu is taken to be the package inserted just above; the name checked
    // below confirms it.
    db::Execute("UPDATE opieka_wyk_uslugi SET id_umowy = id_umowy_podst, id_pakietu = (SELECT max(id_pakietu) "
                "FROM kom_umowa_pakiety) WHERE id_wyk_uslugi = :0",
                contract);
    // Under the base contract, but with no contract of its own.
    db::Execute("UPDATE opieka_wyk_uslugi SET rodzaj = 'K', id_umowy_podst = (SELECT min(id_umowy) FROM kom_umowy) "
                "WHERE id_wyk_uslugi = :0",
                other);
    RunningShell shell({TPF_Komercja});
    OpenRealisedServices(shell);
    // One row, although two EKG services share the base contract: the one without id_umowy is left
    // out.
    EXPECT_EQ(shell.Grid().Column("Pakiet"), QStringList({"Pakiet zdrowia"}));
    // No recoding was entered for this contractor, so the cell is empty and does not fall back on
    // the catalogue's code.
    EXPECT_EQ(shell.Grid().Column("Kod usługi wg kontr."), QStringList({""}));
}

TEST_F(Realisation, PrintsTheContractorsCodesOnlyAndSaysThePeriodAsItWasChosen)
{
    db::Execute("UPDATE opieka_wyk_uslugi SET id_umowy = id_umowy_podst WHERE id_wyk_uslugi = :0", contract);
    TrKomPrzegladRealizacjiUslugUmowy report;
    // The report takes the id and the number separately, so both must be given for the same
    // contract.
    report.contractId = db::Scalar<int>("SELECT min(id_umowy) FROM kom_umowy");
    report.contractNumber = "SOSNA/1";
    const std::string text = TextOf(report.Prepare());
    EXPECT_THAT(text, testing::HasSubstr("SOSNA/1"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("EKG"))); // no recoding: the service cell stays empty
    // No period was set on the report, so its line is not printed at all.
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("Data:")));

    const QDate day(2025, 3, 1);
    EXPECT_EQ(PeriodText({}, {}), "");
    EXPECT_EQ(PeriodText({}, day), "do 2025-03-01");
    EXPECT_EQ(PeriodText(day, {}), "od 2025-03-01");
    EXPECT_EQ(PeriodText(day, day.addDays(30)), "od 2025-03-01 do 2025-03-31");
    EXPECT_EQ(PeriodText(day, day.addDays(-1)), "2025-03-01"); // an end before the start is left out
}
