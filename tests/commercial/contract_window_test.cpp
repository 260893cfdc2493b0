#include "billing.h"
#include "commercial/forms/contracts/beneficiaries.h"
#include "commercial/forms/contracts/contract_package.h"
#include "commercial/forms/contracts/contract_page.h"
#include "commercial/forms/contracts/contract_window.h"
#include "commercial/package.h"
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

    RunningShell shell{{TPF_Komercja}};
};

} // namespace

TEST_F(ContractWindow, ANewClosedContractIsSavedAsAnOfferSignedAndThenListsItsBeneficiaries)
{
    shell.Start(4102);
    auto& window = shell.MainForm<TfKomUmowaZbiorcza>();
    EXPECT_EQ(window.GetFormTitle(), "Nowa umowa");
    TfKomUmowa& page = *window.ShownVersion();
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
    EXPECT_EQ(window.GetFormTitle(), "Dane umowy");

    ExpectMessage("Po podpisaniu umowy modyfikacja jej warunków będzie możliwa jedynie poprzez dodanie aneksu.",
                  Answer::Yes);
    shell.Click("Podpisz");
    EXPECT_EQ(db::Scalar<QString>(R"(SELECT s.nazwa_statusu FROM kom_umowy u JOIN kom_umowy_stan s USING (id_umowy)
                                      WHERE u.nr_umowy = 'U/1/2025')"),
              "Podpisana");
    EXPECT_EQ(PriceOn("U/1/2025", Today()), Decimal(100));
    // Signed and closed, the contract lists whom it covers; with one package there is nothing more to choose.
    ASSERT_NE(window.Beneficiaries(), nullptr);
    EXPECT_FALSE(shell.CanClick("Dodaj aneks") && window.ShownVersion()->IsOffer());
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
    EXPECT_FALSE(shell.CanClick("Dodaj aneks"));
    annex.Master().Set({{"data_podp", Today()}, {"data_pocz", Today().addDays(1)}});
    FillPackage(annex, "Pakiet pracowniczy", 110);
    shell.Click("Zatwierdź");

    ExpectMessage("Po podpisaniu aneksu modyfikacja jego warunków będzie możliwa jedynie poprzez dodanie kolejnego",
                  Answer::Yes);
    shell.Click("Podpisz");
    EXPECT_EQ(db::Scalar<QString>("SELECT status FROM kom_umowy WHERE id_umowy_podst = :0 AND nr_aneksu = 1", base),
              "P");
    EXPECT_EQ(PriceOn("SOSNA/1", Today()), Decimal(40));
    EXPECT_EQ(PriceOn("SOSNA/1", Today().addDays(1)), Decimal(110));
    // The package of the same name is the same package of the family, so its beneficiaries keep it.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_umowa_pakiety WHERE id_umowy_podst = :0", base), 1);
}

TEST_F(ContractWindow, SigningWithAMissingFieldLeavesTheVersionAnOffer)
{
    shell.Start(4102);
    auto& window = shell.MainForm<TfKomUmowaZbiorcza>();
    TfKomUmowa& page = *window.ShownVersion();
    page.Master().Set({{"nr_umowy", "U/2/2025"}, {"nazwa", "Bez kontrahenta"}, {"data_pocz", Today()}});
    FillPackage(page, "Pakiet", 50);
    shell.Click("Zatwierdź");
    ExpectMessage("Brak daty podpisania.");
    shell.Click("Podpisz");
    EXPECT_EQ(db::Scalar<QString>("SELECT status FROM kom_umowy WHERE nr_umowy = 'U/2/2025'"), "O");
    EXPECT_TRUE(window.ShownVersion()->IsOffer());
}
