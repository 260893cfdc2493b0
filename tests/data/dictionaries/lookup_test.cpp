/*
 * Tests how one dictionary looks up items by code, by edit code and as a list, and how it reuses
 * what it has read. StatementCounter shows whether an answer came from the cache or the database.
 * Short dictionaries are read whole, long ones keep a limited set of items. Sample has already
 * read the definition, so tests that change its row must call ReloadDefinition before the change
 * has an effect.
 */
#include "fixture.h"

using testing::ElementsAre;

namespace {

using Lookup = DictionaryTest;

/// How many statements it takes to look these codes up.
int StatementsToFind(TSluDict& dict, const std::vector<int>& codes)
{
    // Counting starts after Sample has read the definition, so the number covers the lookups
    // alone. The names are checked on the way, so a cheap but wrong answer fails too.
    StatementCounter statements;
    for (const int code : codes)
        EXPECT_EQ(dict.FindItem(QString::number(code)).name, QString("Pozycja %1").arg(code));
    return statements.Count();
}

TEST_F(Lookup, AShortDictionaryCostsOneStatement)
{
    TSluDict& dict = Sample(24);

    // The first lookup fetches the 24 items together. The other two codes, the full list and the
    // edit code below are then answered from memory.
    EXPECT_EQ(StatementsToFind(dict, {24, 1, 13}), 1);
    StatementCounter statements;
    EXPECT_EQ(dict.GetItems(DictOrder::Code).size(), 24u);
    EXPECT_EQ(dict.FindItemByEditCode("K7").code, "7");
    EXPECT_EQ(statements.Count(), 0);
}

TEST_F(Lookup, ALongDictionaryKeepsTheItemsInUse)
{
    TSluDict& dict = Sample(100);

    // Ten misses cost one statement each, and the first use of a long dictionary costs one more.
    EXPECT_EQ(StatementsToFind(dict, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 11);
    // Two hits take item 10 out of the last places, where newcomers push the others off.
    EXPECT_EQ(StatementsToFind(dict, {10, 10, 10}), 0);
    // Four newcomers exceed the places open to them, so 50 is pushed off by those after it, while
    // 1, read much earlier, stays.
    EXPECT_EQ(StatementsToFind(dict, {50, 51, 52, 53}), 4);
    EXPECT_EQ(StatementsToFind(dict, {1, 10, 53}), 0);
    EXPECT_EQ(StatementsToFind(dict, {50}), 1);
}

TEST_F(Lookup, SingleCachedItemsAreNotTakenForTheWholeDictionary)
{
    TSluDict& dict = Sample(4);
    db::Execute("UPDATE proba SET aktualna = FALSE WHERE id = 4");

    // Puts a single item into the cache before any list was read. The list must still come from
    // the database, or it would hold item 2 alone.
    dict.FindItemByEditCode("K2");
    EXPECT_THAT(CodesOf(dict.GetItems(DictOrder::Code)), ElementsAre("1", "2", "3"));
    dict.FindItemByEditCode("K2");
    // Looking up an old item by its edit code works, but must not add it to the list of current
    // items that follows.
    EXPECT_EQ(dict.FindItemByEditCode("K4").status, DictStatus::NotCurrent);
    EXPECT_THAT(CodesOf(dict.GetItems(DictOrder::Code)), ElementsAre("1", "2", "3"));
}

TEST_F(Lookup, ParametersBypassTheCacheBothWays)
{
    TSluDict& dict = Sample(4);
    // Without a parameter the dictionary shows group 1, with "2" it shows group 2, so the same
    // code exists or not depending on the call.
    db::Execute("UPDATE slu_defin_sl SET sprecyz_lok = 'grupa = coalesce(:par1, 1)' WHERE id_slow = 'PROBA'");
    dict.ReloadDefinition();

    EXPECT_TRUE(dict.FindItem("1").Found());
    // Item 1 was just found without parameters. A cached answer would wrongly find it in group 2
    // as well, and item 2 would leak the other way two lines on.
    EXPECT_FALSE(dict.FindItem("1", {"2"}).Found());
    EXPECT_TRUE(dict.FindItem("2", {"2"}).Found());
    EXPECT_FALSE(dict.FindItem("2").Found());
    EXPECT_THAT(CodesOf(dict.GetItems(DictOrder::Code, {"2"})), ElementsAre("2", "4"));
}

TEST_F(Lookup, TellsCurrentOldAmbiguousAndUnknownCodesApart)
{
    TSluDict& dict = Sample(0);
    // A current row wins over an old one (code 1). Rows of equal standing with different names are
    // ambiguous, whether current (3) or old (4), while identical rows count as one (5).
    db::Execute(R"(INSERT INTO proba (id, skrot, nazwa, aktualna) VALUES
        (1, 'A', 'stara', FALSE), (1, 'A', 'nowa', TRUE), (2, 'B', 'stara', FALSE), (3, 'C', 'jedna', TRUE),
        (3, 'C', 'druga', TRUE), (4, 'D', 'jedna', FALSE), (4, 'D', 'druga', FALSE), (5, 'E', 'ta sama', TRUE),
        (5, 'E', 'ta sama', TRUE))");

    using enum DictStatus;
    for (const auto& [code, status, name] : {std::tuple{"1", Current, "nowa"},
                                             {"2", NotCurrent, "stara"},
                                             {"3", Ambiguous, "3 - Odnaleziono więcej niż jedną pozycję"},
                                             {"4", Ambiguous, "4 - Odnaleziono więcej niż jedną pozycję"},
                                             {"5", Current, "ta sama"},
                                             {"6", NotFound, "6: nieznany kod"}}) {
        const TDictItem item = dict.FindItem(code);
        EXPECT_EQ(item.status, status) << code;
        EXPECT_EQ(item.name, name);
    }
}

TEST_F(Lookup, ASharedEditCodeStaysAmbiguousWhenOneOfItsItemsIsCached)
{
    TSluDict& dict = Sample(100);
    db::Execute("UPDATE proba SET skrot = 'K1' WHERE id = 2");

    // Item 2 is now cached with the edit code K1, which item 1 shares. Answering from the cache
    // would hide the second match.
    dict.FindItem("2");
    EXPECT_EQ(dict.FindItemByEditCode("K1").status, DictStatus::Ambiguous);

    // An unknown code is shown between question marks, so text in that form has to be accepted
    // again with the marks taken off.
    EXPECT_EQ(dict.FindItemByEditCode("? K3 ?").code, "3");
    StatementCounter statements;
    // An item that was itself fetched by its edit code may be served from the cache, unlike one
    // that was fetched by its code.
    EXPECT_EQ(dict.FindItemByEditCode("K3").code, "3");
    EXPECT_EQ(statements.Count(), 0);
}

TEST_F(Lookup, LettersTypedForANumberAreUnknownAndLeaveTheTransactionUsable)
{
    TSluDict& dict = Sample(3);
    // Without a mnemonic column the code itself serves as the edit code, so typed text meets a
    // numeric column.
    db::Execute("UPDATE slu_defin_sl SET naz_kol_kod_mnem = NULL WHERE id_slow = 'PROBA'");
    dict.ReloadDefinition();

    // In PostgreSQL a failed statement makes the rest of its transaction unusable. The second
    // lookup would therefore fail if XX had caused an error that was not contained.
    db::InTransaction([&] {
        EXPECT_EQ(dict.FindItemByEditCode("XX").name, "XX? nieznany kod edycyjny");
        EXPECT_EQ(dict.FindItemByEditCode("3").name, "Pozycja 3");
    });
}

TEST_F(Lookup, ALostConnectionIsNotAnUnknownCode)
{
    TSluDict& dict = Sample(3);
    // The condition ends the server process that evaluates it, so the connection breaks in the
    // middle of the lookup.
    db::Execute(
        "UPDATE slu_defin_sl SET sprecyz_lok = 'pg_terminate_backend(pg_backend_pid())' WHERE id_slow = 'PROBA'");
    dict.ReloadDefinition();

    EXPECT_THROW(dict.FindItemByEditCode("K1"), db::ConnectionError);
}

TEST_F(Lookup, AListGetsItsNamesAllAtOnceOrByItsCodes)
{
    TSluDict& dict = Sample(1001);
    db::Execute("UPDATE proba SET aktualna = FALSE WHERE id = 2");

    EXPECT_FALSE(dict.AllNames());
    // With 1001 items the names are not given all at once, so the caller asks by codes. Item 2 is
    // named although it is not current, and 5000 is left out of the result without an error.
    EXPECT_EQ(dict.FindNames({"2", "7", "5000"}), (DictNames{{"2", "Pozycja 2"}, {"7", "Pozycja 7"}}));
    db::Execute("DELETE FROM proba WHERE id > 2");
    // A list that refreshes keeps what it was told until the dictionary itself is refreshed.
    EXPECT_FALSE(dict.AllNames());
    dict.ClearCache();
    EXPECT_EQ(dict.AllNames(), (DictNames{{"1", "Pozycja 1"}, {"2", "Pozycja 2"}}));
    const StatementCounter sent;
    EXPECT_EQ(dict.AllNames(), (DictNames{{"1", "Pozycja 1"}, {"2", "Pozycja 2"}}));
    EXPECT_EQ(sent.Count(), 0) << sent.Listing();
}

TEST_F(Lookup, FollowsTheDefinitionsSortExpressionDistinctAndUser)
{
    TSluDict& dict = Sample(30);
    // For user 11 the filter keeps ids above 22. Dividing 23 to 30 by 3 gives 7, 8, 8, 8, 9, 9, 9,
    // 10, which DISTINCT reduces to four codes. Sorting goes by number: as text, 10 would come
    // after 7.
    db::Execute(R"(UPDATE slu_defin_sl SET naz_kol_kod = ' DISTINCT (id / 3)::text', naz_kol_kod_mnem = NULL,
                          naz_kol_nazwa = '''x''', wyr_sort_kod = '(id / 3)::text::integer DESC',
                          sprecyz_user = 'id > 2 * :parUser' WHERE id_slow = 'PROBA')");
    dict.ReloadDefinition();

    EXPECT_THAT(CodesOf(dict.GetItems(DictOrder::Code)), ElementsAre("10", "9", "8", "7"));
    // Ids 27, 28 and 29 share code 9 and the name x, so they count as one item. The parameter
    // makes the lookup go past the cached list.
    EXPECT_EQ(dict.FindItem("9", {"1"}).status, DictStatus::Current);
}

} // namespace
