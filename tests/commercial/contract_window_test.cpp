/*
 * Walks contracts through their life in the contract window: saved as an offer, signed, changed by
 * annexes, terminated, and given beneficiaries. The tests set fields on the page of the version
 * shown, fill its first package and save with Zatwierdź; signing is a separate step that follows a
 * save. The database is then asked for the stored status, prices and beneficiaries. The
 * beneficiaries come into being when their tab is first shown, so a test must go to that tab
 * before it uses them.
 */
#include "billing.h"
#include "commercial/forms/contracts/beneficiaries.h"
#include "commercial/forms/contracts/contract_package.h"
#include "commercial/forms/contracts/contract_page.h"
#include "commercial/forms/contracts/contract_window.h"
#include "commercial/package.h"
#include "data/datasets/accept_errors.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "support/messages.h"
#include "support/screens/shell.h"

namespace {

class ContractWindow : public DemoTest {
protected:
    static int ServiceId(const QString& code)
    {
        return db::Scalar<int>("SELECT id_uslugi FROM kom_uslugi WHERE kod = :0", code);
    }

    /// A package of the page with one service at that price, of which the patient pays a fifth.
    static void FillPackage(TfKomUmowa& page, const QString& name, int price)
    {
        // The page must hold a package form already, as the first one is filled rather than a new
        // one added. The fee is given both ways and the two must agree: a price of 100 gives 20
        // percent and 20.
        TfKomPakietUmowy& package = *page.PackageForm(0);
        package.Field("nazwa") = name;
        package.Services().AppendRow({{"id_uslugi", ServiceId("EKG")},
                                      {"kod", "EKG"},
                                      {"nazwa", "EKG"},
                                      {"cena", price},
                                      {"stawka_ptu", "A"},
                                      {"oplata_pac_pr", 20},
                                      {"oplata_pac_zl", Decimal(price) / Decimal(5)}});
    }

    // contracts_in_force chooses the version valid on that day, so an annex can change the answer
    // from its first day on. The query expects one EKG row in that version, which holds while one
    // package includes the service.
    static Decimal PriceOn(const QString& number, QDate day)
    {
        return db::Scalar<Decimal>(R"(
            SELECT s.cena FROM contracts_in_force(:1) v
              JOIN kom_pakiet_umowy_dane d ON d.id_umowy = v.id_umowy
              JOIN kom_pakiet_umowy_uslugi s ON s.id_upak = d.id_upak
              JOIN kom_uslugi u ON u.id_uslugi = s.id_uslugi
             WHERE v.nr_umowy = :0 AND u.kod = 'EKG')",
                                   number, day);
    }

    /// The first annex of the base, open in the window, accepted and signed.
    void SignFirstAnnex(int base)
    {
        // Saving comes first and leaves an offer; signing then turns O into P after the question
        // is answered with Yes.
        shell.Click("Zatwierdź");
        ExpectMessage("Po podpisaniu aneksu modyfikacja jego warunków będzie możliwa jedynie poprzez dodanie kolejnego",
                      Answer::Yes);
        shell.Click("Podpisz");
        EXPECT_EQ(db::Scalar<QString>("SELECT status FROM kom_umowy WHERE id_umowy_podst = :0 AND nr_aneksu = 1", base),
                  "P");
    }

    /// A family package of the base contract, at 50, beside its staff's.
    static int AddFamilyPackage(int base)
    {
        // The package belongs to the contract family through id_umowy_podst, while its price
        // belongs to one version through id_umowy, so it takes a row in each table. No services
        // are put into it.
        const int family = db::Scalar<int>(
            "INSERT INTO kom_umowa_pakiety (id_umowy_podst, nazwa) VALUES (:0, 'Pakiet rodzinny') RETURNING id_pakietu",
            base);
        db::Execute("INSERT INTO kom_pakiet_umowy_dane (id_umowy, id_pakietu, cena) VALUES (:0, :1, 50)", base, family);
        return family;
    }

