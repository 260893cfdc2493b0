/*
 * Imports trade product catalogues and checks the units and substance groups in wart_kodowa, the
 * products in ps_sl_prod_handl and their tariff periods in ps_sl_prod_handl_taryfa. Units and
 * groups come first in the file because products draw on them: a product without a unit of its own
 * takes its group's. The tests cover a repeated import, the joining of tariff periods, and a
 * product that fails and takes the whole catalogue with it.
 */
#include "dictionary_fixture.h"

namespace {

QString Catalogue(const QString& body, const QString& version = "2.5")
{
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="PRH" wersja="%2" nr-gen="44" czas-gen="2011-03-05T14:07:09">
%1
</komunikat>)")
        .arg(body, version);
}

// The group names its unit "mg" while the unit's code is "MG". Product 200 belongs to a group that
// is not defined, has an amount that is no number and a tariff outside any catalogue; product 100
// carries a second group attribute, "X", that must not win over "G1".
const QString kCatalogue = R"(
<jednostka-miary kod="MG" nazwa="miligram"/>
<jednostka-miary kod="ml" nazwa="mililitr" status="N"/>
<grupa-substancji kod="G1" nazwa="Paracetamol" jednostka="mg"/>
<pozycja kod="200" grupa-substancji="BRAK" jedn-subst="g" nazwa="Sól" ilosc-subst="dużo" lb-sztuk="1">
 <taryfa data-od="2011-02-01" data-do="2011-12-31" taryfa-bazowa="1" lb-roz-jednostek="2"/>
</pozycja>
<pozycja kod="100" ean="5909990000001" symbol="S1" grupa-substancji-kod="X" grupa-substancji="G1" nazwa="Apap"
 postac="tabl." dawka="500 mg" opak="12" podm-odp="Polfa" ilosc-subst="0.5" lb-sztuk="12" status="A">
 <katalog kod-katalogu="1d"><taryfa data-od="2011-01-01" taryfa-bazowa="12.50" lb-roz-jednostek="1"/></katalog>
</pozycja>
)";

class ProductCatalogue : public DictionaryImport<DatabaseTest> {
protected:
    // A period without a start sorts first, as the earliest one. Amounts come back with a decimal
    // comma, so 12.50 in the file reads 12,5 here.
    static QString Tariffs(int product = 100)
    {
        return RowsText("SELECT kod_katalogu, data_od, data_do, taryfa_bazowa FROM ps_sl_prod_handl_taryfa "
                        "WHERE kod_leku = :0 ORDER BY data_od NULLS FIRST",
                        product);
    }
};

TEST_F(ProductCatalogue, UnitsGroupsProductsAndTariffsAreStoredOnceHoweverOftenTheyCome)
{
    // The second round meets the rows stored by the first and must leave exactly the same
    // contents, with no duplicates.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Import(Catalogue(kCatalogue))) << Report().toStdString();
        // A missing status is stored as "A", while the "N" given for ml is kept.
        EXPECT_EQ(RowsText("SELECT slownik, kod, nazwa, status, dane_dod1 FROM wart_kodowa "
                           "WHERE slownik LIKE 'PRH%' ORDER BY 1, 2"),
                  "PRH_GR_SUBST|G1|Paracetamol|A|mg; PRH_JEDN_MIARY|MG|miligram|A|; PRH_JEDN_MIARY|ml|mililitr|N|");
        // Product 100 takes its group's unit, found whatever the case of its code; 200 has its own, and a number
        // that is none leaves its column empty.
        EXPECT_EQ(RowsText("SELECT kod_leku, grupa_substancji, jedn_subst, ilosc_subst, liczba_sztuk, nazwa_podm, "
                           "opakowanie, ean FROM ps_sl_prod_handl ORDER BY 1"),
                  "100|G1|miligram|0,5|12|Polfa|12|5909990000001; 200|BRAK|g||1|||");
        EXPECT_EQ(Tariffs(100), "1d|2011-01-01||12,5");
        // A tariff before any catalogue has none.
        EXPECT_EQ(Tariffs(200), "|2011-02-01|2011-12-31|1");
    }
    // Unlike messages that may be imported once, the same catalogue is accepted again and logged
    // again.
    EXPECT_EQ(Log(), "O|; O|");
    // The message carries nr-gen 44, yet the log holds 0 as the generation; the version is the one
    // from the message.
    EXPECT_EQ(RowsText("SELECT komunikat_typ, komunikat_wersja, nr_generacji, oddzial_nfz, kod_swiadcz FROM "
                       "ps_importy_log LIMIT 1"),
              "PRH|2.5|0|07|070001");
}

