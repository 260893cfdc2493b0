/*
 * Runs the XML importers for grouper parameters and summation matrices against a test database and
 * checks the rows they leave. Message wraps a body in the root element, and kBody is the catalogue
 * that the parameter tests feed in, whole or with a value altered. The fixture flattens query
 * results into strings, so several tables can be compared in one expectation. Checks that a failed
 * import changes nothing need a successful import first, then a dump before the failure and one
 * after it.
 */
#include "grouper/logic/parameter_import.h"
#include "grouper/logic/tariffs.h"
#include "support/database.h"
#include "support/expectations.h"

using namespace TJGPAnalizaXML;

namespace {

// A different `root` replaces the message version and the symbol together, so a test that changes
// one has to repeat the other. The procedure, algorithm and parameter versions stay 5, 12 and 3,
// and the version ids expected below end in these numbers.
QString Message(const QString& body, const QString& root = R"(wersja="1.07" symbol="5.6.12")")
{
    return "<pgj " + root + R"( wersja-procedur="5" wersja-algorytmu="12" wersja-parametrow="3">)" + body + "</pgj>";
}

// Values here are traced by the expectations below, so a change has to be carried there too. The
// tests that break the message also search for exact pieces of this text, such as
// hosp-zwykla="80", and would silently alter nothing if those pieces were rewritten.
const QString kBody = R"(
  <slowniki>
    <ograniczenie-wieku kod="W1" jednostka="R" wiek-od="-1" wiek-do="9999"/>
    <ograniczenie-barthel-adl kod="B1" skala-od="0" skala-do="999"/>
    <ograniczenie-trybu-przy kod="P1" tryby="1,2" nazwa="Przyjęcia"/>
  </slowniki>
  <parametry-grupera>
    <okres rok="2012" miesiac-od="1" miesiac-do="12"/>
    <rangi-procedur><ranga-procedury kod-proc="89.00" waga="3"/></rangi-procedur>
    <swiad-wyklucz><swiad-wyklucz-def kod-spec="4000" kody-icd="A01"/></swiad-wyklucz>
    <listy-procedur>
      <lista symbol="P1" nazwa="Zabiegi" typ="P"><element kod="89.00"/><element kod="88.01"/></lista>
    </listy-procedur>
    <listy-rozpoznan><lista symbol="R1" nazwa="Zawały" typ="R"><element kod="I21"/></lista></listy-rozpoznan>
    <grupa symbol="A01" kod-swiadczenia="5.51.01.0001001" nazwa="Zabieg*" opis="Uwagi">
      <wycena hosp-zwykla="120" hosp-planowa="110,5"/>
      <osobo-dni liczba-dni="3" osobodzien="10" hosp-1-dni="30"/>
      <war-kier typ-listy="P" kod-listy="P1" kod-algorytmu="1" warunek-wieku="W1">
        <war-proc typ-warunku="D" kod-listy="L1" min-liczba="1"/>
        <war-proc typ-warunku="D" kod-listy="L2"/>
        <war-proc typ-warunku="D" kod-listy="L3"/>
        <war-proc typ-warunku="D" kod-listy="L4"/>
        <war-roz typ-warunku="D" typ-rozpoznania="Z" kod-listy="R1"/>
        <war-roz typ-warunku="D" typ-rozpoznania="Z" kod-listy="R2"/>
        <war-roz typ-warunku="D" typ-rozpoznania="W" kod-listy="R3"/>
        <war-roz typ-warunku="N" kod-listy="R4"/>
      </war-kier>
    </grupa>
    <grupa symbol="A02" kod-swiadczenia="5.51.01.0001002" nazwa="Leczenie *zachowawcze"><wycena hosp-zwykla="80"/></grupa>
  </parametry-grupera>
  <macierz-katalogow><katalog kod="1a"><katalog-do-sumowania kod="1b"/></katalog></macierz-katalogow>
  <macierz-swiadczen><swiadczenie kod="5.51.01.0001001"><swiadczenie-do-sumowania kod="5.52"/></swiadczenie></macierz-swiadczen>
)";