    /// The window of the base contract, on the tab of its beneficiaries.
    TfKomUmowaZbiorcza& BeneficiariesOf(int base)
    {
        // The same id is given twice, as the base contract and as the version to show. The tab
        // must be opened before Beneficiaries() is used: until then it returns null.
        shell.Start(4103, {{"id_umowy_podst", base}, {"id_umowy", base}});
        auto& window = shell.MainForm<TfKomUmowaZbiorcza>();
        shell.GoToTab("Beneficjenci");
        return window;
    }

    // A member, so each test gets a shell of its own, and the helpers above work on the same one
    // as the test.
    RunningShell shell{{TPF_Komercja}};
};

} // namespace

TEST_F(ContractWindow, ANewClosedContractIsSavedAsAnOfferSignedAndThenListsItsBeneficiaries)
{
    shell.Start(4102);
    auto& window = shell.MainForm<TfKomUmowaZbiorcza>();
    EXPECT_EQ(window.GetFormTitle(), "Nowa umowa");
    TfKomUmowa& page = *window.ShownVersion();
    // The contract number is what the rest of the test finds the row by. The start lies five days
    // back, so the signed contract is already in force and PriceOn finds 100 for today.
    page.Master().Set({{"nr_umowy", "U/1/2025"},
                       {"nazwa", "Badania pracowników"},
                       {"wariant", "Z"},
                       {"id_kontr", Contractor()},
                       {"data_podp", Today().addDays(-10)},
                       {"data_pocz", Today().addDays(-5)}});
    FillPackage(page, "Pakiet badań", 100);
    shell.Click("Zatwierdź");
    ASSERT_EQ(db::Scalar<QString>("SELECT status FROM kom_umowy WHERE nr_umowy = 'U/1/2025'"), "O");
    EXPECT_EQ(db::Scalar<int>(R"(SELECT count(*) FROM kom_pakiet_umowy_uslugi s
                                   JOIN kom_pakiet_umowy_dane d USING (id_upak)
                                   JOIN kom_umowy u USING (id_umowy) WHERE u.nr_umowy = 'U/1/2025')"),
              1);
    // The title changes once the new contract has been stored.
    EXPECT_EQ(window.GetFormTitle(), "Dane umowy");

    ExpectMessage("Po podpisaniu umowy modyfikacja jej warunków będzie możliwa jedynie poprzez dodanie aneksu.",
                  Answer::Yes);
    shell.Click("Podpisz");
    EXPECT_EQ(db::Scalar<QString>(R"(SELECT s.nazwa_statusu FROM kom_umowy u JOIN kom_umowy_stan s USING (id_umowy)
                                      WHERE u.nr_umowy = 'U/1/2025')"),
              "Podpisana");
    EXPECT_EQ(PriceOn("U/1/2025", Today()), Decimal(100));
    // Signed and closed, the contract lists whom it covers; with one package there is nothing more to choose.
    EXPECT_FALSE(shell.CanClick("Dodaj aneks") && window.ShownVersion()->IsOffer());
    shell.GoToTab("Beneficjenci");
    EXPECT_NE(window.Beneficiaries(), nullptr);
}

