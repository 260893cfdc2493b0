/*
 * Feeds payer messages with bill templates through the import and checks the rows they leave in
 * the template, plan and settlement tables, together with the report lines and the import log.
 * Templates wraps a test's XML in a message for one contract, and Import processes it. One test
 * follows an accepted message through all these tables, the other shows that a refused one leaves
 * only its log entry and its report.
 */
#include "payer_answer_fixture.h"
#include "support/expectations.h"

namespace {

class BillTemplates : public PayerAnswer {
protected:
    // Puts the templates inside contract 07/1/11 and adds the two attributes of the calculation to
    // the root element. The generation number doubles as id-nalicz, which is why the report of
    // generation 1 names process 1.
    static QByteArray Templates(int generation, const QString& templates, const QString& kind = "0")
    {
        QByteArray message =
            Message("R_UMX", "2", "", generation, R"(<umowa nr-umowy="07/1/11">)" + templates + "</umowa>");
        // The trailing space in the search text keeps the replacement to the opening tag.
        return message.replace("<komunikat ", "<komunikat rodz-nalicz=\"" + kind.toUtf8() + "\" id-nalicz=\"" +
                                                  QByteArray::number(generation) + "\" ");
    }
};

TEST_F(BillTemplates, ANewTemplateIsStoredWithItsValuesAndTakesItsPositions)
{
    const int visit = AddVisit("Z1");
    // Three ways a position can be met: own is named by its local id, foreign by another
    // installation's number, and accepted already has status Z before the import.
    const int own = AddPosition(visit), foreign = AddPosition(visit), accepted = AddPosition(visit, "Z");
    db::Execute("UPDATE ps_rozliczenia SET nr_inst_rum = 'INST2', id_rozliczenia_ps = 77 WHERE id_rozliczenia = :0",
                foreign);
    // April is not in the plan: it is copied from March, the latest month before it, without a quantity.
    db::Execute("UPDATE ps_plan_umow SET umowa_cena = 12 WHERE miesiac = 3");
    // %1 is own and %2 is accepted. Neither carries id-inst, so they are looked up by local id,
    // while INST2 with 77 must lead to foreign and INST3 with 88 matches nothing.
    const QString body = QString(R"(<szablon-rach id-szablonu="901" typ-rach="1" typ-dok="2" rok="2011" miesiac="4">
<poz-umowy zakres-swiadcz="02.1100.001.02" wyroznik="1">
 <poz-umowy-ilosc cena-stawka="10.00" lb-jedn-rozlicz="3" oplata-plat="30.00">
  <poz-swiad id-inst="INST2" id-poz-rozl="77" nr-wersji-pr="1" lb-jedn-rozlicz="1"/>
  <poz-swiad id-inst="INST3" id-poz-rozl="88" nr-wersji-pr="1" lb-jedn-rozlicz="1"/>
  <poz-swiad id-poz-rozl="%1" nr-wersji-pr="1" lb-jedn-rozlicz="1" przyczyna-korekty="K"/>
  <poz-swiad id-poz-rozl="%2" nr-wersji-pr="1" lb-jedn-rozlicz="1"/>
 </poz-umowy-ilosc>
</poz-umowy>
<poz-umowy zakres-swiadcz="02.1100.001.03"><poz-umowy-wart oplata-plat="5.50"/></poz-umowy>
</szablon-rach>)")
                             .arg(own)
                             .arg(accepted);

    ASSERT_TRUE(Import(Templates(1, body))) << report.join('\n').toStdString();

    EXPECT_EQ(RowsText("SELECT id_szablonu, okres_rok, okres_nr, okres_typ, typ_rach, typ_dok, podtyp_dok, umowa_nr, "
                       "id_szablonu_kor FROM ps_szablon_rach"),
              "901|2011|4|M|1|2|0|07/1/11|");
    // April takes March's price of 12, not the template's 10.00, and its quantity is 0 where March
    // has 10.
    EXPECT_EQ(RowsText("SELECT miesiac, kod_pozycji, umowa_liczba, umowa_cena, id_pakietu, schemat_rozl "
                       "FROM ps_plan_umow WHERE miesiac >= 3 ORDER BY 1"),
              "3|P1|10|12|15|PLNR; 4|P1|0|12|15|PLNR");
    // The second contracted product has no distinguisher of its own, and no plan position.
    EXPECT_EQ(RowsText("SELECT kod_pozycji, prod_kontr, wyroznik, cena_stawka, lb_jedn_rozlicz, oplata_plat "
                       "FROM ps_szablon_rach_wart ORDER BY prod_kontr"),
              "P1|02.1100.001.02|1|10|3|30; |02.1100.001.03||||5,5");
    // INST2 with 77 has been resolved to the local id; INST3 is stored without one. The price is
    // the template's 10, not the plan's 12. Rows with no installation sort last because PostgreSQL
    // puts nulls at the end.
    EXPECT_EQ(
        RowsText("SELECT id_rozliczenia, nr_inst_rum, przyczyna_korekty, lb_jedn_rozlicz, umowa_cena, nr_wersji "
                 "FROM ps_szablon_rach_poz ORDER BY nr_inst_rum, id_rozliczenia"),
        QString("%1|INST2||1|10|1; |INST3||1|10|1; %2||K|1|10|1; %3|||1|10|1").arg(foreign).arg(own).arg(accepted));
    // The template confirms own and foreign, which receive the status, message version and receipt
    // time. The position that was already accepted keeps its two empty columns.
    EXPECT_EQ(RowsText("SELECT status_potw, wer_kom_zatw, data_odb FROM ps_rozliczenia ORDER BY id_rozliczenia"),
              "Z|U:2|2011-04-10 12:30:00; Z|U:2|2011-04-10 12:30:00; Z||");
    const QString lines = report.join('\n');
    EXPECT_THAT(lines, HasText("[Informacja] Identyfikator procesu naliczania: 1"));
    EXPECT_THAT(lines, HasText("[Informacja] Import szablonów rachunków dla umowy: 07/1/11"));
    // A position that cannot be found here is reported as information and does not stop the
    // import.
    EXPECT_THAT(lines, HasText("[Informacja] Pozycja szablonu została zaewidencjonowana na innej instalacji (Nr "
                               "instalacji: INST3 Id rozliczenia: 88)."));
    EXPECT_EQ(Log(), "O|");
}

/// A refusal leaves no template, value or plan month behind.
TEST_F(BillTemplates, ARefusedMessageChangesNothing)
{
    struct Case {
        QString kind, value, text;
    };
    // Each case breaks one thing: a calculation kind that is not handled, a NaN amount, which gets
    // an error naming the attribute, and a word in place of the amount, which ends in the general
    // message about the bill position.
    const Case cases[] = {
        {"1", "1.00", "Rodzaj naliczenia \"ZPOSP\" nie jest obsługiwany, skontaktuj się z producentem oprogramowania."},
        {"0", "NaN", "Nieprawidłowa wartość w atrybucie poz-umowy-ilosc@oplata-plat."},
        {"0", "dużo", "Wartość pozycji rachunku nr: 902 juz istnieje lub nie posiada wystarczających danych."},
    };
    // Counts up so that every case has its own log row to query by generation.
    int generation = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text.toStdString());
        const QString body = QString(R"(<szablon-rach id-szablonu="902" typ-rach="1" typ-dok="1" rok="2011" miesiac="5">
<poz-umowy zakres-swiadcz="02.1100.001.02" wyroznik="1"><poz-umowy-ilosc cena-stawka="10" lb-jedn-rozlicz="1" oplata-plat="%1"/></poz-umowy>
</szablon-rach>)")
                                 .arg(test.value);
        EXPECT_FALSE(Import(Templates(++generation, body, test.kind)));
        EXPECT_EQ(RowsText("SELECT status_importu, blad_opis FROM ps_importy_log WHERE nr_generacji = :0", generation),
                  "B|" + test.text);
        EXPECT_THAT(report.join('\n'), HasText("[Błąd] " + test.text));
        // The tables are not cleared between cases, so a row left by an earlier refusal would also
        // fail the later ones.
        EXPECT_EQ(RowsText("SELECT count(*) FROM ps_szablon_rach"), "0");
        // The plan starts with three rows; a month 5 copied from an earlier one, as the accepted
        // template does for April, would make it four.
        EXPECT_EQ(RowsText("SELECT count(*) FROM ps_plan_umow"), "3");
    }
}

} // namespace