class ParameterImport : public DatabaseTest {
protected:
    // Cells are joined with a bar and rows with a blank, so in a result like "Uwagi A02" the blank
    // ends one row and starts the next. Queries that return several rows need an ORDER BY, since
    // SQL promises no order without it.
    QString Rows(const char* query) const
    {
        QStringList rows;
        for (const db::Row& row : db::Rows(query)) {
            QStringList cells;
            // Null gets a visible sign because an empty string prints as nothing; a column that
            // changes from one to the other then fails the comparison.
            for (int i = 0; i < static_cast<int>(row.Columns().size()); ++i)
                cells << (row[i].IsNull() ? "∅" : row[i].AsString());
            rows << cells.join('|');
        }
        return rows.join(' ');
    }
    // The numbers after ORDER BY are column positions, so they follow the column order of the
    // tables. jgp_param_jgp goes unsorted, which is enough while kBody yields a single row there.
    QString Everything() const
    {
        return Rows(R"(SELECT * FROM jgp_gruper_wersja ORDER BY 1)") + Rows(R"(SELECT * FROM jgp_pp_katalog ORDER BY 4)") +
               Rows(R"(SELECT * FROM jgp_listy_icd ORDER BY 2, 5)") + Rows(R"(SELECT * FROM jgp_param_jgp)") +
               Rows(R"(SELECT * FROM jgp_pp_ogr_wart ORDER BY 2)") + Rows(R"(SELECT * FROM jgp_pp_ogr_slow ORDER BY 2)") +
               Rows(R"(SELECT * FROM jgp_pp_macierz_sum ORDER BY 2, 4)");
    }
};

} // namespace

TEST_F(ParameterImport, AVersionWithItsParametersAndTariffs)
{
    ASSERT_EQ(ImportGrouperParameters(Message(kBody)).error, "");
    // The id is a leading 1 followed by 5, 12 and 3 in two digits each: 1 05 12 03. Year 2012 and
    // month 1 of the period give the start date, and a root without typ-grupera is stored as SZP.
    EXPECT_EQ(Rows(R"(SELECT * FROM jgp_gruper_wersja)"), "1051203|5.6.12|2012-01-01|SZP|5|12|3");
    // The tariff 110,5 keeps its comma. The hosp-1-dni value 30 lands in taryfa_mniej_2d, while
    // taryfa_hosp_1d stays null. A02 has no osobo-dni element, so its day columns are null and not
    // 0.
    EXPECT_EQ(Rows(R"(SELECT kod_jgp, czy_zabieg, taryfa_hosp, taryfa_hosp_plan, taryfa_hosp_1d, dni_do_jgp,
                             taryfa_osobodzien, taryfa_mniej_2d, aos_uwagi FROM jgp_pp_katalog WHERE katalog = '1a' ORDER BY 1)"),
              "A01|1|120|110,5|∅|3|10|30|Uwagi A02|0|80|∅|∅|∅|∅|∅|∅");
    // The list type picks the classification: P gives ICD9 and R gives ICD10. Rank 3 comes from
    // the separate rangi-procedur element, matched by the code 89.00; 88.01 has no entry there and
    // stays null.
    EXPECT_EQ(Rows(R"(SELECT klasyf_listy, kod_listy, kod, ranga FROM jgp_listy_icd ORDER BY 1, 3)"),
              "ICD10|R1|I21|∅ ICD9|P1|88.01|∅ ICD9|P1|89.00|3");
    // L1 and L2 fill the first two procedure columns in message order, L1 with its min-liczba of
    // 1. Diagnosis conditions are split by type: Z puts R1 in the zas column, W puts R3 in the wsp
    // column, and typ-warunku N sends R4 to the negative one.
    EXPECT_EQ(Rows(R"(SELECT ogr_wart_wiek, ogr1_icd9_kod_listy, ogr1_icd9_krotnosc, ogr2_icd9_kod_listy,
                             ogr_icd10_zas_kod_listy, ogr1_icd10_wsp_kod_listy, ogr_icd10_neg FROM jgp_param_jgp)"),
              "W1|L1|1|L2|R1|R3|R4");
    // An age range of -1 to 9999 sets no limit and is stored as two nulls, whereas the Barthel
    // bounds 0 and 999 are stored as given.
    EXPECT_EQ(Rows(R"(SELECT rodzaj, wieksze, mniejsze_od, jedn_miary FROM jgp_pp_ogr_wart ORDER BY 1)"),
              "REH_BARTHEL_ADL|0|999|∅ WIEK|∅|∅|R");
    EXPECT_EQ(Rows(R"(SELECT rodzaj, kod_ogr, kod, ogr_dod FROM jgp_pp_ogr_slow ORDER BY 1)"),
              "SPEC_JOS|∅|4000|A01 TRYB_P|P1|1,2|∅");
    // Both matrices share one table, and ND fills the columns of the other kind: a catalogue pair
    // has no products and a product pair has no catalogues.
    EXPECT_EQ(Rows(R"(SELECT katalog, katalog_sum, kod_produktu, kod_prod_sum FROM jgp_pp_macierz_sum ORDER BY 1)"),
              "1a|1b|ND|ND ND|ND|5.51.01.0001001|5.52");

    // The tariff lookup has to work on the imported rows too. The stay of 1 to 4 March 2012 falls
    // in the imported period, and the result is the hosp-zwykla value of A01.
    const JgpTariff tariff = HospitalTariff("5.51.01.0001001", "1", "2", {2012, 3, 1}, {2012, 3, 4}, 0);
    EXPECT_EQ(tariff.tariff, 120);
    EXPECT_EQ(tariff.version, "5.6.12");

    // A second import replaces the parameters under the same id; one that is stopped changes nothing.
    const QString before = Everything();
    ASSERT_TRUE(ImportGrouperParameters(Message(kBody)).Ok());
    EXPECT_EQ(Everything(), before);
    int steps = 0;
    // Returning true stops the import with Abort. The counter rises only on percent reports,
    // because the && skips it for other kinds, so the fourth of them is the one that stops.
    EXPECT_THROW(ImportGrouperParameters(Message(kBody), [&](JgpReport kind, const QString&, int) {
        return kind == JgpReport::Percent && ++steps == 4;
    }),
                 Abort);
    EXPECT_EQ(Everything(), before);
}