TEST_F(ContractWindow, AnEditThatAnotherDeskOvertookIsRefusedAndStaysOnScreen)
{
    shell.Start(4102);
    auto& window = shell.MainForm<TfKomUmowaZbiorcza>();
    window.ShownVersion()->Master().Set({{"nr_umowy", "U/2/2025"},
                                         {"nazwa", "Badania okresowe"},
                                         {"id_kontr", Contractor()},
                                         {"data_podp", Today().addDays(-10)},
                                         {"data_pocz", Today().addDays(-5)}});
    FillPackage(*window.ShownVersion(), "Pakiet badań", 100);
    shell.Click("Zatwierdź");
    const auto stored = [] { return db::Scalar<QString>("SELECT nazwa FROM kom_umowy WHERE nr_umowy = 'U/2/2025'"); };
    ASSERT_EQ(stored(), "Badania okresowe");

    // Two edits start from the same stored name: this one stays unsaved on screen while the other
    // station stores its own, so the save below finds a row that is no longer the one it read.
    window.ShownVersion()->Master().Set({{"nazwa", "Badania wstępne"}});
    database.AtAnotherStation(
        [] { db::Execute("UPDATE kom_umowy SET nazwa = 'Badania kontrolne' WHERE nr_umowy = 'U/2/2025'"); });
    // The last argument runs with the message and checks that the transaction has ended by then,
    // so a user who leaves the message open doesn't keep rows locked.
    ExpectMessage("zmodyfikowane lub usunięte przez innego użytkownika", Answer::Ok,
                  [] { EXPECT_FALSE(db::IsTransactionOpen()); });
    shell.Click("Zatwierdź");
    EXPECT_EQ(stored(), "Badania kontrolne");
    EXPECT_EQ(window.ShownVersion()->Field("nazwa").AsString(), "Badania wstępne") << "what was typed stays on screen";
}

TEST_F(ContractWindow, AnEmptyAnnexTakesTheBaseContractorAndIsSignedWithItsNewPrice)
{
    const int base = db::Scalar<int>("SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1'");
    shell.Start(4103, {{"id_umowy_podst", base}, {"id_umowy", base}});
    auto& window = shell.MainForm<TfKomUmowaZbiorcza>();
    ExpectDialog([](FormDriver& choice) { choice.Click("Pusty aneks"); });
    shell.Click("Dodaj aneks");
    TfKomUmowa& annex = *window.ShownVersion();
    ASSERT_TRUE(annex.IsAnnex());
    EXPECT_EQ(annex.Field("id_kontr").AsInt(), Contractor());
    // While the new annex is open and unsaved, a second one can't be added.
    EXPECT_FALSE(shell.CanClick("Dodaj aneks"));
    // Signed today but starting tomorrow, so today's price is still the base's 40 and 110 applies
    // from tomorrow.
    annex.Master().Set({{"data_podp", Today()}, {"data_pocz", Today().addDays(1)}});
    FillPackage(annex, "Pakiet pracowniczy", 110);
    SignFirstAnnex(base);
    EXPECT_EQ(PriceOn("SOSNA/1", Today()), Decimal(40));
    EXPECT_EQ(PriceOn("SOSNA/1", Today().addDays(1)), Decimal(110));
    // The package of the same name is the same package of the family, so its beneficiaries keep it.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_umowa_pakiety WHERE id_umowy_podst = :0", base), 1);
}

TEST_F(ContractWindow, AnAnnexCopiedFromTheBaseChangesThePriceFromItsFirstDay)
{
    const int base = db::Scalar<int>("SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1'");
    shell.Start(4103, {{"id_umowy_podst", base}, {"id_umowy", base}});
    auto& window = shell.MainForm<TfKomUmowaZbiorcza>();
    ExpectDialog([](FormDriver& choice) {
        choice.Grid().Select("Umowa podstawowa");
        choice.Click("Wybierz");
    });
    shell.Click("Dodaj aneks");
    TfKomUmowa& annex = *window.ShownVersion();
    ASSERT_TRUE(annex.IsAnnex());
    EXPECT_EQ(annex.Field("id_kontr").AsInt(), Contractor());
    Dataset& services = annex.PackageForm(0)->Services();
    // Locate moves to the row that is edited next, so the test stops here if the service was not
    // copied.
    ASSERT_TRUE(services.Locate("id_uslugi", ServiceId("EKG"))) << "the base's services are copied";
    services.Edit();
    // The new amount keeps the patient's fifth: 20 percent of 110 is 22.
    services["cena"] = 110;
    services["oplata_pac_zl"] = 22;
    services.Post();
    annex.Master().Set({{"data_podp", Today()}, {"data_pocz", Today().addDays(1)}});
    SignFirstAnnex(base);
    EXPECT_EQ(PriceOn("SOSNA/1", Today()), Decimal(40));
    EXPECT_EQ(PriceOn("SOSNA/1", Today().addDays(1)), Decimal(110));
    EXPECT_EQ(
        db::Scalar<int>(R"(SELECT count(*) FROM kom_pakiet_umowy_uslugi s JOIN kom_pakiet_umowy_dane d USING (id_upak)
                                   JOIN kom_umowy u USING (id_umowy) WHERE u.id_umowy_podst = :0 AND u.nr_aneksu = 1)",
                        base),
        db::Scalar<int>("SELECT count(*) FROM kom_pakiet_pozycje"))
        << "the annex holds every service of the base";
}

