/*
 * Feeds negative card lists through the import and compares the card table, the stored list
 * version, the log and the report. The scope decides the handling: "C" replaces the whole table
 * and sets the version, "P" must carry the version right after the stored one, and "O" is applied
 * without touching the version. A list that is refused or fails halfway must leave cards and
 * version as they were.
 */
#include "data/settings/setting.h"
#include "dictionary_fixture.h"

namespace {

class NegativeCardList : public DictionaryImport<DatabaseTest> {
protected:
    static QString List(const QString& scope, int version, const QString& cards)
    {
        // The version also serves as the generation number, and the cards go in last, so their
        // text is not searched for place markers.
        return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="LKZ" wersja="1.0" oddz-nfz="07" nr-gen="%2" czas-gen="2011-03-05T14:07:09">
<lista-negatywna zakres-danych="%1" wersja-sprawozdania="%2" rok="2011" miesiac="3">
%3
</lista-negatywna>
</komunikat>)")
            .arg(scope)
            .arg(version)
            .arg(cards);
    }

    static QString Card(int number, const QString& operation = "D", const QString& validTo = "2012-12-31")
    {
        return QString(R"(<karta-odrzucona typ-operacji="%2" nr-karty="%1" nr-duplikatu="0" rodzaj-karty="E" )"
                       R"(przyczyna="Z" data-waznosci="%3" data-wycofania="2011-03-01"/>)")
            .arg(number)
            .arg(operation, validTo);
    }

    static QString Cards() { return RowsText("SELECT nr_karty_ub FROM uniew_karty_ub ORDER BY 1"); }
    static QString Version() { return ReadSetting("SYSTEM.NFZIMP\\WERSJALKZ"); }
};

TEST_F(NegativeCardList, ACompleteListIsFollowedByItsIncrementsOnly)
{
    // Card 999 is in no list, so its absence after the import shows that a complete list clears
    // what was there.
    db::Execute("INSERT INTO uniew_karty_ub VALUES (999, 0, 'E', 'Z', NULL, NULL)");
    ASSERT_TRUE(Import(List("C", 5, Card(101) + Card(102) + Card(103)))) << Report().toStdString();
    EXPECT_EQ(Cards(), "101; 102; 103");
    EXPECT_EQ(
        RowsText("SELECT rodzaj_karty, przycz_uniew, d_wazn, d_uniew FROM uniew_karty_ub WHERE nr_karty_ub = 101"),
        "E|Z|2012-12-31|2011-03-01");
    EXPECT_EQ(Version(), "5");

    ASSERT_TRUE(Import(List("P", 6, Card(102, "U")))) << Report().toStdString();
    EXPECT_EQ(Cards(), "101; 103");
    EXPECT_EQ(Version(), "6");

    struct Case {
        int version;
        QString text;
    };
    // With version 6 stored, 8 skips 7, 6 is already held and 4 is older. The list asks to remove
    // card 101, so finding it still there proves nothing was applied.
    for (const Case& refused : {Case{8, "Nie wczytano poprzedniej wersji listy LKZ"},
                                Case{6, "Lista negatywna już wczytana"}, Case{4, "Lista negatywna już wczytana"}}) {
        SCOPED_TRACE(refused.version);
        EXPECT_FALSE(Import(List("P", refused.version, Card(101, "U"))));
        EXPECT_THAT(Report(), HasText(refused.text));
        EXPECT_EQ(RowsText("SELECT status_importu, blad_opis FROM ps_importy_log ORDER BY id_importu DESC LIMIT 1"),
                  "B|" + refused.text);
        EXPECT_EQ(Cards(), "101; 103");
        EXPECT_EQ(Version(), "6");
    }
    // List() writes no provider code into the message, so 070001 in the log comes from elsewhere
    // than the file.
    EXPECT_EQ(RowsText("SELECT komunikat_typ, oddzial_nfz, kod_swiadcz, nr_generacji, rok FROM ps_importy_log "
                       "ORDER BY id_importu LIMIT 1"),
              "LKZ|07|070001|5|2011");
}

/// A periodic list is applied as it comes; a card's last word in the file holds, a listed one is replaced, and an
/// operation other than adding or modifying removes.
TEST_F(NegativeCardList, APeriodicListChangesCardsWithoutAVersion)
{
    ASSERT_TRUE(Import(List("C", 2, Card(101) + Card(102))));
    // Card 101 gets a new date; 103 is removed, then added, and stays; 104 is added, then removed
    // by the unknown "X"; 105 has no operation and counts as added, with an empty date; 102 goes.
    const QString cards = Card(101, "M", "2013-01-31") + Card(103, "U") + Card(103) + Card(104) + Card(104, "X") +
                          R"(<karta-odrzucona nr-karty="105" nr-duplikatu="1" rodzaj-karty="E" przyczyna="K"/>)" +
                          Card(102, "U");
    ASSERT_TRUE(Import(List("O", 77, cards))) << Report().toStdString();
    EXPECT_EQ(RowsText("SELECT nr_karty_ub, nr_dupl_karty, przycz_uniew, d_wazn FROM uniew_karty_ub ORDER BY 1"),
              "101|0|Z|2013-01-31; 103|0|Z|2012-12-31; 105|1|K|");
    EXPECT_EQ(Version(), "2");
    EXPECT_THAT(Report(), HasText("Zakres danych: Lista okresowa"));
}

TEST_F(NegativeCardList, ACardThatCannotBeStoredUndoesTheWholeList)
{
    ASSERT_TRUE(Import(List("C", 1, Card(101))));
    // The removal of 101 comes before the unreadable date "jutro" in the file, so 101 is back only
    // if the earlier change is undone too.
    EXPECT_FALSE(Import(List("P", 2, Card(101, "U") + Card(102, "D", "jutro"))));
    EXPECT_EQ(Cards(), "101");
    EXPECT_EQ(Version(), "1");
    EXPECT_THAT(Log(), HasText("O|; B|"));
    // A complete list undone keeps the cards it would have replaced.
    EXPECT_FALSE(Import(List("C", 9, Card(201) + Card(202, "D", "jutro"))));
    EXPECT_EQ(Cards(), "101");
    EXPECT_EQ(Version(), "1");
}

} // namespace
