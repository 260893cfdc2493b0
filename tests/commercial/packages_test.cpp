/*
 * Tests the form of a service package: how price, percentage and amount follow each other in a
 * row, how limits are checked on saving, how a package is copied, and which services the chooser
 * offers. The form is opened directly for a logged-on user, without the shell, and its results are
 * read from the grid or from the position table.
 */
#include "commercial/forms/packages/packages.h"
#include "commercial/package.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"
#include "support/screens/logged_on.h"

namespace {

class Packages : public DemoTest {
protected:
    static int DemoPackage() { return db::Scalar<int>("SELECT min(id_pakietu) FROM kom_pakiety"); }
    // The keys decide what opens: a package id in first place opens that package, while an empty
    // first key with an id in second place starts a copy of it.
    auto Open(std::vector<Variant> keys, Op start)
    {
        return OpenForm<TfKomPakiet>({.keys = std::move(keys), .start = start, .allow = Op::Refresh | Op::Edit});
    }

    LoggedOnUser user{{TPF_Komercja}};
};

} // namespace

TEST_F(Packages, ThePatientsShareFollowsThePrice)
{
    auto form = Open({DemoPackage()}, Op::Refresh);
    GridDriver grid = form.Grid();
    // 25 percent of 80,00 gives the 20,00 expected below.
    grid.Select("EKG").Fill("Cena", "80,00").Fill("%", "25");
    EXPECT_EQ(grid.Cell("kwota"), "20,00");
    // Typing the amount works backwards to a whole percentage: 30 / 80 is 37.5, shown as 38, and
    // 10 / 80 is 12.5, shown as 12.
    grid.Fill("kwota", "30,00");
    EXPECT_EQ(grid.Cell("%"), "38") << "37.5 goes to the even neighbour";
    grid.Fill("kwota", "10,00");
    EXPECT_EQ(grid.Cell("%"), "12") << "12.5 goes to the even neighbour";
    // A new price is multiplied by the rounded percentage: 12 percent of 40,00 is 4,80, not the
    // 5,00 that 12.5 percent would give.
    grid.Fill("Cena", "40,00");
    EXPECT_EQ(grid.Cell("kwota"), "4,80");
    // At a price of zero there is no percentage to work out, so it shows 0 and the typed amount
    // stays.
    grid.Fill("Cena", "0,00").Fill("kwota", "5,00");
    EXPECT_EQ(grid.Cell("%"), "0");
    EXPECT_EQ(grid.Cell("kwota"), "5,00");
}

TEST_F(Packages, ALimitNeedsItsPeriodAndAServiceAddedAgainStartsAfresh)
{
    // Each position gets values unlike the catalogue's, so a row that kept its old price, share or
    // limit would show up when EKG is added again.
    db::Execute("UPDATE kom_pakiet_pozycje SET limit_wartosc = 3, limit_okres = 'M', cena = 1, oplata_pac_pr = 50, "
                "oplata_pac_zl = 0.5");
    auto form = Open({DemoPackage()}, Op::Refresh);
    ExpectDialog([](FormDriver& chooser) { chooser.Grid().Select("EKG spoczynkowe z opisem").DoubleClick(); });
    form.Click("Dodaj usługę...");
    form.Grid().Select("EKG");
    EXPECT_EQ(form.Grid().Rows().first(), "EKG | EKG spoczynkowe z opisem | 40,00 | E | 0 | 0,00 |  |  | Nie");

    // Two halves of a limit: PORADA keeps its period without a value, which is accepted, while EKG
    // gets a value without a period, which is refused.
    form.Grid().Select("PORADA").Fill("Wartość", "");
    form.Grid().Select("EKG").Fill("Wartość", "5");
    ExpectMessage("Brak okresu limitu.");
    form.Press("F9");
    form.Grid().Fill("Wartość", "");
    form.Press("F9");
    // concat_ws leaves out nulls, so EKG ends after its amount and PORADA shows the period M with
    // no value before it.
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(concat_ws(' ', u.kod, p.cena, p.oplata_pac_zl, p.limit_wartosc, "
                                  "p.limit_okres), ', ' ORDER BY u.kod) FROM kom_pakiet_pozycje p "
                                  "JOIN kom_uslugi u USING (id_uslugi)"),
              "EKG 40.00 0.00, PORADA 1.00 0.50 M") << "a period without a value is kept";
}

TEST_F(Packages, ACopyHoldsEverythingButNeedsACodeOfItsOwn)
{
    // Fills the limit and the referral flag on EKG, so that the copy has these columns to carry
    // over too.
    db::Execute("UPDATE kom_pakiet_pozycje SET limit_wartosc = 4, limit_okres = 'R', czy_wymaga_skier = true "
                "WHERE id_uslugi = (SELECT id_uslugi FROM kom_uslugi WHERE kod = 'EKG')");
    auto form = Open({{}, DemoPackage()}, Op::New);
    EXPECT_EQ(form.Read("Kod:"), "PRACOWNIK");
    ExpectMessage("Pakiet o podanym kodzie już istnieje.");
    form.Press("F9");
    EXPECT_TRUE(form.HasFocus("Kod:"));
    // Typed in small letters, but found below as KOPIA, so the code is stored in capitals.
    form.Fill("Kod:", "kopia").Press("F9");
    const QString positions = "SELECT string_agg(concat_ws(' ', id_uslugi, cena, stawka_ptu, oplata_pac_pr, "
                              "oplata_pac_zl, limit_wartosc, limit_okres, czy_wymaga_skier), ', ' ORDER BY id_uslugi) "
                              "FROM kom_pakiet_pozycje JOIN kom_pakiety USING (id_pakietu) WHERE kod = :0";
    EXPECT_EQ(db::Scalar<QString>(positions, "KOPIA"), db::Scalar<QString>(positions, "PRACOWNIK"));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_pakiet_pozycje"), 4);
}

TEST_F(Packages, TheServiceChooserOffersNoComplexServiceToAPackage)
{
    db::Execute("INSERT INTO kom_uslugi (id_zakresu, kod, nazwa, czy_kompleksowa) "
                "SELECT id_zakresu, 'KOMPLEKS', 'Badanie kompleksowe', true FROM kom_zakresy_uslug WHERE kod = 'BADANIA'");
    db::Execute("UPDATE kom_uslugi SET czy_aktualna = false WHERE kod = 'ZASW'");
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_FALSE(chooser.Grid().Column("Kod").contains("ZASW"));
        // With outdated services shown as well, ZASW appears but KOMPLEKS does not, so it is par1
        // and not this filter that holds it back.
        chooser.Tick("Tylko aktualne", false).Press("F3");
        EXPECT_TRUE(chooser.Grid().Column("Kod").contains("ZASW"));
        EXPECT_FALSE(chooser.Grid().Column("Kod").contains("KOMPLEKS"));
        chooser.Click("Wyjście");
    });
    Slu().ChooseItemArray("QOLT&KOM_USLUGI", {}, {.par1 = "1"});
    // The same chooser without par1 does offer KOMPLEKS.
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_TRUE(chooser.Grid().Column("Kod").contains("KOMPLEKS"));
        chooser.Click("Wyjście");
    });
    Slu().ChooseItemArray("QOLT&KOM_USLUGI");
}