TEST_F(ContractWindow, SigningWithAMissingFieldLeavesTheVersionAnOffer)
{
    shell.Start(4102);
    auto& window = shell.MainForm<TfKomUmowaZbiorcza>();
    TfKomUmowa& page = *window.ShownVersion();
    // An offer may be saved without a contractor and a signing date. Signing is stricter, and the
    // message names the date although the contractor is empty too.
    page.Master().Set({{"nr_umowy", "U/2/2025"}, {"nazwa", "Bez kontrahenta"}, {"data_pocz", Today()}});
    FillPackage(page, "Pakiet", 50);
    shell.Click("Zatwierdź");
    ExpectMessage("Brak daty podpisania.");
    shell.Click("Podpisz");
    EXPECT_EQ(db::Scalar<QString>("SELECT status FROM kom_umowy WHERE nr_umowy = 'U/2/2025'"), "O");
    EXPECT_TRUE(window.ShownVersion()->IsOffer());
}

TEST_F(ContractWindow, APatientAddedToAClosedContractIsOneBeneficiaryOfItsOnlyPackage)
{
    const int base = db::Scalar<int>("SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1'");
    const QString surname = db::Scalar<QString>("SELECT nazwisko FROM pacjent WHERE id_pac = 12");
    shell.Start(4103, {{"id_umowy_podst", base}, {"id_umowy", base}});
    auto& window = shell.MainForm<TfKomUmowaZbiorcza>();
    shell.GoToTab("Beneficjenci");
    TfKomBeneficjenciUmowy* beneficiaries = window.Beneficiaries();
    ASSERT_NE(beneficiaries, nullptr);
    FormDriver page(*beneficiaries);
    EXPECT_EQ(page.Grid().RowCount(), 10);
    // Captures by reference, which works because the handler runs during the click below, while
    // surname is still alive.
    ExpectDialog([&](FormDriver& chooser) { chooser.Grid().Select(surname).DoubleClick(); });
    page.Click("Dodaj beneficjenta...");
    // The row appears in the grid at once, and Zatwierdź stores it. The contract has one package,
    // so nothing asks for a choice and the patient gets exactly one row: 10 + 1 = 11.
    EXPECT_EQ(page.Grid().RowCount(), 11);
    shell.Click("Zatwierdź");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_umowa_beneficjenci WHERE id_pac = 12"), 1);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_umowa_beneficjenci"), 11);
}

