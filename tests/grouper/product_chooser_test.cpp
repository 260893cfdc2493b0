/*
 * Checks how a stored grouping result is offered to the user and turned into an answer string.
 * StoreOutput writes the output XML and the set row that points to it; ReadGroupingResult then
 * loads them and opens the product dialog, which a driver operates in place of the user. The
 * gallery test opens the same form directly.
 */
#include "data/db.h"
#include "grouper/forms/product_chooser.h"
#include "grouper/logic/context.h"
#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/gallery.h"

namespace {

/// A grouped set whose local grouping failed and whose payer found A01.
void StoreOutput(int set)
{
    db::Execute(R"(
        INSERT INTO jgp_gruper_wersja (id_gruper, wersja, data_od, typ_grupera) VALUES (1051203, '5.6.12', '2012-01-01', 'SZP');
        INSERT INTO jgp_pp_katalog (id_gruper, katalog, kod_jgp, kod_produktu, nazwa) VALUES (1051203, '1a', 'A01', '5.51.01.0001001', 'Zabiegi wewnątrzczaszkowe'))");
    // The set number fills both the id of the set and the id of its service, so the answer for set
    // 40 begins with 40.
    db::Execute(R"(
        INSERT INTO jgp_xml (id, xml) VALUES (901, '<zestaw-swiadczen id-inst="1" id-zest-swiad="' || :0 || '" nr-wersji="1" lb-osobodni="0">'
            '<dane-zestawu><swiadczenie id-swiad="' || :0 || '"><jgp nr-wersji-grupera="5.6.12" kod-grupy="A01" typ-elem-kier=""'
            ' prod-jedn="5.51.01.0001001" taryfa="120" taryfa-dod="0" katalog="1a" typ-grupera="" status="+" status-jgp="2"/>'
            '</swiadczenie></dane-zestawu><problem gruper="L" waga="I" kod="4100001" opis="Lokalny grouper JGP nie jest dostępny."/>'
            '</zestaw-swiadczen>'))",
                set);
    db::Execute(R"(INSERT INTO jgp_zestaw (id_inst, id_opi, status, xml_wyj) VALUES ('1', :0, 15, 901))",
                set);
}

class ProductChoice : public DatabaseTest {};

} // namespace

TEST_F(ProductChoice, ThePayersGroupIsOfferedDespiteTheLocalProblem)
{
    StoreOutput(40);
    // The dialog handler has to be in place before ReadGroupingResult runs, because the dialog
    // opens inside that call.
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_TRUE(chooser.Shows("Błąd grupera lokalnego: Lokalny grouper JGP nie jest dostępny."));
        chooser.Grid().Select("A01");
        // The tariffs read as money; the answer keeps the grouper's own figures.
        EXPECT_EQ(chooser.Grid().Cell("Taryfa"), "120,00");
        EXPECT_EQ(chooser.Grid().Cell("Taryfa dod."), "0,00");
        chooser.Click("Wybierz");
    });
    const JgpChoice choice = TJGPHalvent::ReadGroupingResult(40);
    EXPECT_EQ(choice.result, 0);
    // The parts are the service id, product, grouper version, tariff, additional tariff and
    // status-jgp, split by dollar signs.
    EXPECT_EQ(choice.answer, "^40$5.51.01.0001001$5.6.12$120$0$2^");

    // An output with a payer's problem and no groups leads to a message that includes the payer's
    // text. Set 41 was never stored, so it gives the read error instead.
    db::Execute(R"(UPDATE jgp_xml SET xml = '<zestaw-swiadczen><problem gruper="N" opis="Brak uprawnień"/></zestaw-swiadczen>')");
    EXPECT_EQ(TJGPHalvent::ReadGroupingResult(40).message, "Brak grup JGP.\nBłąd grupera NFZ: Brak uprawnień");
    EXPECT_EQ(TJGPHalvent::ReadGroupingResult(41).message, "Błąd odczytu wyniku JGP");
}

TEST_F(Gallery, TfJGP_Produkty_Jedn)
{
    StoreOutput(40);
    Exhibit(*OpenForm<TfJGP_Produkty_Jedn>({.keys = {40, "1"}, .allow = Op::Refresh | Op::Choice}),
            "form-TfJGP_Produkty_Jedn");
}
