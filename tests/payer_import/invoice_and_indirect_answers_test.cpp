/*
 * Feeds XML messages to Import and compares the report lines and database rows that come out. One
 * test confirms invoices with messages built by Invoices; the other imports settlement positions
 * and prices them from plan rows that IndirectSettlement adds to the base fixture's data. Within a
 * test the imports share one database, so later expectations depend on the earlier calls and their
 * order. Both tests finish with a refused message, which must still leave a log row with status B
 * and the reason.
 */
#include "payer_answer_fixture.h"
#include "support/expectations.h"

namespace {

using InvoiceConfirmation = PayerAnswer;

QByteArray Invoices(const QString& branch, const QString& body)
{
    // The two-argument arg fills both places in one pass, so a "%1" inside the body would survive;
    // chained calls would replace it too. The literal starts right after the parenthesis because
    // an XML declaration must be the very first text.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="FZZ" wersja="1.02" oddz-nfz="%1" kod-swd="070001" nr-gen="5" czas-gen="2011-04-10T12:30:00">
%2
</komunikat>
)")
        .arg(branch, body)
        .toUtf8();
}

TEST_F(InvoiceConfirmation, EachInvoiceIsReportedWhateverTheOrderOfItsAttributes)
{
    // The status and the description stand before the number and the NIP they concern.
    const QString body = R"(<problem-kom opis="Brak podpisu" kod="K1"/>
<faktura status="0" nip="1234567890" nr-faktury="F/1"/>
<faktura opis="Zła kwota" status="1" kod="F2" nr-faktury="F/2" nip="9876543210"><poz-faktury opis="Cena" nr-poz="3"/></faktura>)";
    for (int time = 0; time < 2; ++time)
        ASSERT_TRUE(Import(Invoices("07", body))) << report.join('\n').toStdString();
    // mid(1) skips the opening report line. Four entries remain although two imports ran, so
    // report must hold the last import alone. Status 0 gives the "poprawne" line and status 1 the
    // "błędne" one, with the position's problem indented beneath its invoice.
    EXPECT_EQ(report.mid(1), QStringList({
                                 " [Problem komunikatu] Brak podpisu Kod: K1",
                                 " [Potwierdzenie poprawne] Faktura nr: F/1 NIP sprzedającego: 1234567890",
                                 " [Potwierdzenie błędne] Faktura nr: F/2 NIP sprzedającego: 9876543210 Zła kwota "
                                 "Kod: F2",
                                 "   [Problem pozycji faktury] Nr: 3 Cena",
                             }));
    // The same answer read twice is on record twice; one of another branch is refused.
    EXPECT_FALSE(Import(Invoices("08", body)));
    EXPECT_EQ(RowsText("SELECT komunikat_typ, oddzial_nfz, kod_swiadcz, nr_generacji, status_importu, blad_opis "
                       "FROM ps_importy_log ORDER BY id_importu"),
              "FZZ|07|070001|5|O|; FZZ|07|070001|5|O|; FZZ|08|070001|5|B|Niewłaściwy kod oddziału NFZ.");
}

class IndirectSettlement : public PayerAnswer {
protected:
    // The inserts run in the constructor, after the base constructor but before SetUp, so the
    // database must already be usable by then.
    IndirectSettlement()
    {
        db::Execute("INSERT INTO ps_pakiety (rok, id_pakietu) VALUES (2011, 15), (2011, 16), (2011, 17)");
        db::Execute(R"(
            INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_efekt)
            VALUES (2011, 15, 'J1', 1.5), (2011, 16, 'J1', 2.5), (2011, 17, 'J1', 3.5), (2011, 17, 'J2', 9))");
        // Two more distinguishers of the product in March, one dearer, in two packages of one price.
        db::Execute(R"(
            INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,
                                      umowa_cena)
            VALUES (2011, '07/1/11', 'P2', '02.1100.001.02', 2, 3, 16, 12),
                   (2011, '07/1/11', 'P3', '02.1100.001.02', 2, 3, 17, 12))");
    }
};

TEST_F(IndirectSettlement, PositionsArePricedFromThePlanAndTheFailureOfOneWritesNothing)
{
    const QString body = R"(<rach-dekl-poz umowa="07/1/11" rok="2011" miesiac="3" nr-aneksu="2">
<szablon-rach id-szablonu="701" typ-rach="1" typ-dok="F">
 <pozycje prod-kontr="02.1100.001.02" prod-jedn="J1" liczba="40"><z-listy ow-nfz="07" id-swd="070002" liczba="30"/><z-listy ow-nfz="08" id-swd="080001" liczba="10"/></pozycje>
 <pozycje prod-kontr="02.1100.001.02" wyroznik="1" prod-jedn="J1" liczba="5"/>
 <pozycje prod-kontr="02.9999.001.02" wyroznik="1" prod-jedn="J1" liczba="%1"/>
</szablon-rach>
</rach-dekl-poz>)";
    // The count is passed as text so that a word can stand where a number belongs. The generation
    // number tells the two imports apart in the log.
    const auto message = [&](int generation, const QString& count) {
        return Message("R_PRD", "4", "1.4", generation, QString(body).arg(count));
    };
    ASSERT_TRUE(Import(message(1, "7"))) << report.join('\n').toStdString();
    EXPECT_THAT(report.join('\n'), HasText("[Informacja] Import komunikatu rozliczenia świadczeń, rozliczanych "
                                           "pośrednio na podstawie deklaracji R_PRD\n[Informacja] Umowa: 07/1/11\n"
                                           "[Informacja] Miesiąc: 3"));
    // One row combines two XML levels: contract, year, month and annex come from rach-dekl-poz,
    // the template number and types from szablon-rach.
    EXPECT_EQ(RowsText("SELECT id_szablonu, umowa_rok, umowa_nr, miesiac, aneks_nr, typ_rach, typ_dok "
                       "FROM poz_szablon_rach"),
              "701|2011|07/1/11|3|2|1|F");
    // Distinguisher 0 takes the highest price of any, and the highest weight of its unit among that price's
    // packages; a product that the plan lacks has neither.
    EXPECT_EQ(RowsText("SELECT prod_kontr, wyroznik, lb_dekl, umowa_cena, waga_efekt FROM poz_szablon_rach_poz "
                       "ORDER BY lid_pozycji"),
              "02.1100.001.02|0|40|12|3,5; 02.1100.001.02|1|5|10|1,5; 02.9999.001.02|1|7||");
    EXPECT_EQ(RowsText("SELECT p.lb_dekl, l.kod_ow_nfz, l.id_swd, l.lb_zal_dekl FROM poz_szablon_rach_lst l "
                       "JOIN poz_szablon_rach_poz p USING (lid_pozycji) ORDER BY l.kod_ow_nfz"),
              "40|07|070002|30; 40|08|080001|10");

    // Clearing the first import's rows lets the zero counts below prove that the second wrote
    // nothing. Only the parent table is named, so its positions must disappear with it.
    db::Execute("DELETE FROM poz_szablon_rach");
    // The bad count sits in the last position, after two valid ones, so those must not remain
    // either.
    EXPECT_FALSE(Import(message(2, "siedem")));
    EXPECT_EQ(RowsText("SELECT count(*) FROM poz_szablon_rach"), "0");
    EXPECT_EQ(RowsText("SELECT count(*) FROM poz_szablon_rach_poz"), "0");
    EXPECT_EQ(RowsText("SELECT status_importu, blad_opis FROM ps_importy_log WHERE nr_generacji = 2"),
              "B|Błąd konwersji (siedem)");
}

} // namespace