TEST_F(ContractWindow, ThePatientsFeeFollowsThePriceAndTheDiscountIsGivenOneWay)
{
    auto package = OpenForm<TfKomPakietUmowy>({.keys = {{}, "O"}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    Dataset& services = package->Services();
    services.Append();
    services.Set({{"id_uslugi", ServiceId("EKG")}, {"cena", 200}});
    // With a price set, either side of the fee gives the other: 50 of 200 is 25 percent, and 10
    // percent of 200 is 20. The side written last wins.
    services["oplata_pac_zl"] = 50;
    EXPECT_EQ(services["oplata_pac_pr"].AsInt(), 25);
    services["oplata_pac_pr"] = 10;
    EXPECT_EQ(services["oplata_pac_zl"].AsDecimal(), Decimal(20));
    services.Post();

    services.Append();
    // The price is left empty, so the amount and the percent decide it: 30 is 20 percent of 150.
    services.Set({{"id_uslugi", ServiceId("PORADA")}, {"oplata_pac_zl", 30}});
    services["oplata_pac_pr"] = 20;
    EXPECT_EQ(services["cena"].AsDecimal(), Decimal(150)) << "without a price, the amount and percent give it";
    services.Post();

    // Two packages of a version whose names differ only in case are one too many.
    package->Field("nazwa") = "Pakiet Pracowniczy";
    EXPECT_THROW(package->ValidatePackage({"pakiet pracowniczy"}), EValidateError);
    EXPECT_NO_THROW(package->ValidatePackage({"Inny"}));
}

TEST_F(ContractWindow, TerminatingTheBaseStampsItsRunningAnnex)
{
    const int base = db::Scalar<int>("SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1'");
    // The annex is signed, started ten days ago and has no end, so it is running when its base is
    // terminated.
    const int annex = db::Scalar<int>(R"(
        INSERT INTO kom_umowy (id_umowy_podst, nr_umowy, nr_aneksu, status, rodzaj, wariant, data_podp, data_pocz, id_kontr)
        SELECT id_umowy, nr_umowy, 1, 'P', rodzaj, wariant, data_podp, current_date - 10, id_kontr
          FROM kom_umowy WHERE id_umowy = :0 RETURNING id_umowy)",
                                      base);
    // Registered before the button is clicked. Inside it, each refusal leaves the dialog open, so
    // one handler can go through them in turn: no date, then no reason, then the accepted
    // termination.
    ExpectDialog([](FormDriver& termination) {
        EXPECT_EQ(termination.Title(), "Rozwiązanie umowy");
        ExpectMessage("Brak daty rozwiązania.");
        termination.Click("Rozwiąż");
        termination.Fill("Data rozwiązania:", Today().addDays(30).toString(Qt::ISODate));
        ExpectMessage("Brak przyczyny rozwiązania.");
        termination.Click("Rozwiąż");
        termination.Fill("Przyczyna rozwiązania:", "Wypowiedzenie").Click("Rozwiąż");
    });
    shell.Start(4103, {{"id_umowy_podst", base}, {"id_umowy", base}});
    shell.Click("Rozwiąż");
    EXPECT_EQ(db::Scalar<QDate>("SELECT data_rozw FROM kom_umowy WHERE id_umowy = :0", annex), Today().addDays(30));
    EXPECT_EQ(db::Scalar<QString>("SELECT przyczyna_rozw FROM kom_umowy WHERE id_umowy = :0", annex), "Wypowiedzenie");
    // A contract that has been terminated can't be terminated again.
    EXPECT_FALSE(shell.CanClick("Rozwiąż"));
}

TEST_F(ContractWindow, TheBeneficiariesStandByNameWithEachOnesFamilyUnderItAndOneRowForAllTheirPackages)
{
    const int base = db::Scalar<int>("SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1'");
    const int family = AddFamilyPackage(base);
    // Antoni Lewandowski (101) holds both packages and brings Tomasz Lewandowski (7), Piotr Nowak (1), who is also a
    // beneficiary of his own, and Maria Kowalska (2), whose PESEL and id put her elsewhere than her name does;
    // Krzysztof Dąbrowski (105) brings Krzysztof Wiśniewski (3).
    db::Execute(R"(
        INSERT INTO kom_umowa_beneficjenci (id_pac, id_pakietu, id_pac_nadrz)
        VALUES (101, :0, NULL), (7, :0, 101), (1, :0, 101), (2, :0, 101), (1, 14, NULL), (3, 14, 105))",
                family);
    auto& window = BeneficiariesOf(base);
    ASSERT_NE(window.Beneficiaries(), nullptr);
    FormDriver page(*window.Beneficiaries());
    // Fifteen rows: the ten staff of the demo, one relative under patient 105, three under patient
    // 101, and patient 1 once more as a beneficiary of his own. Relatives are indented by three
    // spaces and sorted by name within their family. The two packages of patient 101 share one
    // row.
    EXPECT_EQ(page.Grid().Column("Nazwisko i imię"),
              QStringList({"Dąbrowski Krzysztof", "   Wiśniewski Krzysztof", "Jankowski Andrzej", "Kozłowska Katarzyna",
                           "Krawczyk Agnieszka", "Kwiatkowski Tomasz", "Lewandowski Antoni", "   Kowalska Maria",
                           "   Lewandowski Tomasz", "   Nowak Piotr", "Mazur Małgorzata", "Nowak Piotr",
                           "Szymański Piotr", "Woźniak Maria", "Zielińska Anna"}));
    // Gives a package's column as one line, with Nie shortened to a dash, so each position stands
    // for a row of the list above.
    const auto ticks = [&](const QString& package) {
        return page.Grid().Column(package).join(' ').replace("Nie", "-");
    };
    EXPECT_EQ(ticks("Pakiet pracowniczy"), "Tak Tak Tak Tak Tak Tak Tak - - - Tak Tak Tak Tak Tak");
    // Rows 7 to 10 are patient 101 and the three relatives. The second row of patient 1, number
    // 12, has no tick here, because it comes from the staff package alone.
    EXPECT_EQ(ticks("Pakiet rodzinny"), "- - - - - - Tak Tak Tak Tak - - - - -");
}

