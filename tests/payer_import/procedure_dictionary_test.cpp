/*
 * Imports editions of the ICD9 procedure dictionary and checks the codes in kod_procmed and their
 * descriptions, which are kept apart in txt and linked by txt_opis. Edition() wraps the entries
 * made by Item() in a message, and the edition number decides the classification the codes are
 * stored under: 4 gives ICD94, while 7 has none and is refused.
 */
#include "dictionary_fixture.h"

namespace {

QString Edition(const QString& items, const QString& edition = "4")
{
    // Both values go in with one call, so a percent sign within the items is not taken for a place
    // marker.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="ICD9" wersja="1.0" symbol="ICD9-2011" edycja="%2" instytucja="NFZ" czas_pub="2011-02-01T10:00:00"
 nr_gen="12" czas_gen="2011-02-02T10:00:00">
%1
</komunikat>)")
        .arg(items, edition);
}

QString Item(const QString& code, const QString& description = {}, const QString& name = "Zabieg",
             const QString& chosen = "T")
{
    // An empty description still writes the attribute opis, as an empty value.
    return QString(R"(<pozycja-slownika kod="%1" nazwa="%3" wybieralna="%4" status="A" opis="%2"/>)")
        .arg(code, description, name, chosen);
}

class ProcedureDictionary : public DictionaryImport<DatabaseTest> {};

TEST_F(ProcedureDictionary, CodesGetTheirLevelsFlagsStartsAndDescriptions)
{
    // The same code in another classification ends on 2010-12-31, so the imported 01.1 starts the
    // day after, on 2011-01-01. Codes without such a forerunner start on 1900-01-01.
    db::Execute("INSERT INTO kod_procmed (klasyf_proc, kod_proc, data_do) VALUES ('ICX5', '01.1', '2010-12-31')");
    // The name is longer than nazwa takes: 254 characters are kept there and the full 300 in
    // nazwa_dluga.
    const QString longName(300, u'ż');
    // The level is not just the number of digits: 01.123 gets 4, but 23.4567 gets 3. The last
    // entry spells its element with an underscore and must be read as well; its status "N" clears
    // czy_aktualna, as wybieralna="N" clears czy_wlasciwy for 01.12.
    const QString items = Item("01") + Item("01.1", "Nacięcie czaszki", longName) + Item("01.12", {}, "Biopsja", "N") +
                          Item("01.123") + Item("23.4567") + Item("A1") +
                          R"(<pozycja_slownika kod="89" nazwa="Badanie" wybieralna="T" status="N"/>)";
    ASSERT_TRUE(Import(Edition(items))) << Report().toStdString();
    EXPECT_EQ(RowsText("SELECT kod_proc, poziom, czy_wlasciwy, czy_dopisany, czy_aktualna, data_od FROM kod_procmed "
                       "WHERE klasyf_proc = 'ICD94' ORDER BY 1"),
              "01|1|1|0|1|1900-01-01; 01.1|2|1|0|1|2011-01-01; 01.12|3|0|0|1|1900-01-01; "
              "01.123|4|1|0|1|1900-01-01; 23.4567|3|1|0|1|1900-01-01; 89|1|1|0|0|1900-01-01; "
              "A1|2|1|0|1|1900-01-01");
    EXPECT_EQ(RowsText("SELECT length(nazwa), length(nazwa_dluga), t.tresc FROM kod_procmed JOIN txt t ON "
                       "t.id_txt = txt_opis WHERE kod_proc = '01.1' AND klasyf_proc = 'ICD94'"),
              "254|300|Nacięcie czaszki");
    EXPECT_EQ(RowsText("SELECT status_importu, nr_generacji, czas_generacji, rok FROM ps_importy_log"),
              "O|12|2011-02-02 10:00:00|2011");
    EXPECT_THAT(Report(), HasText("Kod edycji słownika: 4"));
}

/// A code imported again is changed in place: its description keeps its id, and an empty one leaves it.
TEST_F(ProcedureDictionary, AnEditionImportedAgainKeepsTheDescriptionsOfItsCodes)
{
    ASSERT_TRUE(Import(Edition(Item("01.1", "Stary opis") + Item("01.2", "Opis"))));
    const int kept = db::Scalar<int>("SELECT txt_opis FROM kod_procmed WHERE kod_proc = '01.1'");
    // A code given twice is stored as it came last, with the description it gave before.
    ASSERT_TRUE(Import(
        Edition(Item("01.1", "Nowy opis", "Pierwsza") + Item("01.2", {}, "Inna") + Item("01.1", {}, "Nowa nazwa"))));
    // The third column is 1 when the code still points to the text row it had before the second
    // import. The last 01.1 brings the name and no description, so "Nowy opis" from the first one
    // stays.
    EXPECT_EQ(RowsText("SELECT kod_proc, nazwa, txt_opis = :0, t.tresc FROM kod_procmed JOIN txt t ON t.id_txt = "
                       "txt_opis ORDER BY 1",
                       kept),
              "01.1|Nowa nazwa|1|Nowy opis; 01.2|Inna|0|Opis");
    // Two codes, two texts: the changed description was rewritten in its row and left no orphan
    // behind.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM txt"), 2);
}

TEST_F(ProcedureDictionary, AnEditionWithoutAClassificationIsRefused)
{
    // The item is one that edition 4 accepts, so the refusal comes from the edition alone.
    EXPECT_FALSE(Import(Edition(Item("01"), "7")));
    EXPECT_EQ(Log(), "B|Nie można określić klasyfikacji słownika ICD9 (7)");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kod_procmed"), 0);
}

} // namespace
