/*
 * Sends the queries built from dictionary definitions to the database, and checks that dictionary
 * ids written in the sources lead to a definition. The first test reads the ids from slu_defin_sl
 * and hands each dictionary to a helper that runs its statements. The second scans the source
 * texts with a pattern. Both use the shared Slu(), which the fixture clears when a test ends.
 */
#include "data/dictionaries/chooser_list.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/queries.h"
#include "data/dictionaries/registry.h"
#include "platform/dataset/dataset.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/sources.h"

#include <QRegularExpression>

namespace {

class Dictionaries : public DatabaseTest {
protected:
    ~Dictionaries() override { Slu().ClearDictionaries(); }
};

/// Sends every kind of statement that is built from the definition.
void RunQueriesOf(TSluDict& dict)
{
    // Other kinds return without sending a query, so they pass as soon as GetDict succeeds.
    if (dict.Defin().kind != DictKind::Table)
        return;
    dict.Cache().SetSize(0);
    for (const DictOrder order : {DictOrder::Code, DictOrder::Name, DictOrder::EditCode})
        dict.GetItems(order);
    dict.FindNames({});
    // Null parameters are enough in the lookups below: the rows are dropped, and only an error
    // matters.
    db::Run(db::Statement(FirstItemsQuery(dict.Defin(), 1)));
    db::Rows(QueryByCode(dict.Defin()), Variant::Null());
    db::Rows(QueryByEditCode(dict.Defin()), Variant::Null());
    db::Rows("SELECT slu_nazwa(:0, :1, '1')", dict.GetSystemCode(), dict.GetDictName());

    Dataset rows;
    ChooserList list(rows, dict, {});
    list.Open({.codes = QStringList(), .searchText = "a", .searchColumns = {"kod", "naz"}});
    for (const TFoldInfo& folder : dict.Folders({}).nodes)
        list.Open({.folder = &folder});
}

TEST_F(Dictionaries, TheQueriesOfEveryStoredOneRun)
{
    const auto ids = db::Column<QString>("SELECT kod_systemu || '&' || id_slow FROM slu_defin_sl");
    EXPECT_FALSE(ids.empty());
    // ErrorOf turns a failure into text, so one broken dictionary does not keep the rest from
    // being tried.
    for (const QString& id : ids)
        EXPECT_EQ(ErrorOf([&] { RunQueriesOf(Slu().GetDict(id)); }), "") << id;
}

/// A dictionary that a module holds in memory counts as defined where its id is written out in the call of AddDict.
TEST_F(Dictionaries, EveryOneThatTheProgramNamesIsDefined)
{
    // Group 1 takes part only when the id directly follows AddDict(, and group 2 is the id itself.
    const QRegularExpression mention(R"re((AddDict\(\s*)?"(QOLT&[\w^]+)")re");
    QMap<QString, QString> placeOfId;
    QStringList inMemory;
    for (const SourceFile& file : SourceFiles()) {
        for (const QRegularExpressionMatch& match : mention.globalMatch(file.text)) {
            if (match.hasCaptured(1))
                inMemory << match.captured(2);
            else if (!file.text.left(match.capturedStart()).section('\n', -1).trimmed().startsWith("//"))
                placeOfId.insert(match.captured(2), file.Where(match.capturedStart()));
        }
    }

    EXPECT_FALSE(placeOfId.isEmpty());
    // Compared after the whole scan, because the AddDict call may stand in a later file than the
    // mention.
    for (const auto [id, place] : placeOfId.asKeyValueRange())
        EXPECT_TRUE(inMemory.contains(id) || Slu().TryGetDict(id)) << place << ": " << id;
}

} // namespace