TEST_F(ContractWindow, TheBeneficiariesAreReadWhenTheirTabIsShownAndASaveOfAnotherTabKeepsThemAsTheyWere)
{
    const int base = db::Scalar<int>("SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1'");
    // Krzysztof Dąbrowski (105) brings Krzysztof Wiśniewski (3); the card numbers are no column of the tab.
    db::Execute(R"(
        INSERT INTO kom_umowa_beneficjenci (id_pac, id_pakietu, id_pac_nadrz, nr_karty)
        SELECT 3, id_pakietu, 105, 'SOS-3' FROM kom_umowa_pakiety WHERE id_umowy_podst = :0)",
                base);
    // Reads the card number too, which the tab doesn't show, so a save that rewrote the rows from
    // the grid alone would be noticed here.
    const auto stored = [] {
        return db::Column<QString>(R"(
            SELECT concat_ws(' ', id_pac, id_pakietu, id_pac_nadrz, nr_karty, uwagi) FROM kom_umowa_beneficjenci
             ORDER BY id_pac, id_pakietu)");
    };
    const std::vector<QString> before = stored();
    const auto contact = [base] {
        return db::Scalar<QString>("SELECT kontr_kontakt FROM kom_umowy WHERE id_umowy = :0", base);
    };
    shell.Start(4103, {{"id_umowy_podst", base}, {"id_umowy", base}});
    auto& window = shell.MainForm<TfKomUmowaZbiorcza>();
    EXPECT_EQ(window.Beneficiaries(), nullptr) << "the beneficiaries are read when their tab is first shown";

    // Saved with their tab never shown, and then with it shown in the middle of the edit.
    window.ShownVersion()->Master().Set({{"kontr_kontakt", "25 700 85 13"}});
    shell.Click("Zatwierdź");
    ASSERT_EQ(contact(), "25 700 85 13");
    EXPECT_EQ(stored(), before);

    // This edit is still unsaved when the tab is opened, so reading the beneficiaries must neither
    // lose it nor change what is stored.
    window.ShownVersion()->Master().Set({{"kontr_kontakt", "25 700 85 14"}});
    shell.GoToTab("Beneficjenci");
    ASSERT_NE(window.Beneficiaries(), nullptr);
    const QStringList names = FormDriver(*window.Beneficiaries()).Grid().Column("Nazwisko i imię");
    // The demo's ten and the one relative inserted above.
    EXPECT_EQ(names.size(), 11);
    EXPECT_TRUE(names.contains("   Wiśniewski Krzysztof"));
    shell.Click("Zatwierdź");
    ASSERT_EQ(contact(), "25 700 85 14");
    EXPECT_EQ(stored(), before);
    // Read again on the tab that was shown, with the same rows.
    ASSERT_NE(window.Beneficiaries(), nullptr);
    EXPECT_EQ(FormDriver(*window.Beneficiaries()).Grid().Column("Nazwisko i imię"), names);
}