/// A new period ends the one it follows on the day before it starts, and leaves later ones alone; a period that
/// starts where a stored one starts replaces it.
TEST_F(ProductCatalogue, ANewTariffPeriodEndsOnlyThePeriodItFollows)
{
    ASSERT_TRUE(Import(Catalogue(kCatalogue)));
    // Added to the imported period from 2011-01-01 are an earlier one with no start, a later one
    // from 2011-09-01, and an open one in another catalogue, 1x. None of these three may change.
    db::Execute(R"(INSERT INTO ps_sl_prod_handl_taryfa (kod_leku, kod_katalogu, data_od, data_do, taryfa_bazowa)
                   VALUES (100, '1d', NULL, '2010-12-31', 9), (100, '1d', '2011-09-01', NULL, 14),
                          (100, '1x', '2011-01-01', NULL, 3))");
    // The tariff stands after the closed catalogue element, not inside it, and still belongs to
    // 1d: the last catalogue named holds. The product gives its own unit because it names no group
    // to take one from.
    const auto tariff = [](const QString& from, const QString& amount) {
        return Catalogue(QString(R"(<pozycja kod="100" jedn-subst="mg"><katalog kod-katalogu="1d"/>
                                    <taryfa data-od="%1" taryfa-bazowa="%2" lb-roz-jednostek="1"/></pozycja>)")
                             .arg(from, amount));
    };
    // The period from 2011-01-01 was open and now ends on 2011-04-30, the day before the new
    // start.
    ASSERT_TRUE(Import(tariff("2011-05-01", "13"))) << Report().toStdString();
    EXPECT_EQ(Tariffs(), "1d||2010-12-31|9; 1d|2011-01-01|2011-04-30|12,5; 1x|2011-01-01||3; "
                         "1d|2011-05-01||13; 1d|2011-09-01||14");
    // The start is already stored, so the amount changes from 13 to 13,25 and the number of rows
    // stays at five.
    ASSERT_TRUE(Import(tariff("2011-05-01", "13.25")));
    EXPECT_EQ(Tariffs(), "1d||2010-12-31|9; 1d|2011-01-01|2011-04-30|12,5; 1x|2011-01-01||3; "
                         "1d|2011-05-01||13,25; 1d|2011-09-01||14");
}

TEST_F(ProductCatalogue, AProductThatCannotBeStoredFailsTheWholeCatalogue)
{
    struct Case {
        QString product, text;
    };
    // In turn: no unit and an unknown group, a code that is no number, and an amount written with
    // a comma where the file format uses a point. An empty text means that the report is not
    // checked for that case.
    const Case cases[] = {
        {R"(<pozycja kod="300" grupa-substancji="G9" nazwa="Bez jednostki"/>)",
         "[Błąd krytyczny] Nie można wyznaczyć jednostki dla pozycji: 300"},
        // Not a duplicate: the import must not end well without the product.
        {R"(<pozycja kod="A-300" jedn-subst="g" nazwa="Zły kod"/>)", ""},
        {R"(<pozycja kod="300" jedn-subst="g"><taryfa data-od="2011-01-01" taryfa-bazowa="1,5"/></pozycja>)",
         "Błąd konwersji (1,5)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.product.toStdString());
        // The unit before the product is correct and read first, so its absence below shows that
        // the failure undoes earlier parts of the file too.
        EXPECT_FALSE(Import(Catalogue(R"(<jednostka-miary kod="KG" nazwa="kilogram"/>)" + test.product)));
        EXPECT_THAT(RowsText("SELECT status_importu FROM ps_importy_log ORDER BY id_importu DESC LIMIT 1"), "B");
        if (!test.text.isEmpty()) {
            EXPECT_THAT(Report(), HasText(test.text));
        }
        EXPECT_EQ(RowsText("SELECT count(*) FROM ps_sl_prod_handl"), "0");
        EXPECT_EQ(RowsText("SELECT count(*) FROM wart_kodowa WHERE slownik = 'PRH_JEDN_MIARY'"), "0");
    }
}

} // namespace