// Unreadable XML, an unsupported version, a missing period and a DOCTYPE come back in `error`,
// while a bad number or a missing attribute inside the catalogue throws. Both ways must leave the
// first import untouched, which the last line checks for all cases together.
TEST_F(ParameterImport, BrokenMessagesLeaveTheCatalogueAsItWas)
{
    ASSERT_TRUE(ImportGrouperParameters(Message(kBody)).Ok());
    const QString before = Everything();
    QString cut = Message(kBody);
    cut.truncate(cut.size() / 2);
    // Without a wersja attribute the error text ends after the colon, as there is no version to
    // name. An empty miesiac-od counts as missing data. The DOCTYPE is refused although its entity
    // would expand to the usual symbol.
    const std::pair<QString, QString> cases[] = {
        {cut, "Błąd podczas odczytu danych w formacie xml."},
        {Message(kBody, R"(wersja="1.08" symbol="5.6.12")"), "Nieobsługiwana wersja komunikatu z parametrami JGP: 1.08"},
        {Message(kBody, R"(symbol="5.6.12")"), "Nieobsługiwana wersja komunikatu z parametrami JGP: "},
        {Message("<parametry-grupera><okres rok=\"2012\" miesiac-od=\"\"/></parametry-grupera>"),
         "Błąd podczas odczytu danych w formacie xml, brak wymaganych danych."},
        {R"(<!DOCTYPE pgj [<!ENTITY a "5.6.12">]>)" + Message(kBody, R"(wersja="1.07" symbol="&a;")"),
         "Dokument XML zawiera deklarację typu dokumentu (DOCTYPE), której nie przyjmujemy."},
    };
    for (const auto& [message, error] : cases)
        EXPECT_EQ(ImportGrouperParameters(message).error, error);
    // The value 80 belongs to A02, so the failure comes after A01 in the message, and the final
    // comparison would show a half-finished import.
    QString wrongNumber = Message(kBody);
    wrongNumber.replace(R"(hosp-zwykla="80")", R"(hosp-zwykla="8x")");
    EXPECT_EQ(ErrorOf([&] { ImportGrouperParameters(wrongNumber); }), "Błąd konwersji (8x)");
    QString missing = Message(kBody);
    missing.replace(R"(<element kod="I21"/>)", "<element/>");
    EXPECT_THAT(ErrorOf([&] { ImportGrouperParameters(missing); }).toStdString(), testing::HasSubstr("\"kod\""));
    EXPECT_EQ(Everything(), before);
}