TEST_F(ContractWindow, ALargeEmployersBeneficiariesComeByThePacketAndAreSavedWhole)
{
    const int base = db::Scalar<int>("SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1'");
    const int family = AddFamilyPackage(base);
    // Six hundred employees named Żuk stand after the demo's ten, the last of them bringing Antoni Lewandowski (101)
    // into the family package, so that the list outgrows its first packet and a family ends it. Krzysztof
    // Dąbrowski (105), the first row, holds both packages.
    db::Execute(R"(
        WITH staff AS (INSERT INTO pacjent (nazwisko, imiona)
                       SELECT 'Żuk', 'Pracownik ' || lpad(n::text, 3, '0') FROM generate_series(1, 600) n
                       RETURNING id_pac, imiona)
        INSERT INTO kom_umowa_beneficjenci (id_pac, id_pakietu, id_pac_nadrz)
        SELECT id_pac, 14, NULL FROM staff
        UNION ALL SELECT 101, :0, id_pac FROM staff WHERE imiona = 'Pracownik 600'
        UNION ALL SELECT 105, :0, NULL)",
                family);
    const auto stored = [] {
        return db::Column<QString>(R"(
            SELECT concat_ws(' ', id_pac, id_pakietu, id_pac_nadrz) FROM kom_umowa_beneficjenci ORDER BY 1)");
    };
    // The expected end state is the present one less a single row. Patient 105 has a null
    // id_pac_nadrz and concat_ws skips it, so the row reads as two numbers, the patient and the
    // package.
    std::vector<QString> expected = stored();
    std::erase(expected, QString("105 %1").arg(family));

    auto& window = BeneficiariesOf(base);
    ASSERT_NE(window.Beneficiaries(), nullptr);
    FormDriver page(*window.Beneficiaries());
    // 611 is 10 staff, 600 employees and 1 relative; the second package of patient 105 adds no
    // row.
    EXPECT_LT(page.Grid().RowCount(), 611) << "the first screen reads one packet";
    page.Grid().SelectRow(0);
    ASSERT_EQ(page.Grid().Cell("Nazwisko i imię"), "Dąbrowski Krzysztof");
    // A package's column is named p and its id. This one box is cleared while later packets are
    // still unread, so the comparison after the save shows that employees not yet read into the
    // grid keep their rows.
    window.Beneficiaries()->Master().Set({{QString("p%1").arg(family), false}});
    shell.Click("Zatwierdź");
    EXPECT_EQ(stored(), expected);
    // Read again, and to its end: the family that ends the list comes whole in a later packet.
    window.Beneficiaries()->Master().Last();
    // Last() has pulled in the remaining packets, so the column now holds the full list.
    const QStringList names = FormDriver(*window.Beneficiaries()).Grid().Column("Nazwisko i imię");
    ASSERT_EQ(names.size(), 611);
    // mid(608) takes the last three of the 611 rows. The numbers are padded to three digits, so
    // sorting by name is also sorting by number.
    EXPECT_EQ(names.mid(608), QStringList({"Żuk Pracownik 599", "Żuk Pracownik 600", "   Lewandowski Antoni"}));
}
