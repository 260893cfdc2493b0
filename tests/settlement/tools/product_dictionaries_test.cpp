/*
 * Checks the two yearly product dictionaries of the contract. The form of contract products lists
 * those with a plan in the key year, can be narrowed to one month, and writes PKWiU and unit back
 * to the dictionary. The form of unit products is opened for reading and checked for its title and
 * content.
 */
#include "../positions_fixture.h"

#include "settlement/forms/tools/product_dictionaries.h"
#include "support/screens/form_driver.h"

namespace {

/// Product P1 is planned in every month of 2012; P2 is in the dictionary and in no plan; P3 only in May.
class ProductDictionaries : public PositionsTest {
protected:
    ProductDictionaries()
    {
        // P1 and its plan come from the base fixture. P3 gets its one plan row in month 5, so any
        // other month hides it.
        db::Execute(R"(
            INSERT INTO ps_sl_prod_kontr (rok, kod_prod, nazwa) VALUES (2012, 'P2', 'Bez planu'), (2012, 'P3', 'Majowy');
            INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu, umowa_cena)
            VALUES (2012, 'U-NEW', 'U-NEW-3', 'P3', 1, 5, 1, 10))");
    }
};

} // namespace

TEST_F(ProductDictionaries, ThePlannedProductsOfTheYearTakeTheirPkwiuAndUnit)
{
    auto form = OpenForm<TfROZLEdycjaSluProdKontr>({.keys = {2012}, .allow = Op::Refresh | Op::Edit});
    EXPECT_EQ(form->GetFormTitle(), "Produkty kontraktowe z roku 2012");
    EXPECT_EQ(form.Grid().Column("Kod"), QStringList({"P1", "P3"})) << "P2 is in no plan";
    form.Fill("Miesiąc:", "Marzec");
    EXPECT_EQ(form.Grid().Column("Kod"), QStringList{"P1"}) << "P3 is planned for May only";
    form.Focus("Miesiąc:").Press("Delete");
    EXPECT_EQ(form.Grid().Column("Kod"), QStringList({"P1", "P3"})) << "every month again";

    // The first record is P1, as the list above shows.
    form->Master().First();
    form->Master().Edit();
    form->Field("pkwiu") = "86.22.19";
    form->Field("jm") = "porada";
    form->Master().Post();
    form.Press("F9");
    Settle();
    // Read from the table, so the edit is known to be saved. P2 appears here because the query
    // ignores plans, and the empty fields of P2 and P3 show that the edit touched one row.
    EXPECT_EQ(RowsText("SELECT kod_prod, pkwiu, jm FROM ps_sl_prod_kontr WHERE rok = 2012 ORDER BY kod_prod"),
              "P1|86.22.19|porada; P2||; P3||");
}

TEST_F(ProductDictionaries, TheUnitProductsOfTheYearAreListed)
{
    auto form = OpenForm<TfROZLEdycjaSluProdJedn>({.keys = {2012}, .allow = Op::Refresh});
    EXPECT_EQ(form->GetFormTitle(), "Produkty jednostkowe z roku 2012");
    EXPECT_EQ(form.Grid().Column("Kod"), QStringList{"J1"});
}