// The leading part of the id sets versions with equal numbers apart: the first import gets 1051203
// and the second, with another symbol, 2051203.
TEST_F(ParameterImport, VersionIdsOfNewSymbolsNeverCollide)
{
    ASSERT_TRUE(ImportGrouperParameters(Message(kBody)).Ok());
    ASSERT_TRUE(ImportGrouperParameters(Message(kBody, R"(wersja="1.07" symbol="AOS 5" typ-grupera="AOS")")).Ok());
    EXPECT_EQ(Rows(R"(SELECT id_gruper, wersja, typ_grupera FROM jgp_gruper_wersja ORDER BY 1)"),
              "1051203|5.6.12|SZP 2051203|AOS 5|AOS");
    // The same hosp-zwykla prices go to aos_taryfa under catalogue 1s for an AOS grouper, and the
    // hospital tariff stays null.
    EXPECT_EQ(Rows(R"(SELECT katalog, aos_taryfa, taryfa_hosp FROM jgp_pp_katalog WHERE id_gruper = 2051203 ORDER BY kod_jgp)"),
              "1s|120|∅ 1s|80|∅");
    // The new id must pass the highest leading number in the table, even when the rest differs:
    // 12010101 leads with 12, so the next one is 13 05 12 03.
    db::Execute(R"(INSERT INTO jgp_gruper_wersja (id_gruper, wersja) VALUES (12010101, 'old'))");
    EXPECT_EQ(NewGrouperVersionId("5", "12", "3"), 13051203);

    // Rehabilitation keeps the payer's two values of the days crosswise.
    QString rehabilitation = Message(kBody, R"(wersja="1.07" symbol="REH 1" typ-grupera="REH")");
    ASSERT_TRUE(ImportGrouperParameters(rehabilitation).Ok());
    // A01 has liczba-dni 3 and osobodzien 10, yet the limit column holds 10 and the points column
    // 3. The opis text, which the hospital version keeps in aos_uwagi, goes to reh_ocena_stanu.
    EXPECT_EQ(Rows(R"(SELECT katalog, reh_limit_dni, reh_pkt_osbdn, reh_ocena_stanu FROM jgp_pp_katalog k
                        JOIN jgp_gruper_wersja USING (id_gruper) WHERE wersja = 'REH 1' AND kod_jgp = 'A01')"),
              "1r|10|3|Uwagi");
}

TEST_F(ParameterImport, SummationMatricesReplaceTheirMonthsKindByKind)
{
    // Two product blocks name the same month, one for X and one for P. Only the rows of P are
    // expected afterwards, next to the catalogue row of that month, so handling one kind must not
    // clear the other.
    const QString message = R"(<mas wersja="1.00" rok="2012">
      <macierz-katalogow><okres-macierzy-katalogow miesiac-od="3">
        <katalog kod="1a"><katalog-katalog kod="1b"/></katalog></okres-macierzy-katalogow></macierz-katalogow>
      <macierz-swiadczen>
        <okres-macierzy-swiadczen miesiac-od="3"><swiadczenie kod="X"><katalog-swiadczenie kod="1c" sum-calosc="T"/></swiadczenie></okres-macierzy-swiadczen>
        <okres-macierzy-swiadczen miesiac-od="3"><swiadczenie kod="P">
          <katalog-swiadczenie kod="1b" sum-calosc="N"><swiadczenie-swiadczenie kod="Q"/><swiadczenie-swiadczenie kod="R"/></katalog-swiadczenie>
        </swiadczenie></okres-macierzy-swiadczen>
      </macierz-swiadczen></mas>)";
    ASSERT_EQ(ImportSummationMatrices(message).error, "");
    const char* query = R"(SELECT id_gruper, katalog, katalog_sum, kod_produktu, kod_prod_sum, data_od
                             FROM jgp_pp_macierz_sum ORDER BY 2, 4, 5)";
    // These rows carry id 0 in place of a grouper version. P gives one row each for Q and R, the
    // catalogue 1b between them is not stored, and year 2012 with month 3 becomes 2012-03-01.
    EXPECT_EQ(Rows(query), "0|1a|1b|ND|ND|2012-03-01 0|ND|ND|P|Q|2012-03-01 0|ND|ND|P|R|2012-03-01");
    ASSERT_TRUE(ImportSummationMatrices(message).Ok());
    // The repeated import must replace its rows: adding them again would give six.
    EXPECT_EQ(db::Scalar<int>(R"(SELECT count(*) FROM jgp_pp_macierz_sum)"), 3);
    EXPECT_EQ(ImportSummationMatrices(R"(<mas wersja="1.01" rok="2012"/>)").error,
              "Nieobsługiwana wersja komunikatu z macierzami sumowań MAG: 1.01");
}
