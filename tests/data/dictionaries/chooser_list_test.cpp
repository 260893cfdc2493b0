/*
 * Checks how a ChooserList fills a dataset from a dictionary table: by typed text, codes, folder,
 * extra condition, order and start item. Each test makes a list over the shared rows dataset,
 * changes the table where it needs special rows, and calls Open, which replaces the rows of the
 * call before. The order of the codes matters in the search tests, since it shows the sorting as
 * well.
 */
#include "data/dictionaries/chooser_list.h"
#include "fixture.h"
#include "platform/dataset/dataset.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class ChooserRows : public DictionaryTest {
protected:
    ChooserList List(int count, const DictParams& params = {}) { return ChooserList(rows, Sample(count), params); }

    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const DataRow row : rows)
            codes.push_back(row["kod"].AsInt());
        return codes;
    }

    Dataset rows;
};

TEST_F(ChooserRows, TypedTextIsPlainButForThePercentSign)
{
    ChooserList list = List(0);
    db::Execute(R"(INSERT INTO proba (id, skrot, nazwa) VALUES
        (1, 'ż1', 'Łosoś'), (2, 'x', 'Żuk'), (3, 'x', 'O''Neil \ #1#'), (4, 'x', 'Śledź'))");

    // Text is trimmed and matched at the beginning, without regard to case; a leading percent sign
    // lets it match anywhere, so %Ś also finds Łosoś. The digit 4 finds nothing because kod is not
    // among the searched columns.
    for (const auto& [text, codes] : {std::pair<QString, std::vector<int>>{" ż ", {1, 2}},
                                      {"%Ś", {1, 4}},
                                      {"żu", {2}},
                                      {"o'neil \\ #", {3}},
                                      {"%", {1, 3, 4, 2}},
                                      {"4", {}}}) {
        list.Open({.searchText = text, .searchColumns = {"naz", "kod_mnem"}});
        EXPECT_EQ(Codes(), codes) << text.toStdString();
    }
    list.Open({.searchText = "4", .searchColumns = {"kod"}});
    EXPECT_THAT(Codes(), ElementsAre(4));
}

TEST_F(ChooserRows, TextThatBeginsCodesOrNamesFindsBothInNameOrder)
{
    ChooserList list = List(0);
    db::Execute(R"(INSERT INTO proba (id, skrot, nazwa) VALUES
        (1, 'x', 'Bąk'), (12, 'x', 'Cis'), (120, 'x', 'Żuk'), (121, 'x', 'Ąb'), (3, 'x', '12 Dębów'),
        (30, 'x', '3 Maja'), (2, 'x', 'Żaba'), (25, 'x', 'Antek'))");

    // For 12 the codes 12, 120 and 121 and the name 12 Dębów all match. Sorted by name, they are
    // 12 Dębów, Ąb, Cis and Żuk, which gives 3, 121, 12, 120.
    for (const auto& [text, codes] : {std::pair<QString, std::vector<int>>{"12", {3, 121, 12, 120}},
                                      {"1", {3, 121, 1, 12, 120}},
                                      {"3", {3, 30}},
                                      {"2", {25, 2}},
                                      {"120", {120}},
                                      {"12 d", {3}},
                                      {"ż", {2, 120}},
                                      {"4", {}}}) {
        list.Open({.searchText = text, .searchColumns = {"kod", "naz"}});
        EXPECT_EQ(Codes(), codes) << text.toStdString();
    }
}

TEST_F(ChooserRows, CodesFolderAndParametersNarrowTogether)
{
    ChooserList list = List(9, {"1"});
    db::Execute("UPDATE proba SET aktualna = FALSE WHERE id = 7");
    const TFoldInfo folder{.filterType = FolderFilter::Expression, .condition = "id > :parFold1", .foldPars = {"2"}};
    const TFoldInfo grouping;

    // The folder's parameter 2 drops 1 and 2, the update has made 7 no longer current, and 9 fails
    // the condition, so only 3 passes them all.
    list.Open({.codes = QStringList{"1", "2", "3", "7", "9"}, .folder = &folder, .condition = "sl.kod < 9 OR FALSE"});
    EXPECT_THAT(Codes(), ElementsAre(3));
    // An empty list of codes means no rows, unlike leaving the codes out, which sets no limit.
    list.Open({.codes = QStringList()});
    EXPECT_THAT(Codes(), IsEmpty());
    list.Open({.folder = &grouping});
    EXPECT_THAT(Codes(), IsEmpty());
}

TEST_F(ChooserRows, OnlyAColumnOfTheQueryCanBeTheOrder)
{
    ChooserList list = List(10);
    list.SortBy("KOD", true);
    list.Open({});
    EXPECT_EQ(rows["kod"].AsString(), "10");

    list.SortBy("kod; DROP TABLE proba", true);
    list.Open({});
    // The text is not a column of the query, so it never reaches the ORDER BY; sorting by kod
    // downwards would have put 10 first.
    EXPECT_EQ(rows["kod"].AsString(), "9");
}

TEST_F(ChooserRows, StandOnTheStartItemWithoutReadingAWholeRegister)
{
    ChooserList list = List(42000);

    list.Open({.condition = "sl.kod <= 2000"}, "999");
    EXPECT_EQ(rows["kod"].AsString(), "999");
    // With the condition only 2000 rows are left, and the item is found among them without
    // starting the read at it.
    EXPECT_FALSE(list.StartsAtItem());

    list.Open({}, "8000");
    EXPECT_EQ(rows["kod"].AsString(), "8000");
    EXPECT_TRUE(list.StartsAtItem());
    // Over the whole table the read starts at the item and stops at 500 rows, instead of passing
    // the 7999 before it.
    EXPECT_EQ(rows.RecordCount(), 500);

    // No row has this code, so the list falls back to its beginning.
    list.Open({}, "50000");
    EXPECT_EQ(rows["kod"].AsString(), "1");
    EXPECT_FALSE(list.StartsAtItem());
}

} // namespace
