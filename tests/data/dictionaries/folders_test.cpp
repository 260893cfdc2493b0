/*
 * Tests how the folder tree of a dictionary is built from rows of slu_view_folfil. Define stores
 * the rows, Folders turns them into a flat list of nodes with levels and conditions, and Described
 * makes one comparable line of each node. The tests cover how conditions pass down the tree and
 * how a template row becomes folders that depend on the parameters.
 */
#include "fixture.h"

using testing::ElementsAre;

namespace {

class Folders : public DictionaryTest {
protected:
    /// Rows of (poziom, nazwa, own expression, named filter, template).
    static void Define(const QString& rows)
    {
        // Gives the named filter ND the expression x, which is what shows up in the conditions of
        // folders that name it.
        db::Execute("INSERT INTO slu_filtr (id_slow, id_filtru, wyrazenie) VALUES ('PROBA', 'ND', 'x')");
        // The position in the list becomes numer. No parent is stored: a folder belongs to the
        // nearest earlier row of a lower level.
        db::Execute(R"(
            INSERT INTO slu_view_folfil (id_slow, numer, poziom, nazwa, id_filtru, typ_filtru, wyrazenie, id_filtru_nd, szabsel)
            SELECT 'PROBA', row_number() OVER (), poziom, nazwa, own, 'W', own, named, szabsel
              FROM (VALUES )" +
                    rows + ") v (poziom, nazwa, own, named, szabsel)");
    }

    static QStringList Described(const DictFolders& folders)
    {
        QStringList lines;
        for (const TFoldInfo& folder : folders.nodes)
            lines << QString("%1 %2: %3").arg(folder.level).arg(folder.name, folder.condition);
        return lines;
    }
};

TEST_F(Folders, InheritTheExpressionsOfTheirAncestorsAndNotOfTheirSiblings)
{
    TSluDict& dict = Sample(1);
    Define(R"((1, 'A', 'a', NULL, NULL), (2, 'A1', 'b', NULL, NULL), (2, 'A2', NULL, 'ND', NULL),
              (3, 'A21', 'c', NULL, NULL), (1, 'B', NULL, NULL, NULL), (2, 'B1', 'd', NULL, NULL))");

    const DictFolders& folders = dict.Folders({});
    // A21 lies under A2 yet gets no x: a named filter holds for its own folder, while an own
    // expression such as a passes down. B1 has nothing to join with, so its d stays without
    // brackets.
    EXPECT_THAT(Described(folders), ElementsAre("1 A: a", "2 A1: (a) AND (b)", "2 A2: (a) AND (x)",
                                                "3 A21: (a) AND (c)", "1 B: ", "2 B1: d"));
    EXPECT_EQ(folders.nodes[4].filterType, FolderFilter::None);

    // No row here has a template, so other parameters can't change the tree and the first result
    // must serve again.
    StatementCounter statements;
    dict.Folders({"other"});
    EXPECT_EQ(statements.Count(), 0);
}

TEST_F(Folders, ATemplateWithAParameterIsExpandedAnewAlsoBeforeOneWithout)
{
    TSluDict& dict = Sample(1);
    // The template's second column counts levels from the row's own: on level 2, a 1 gives level 2
    // and a 2 gives level 3.
    Define(R"((1, 'A', 'a', NULL, NULL),
              (2, NULL, NULL, 'ND', 'VALUES (:par2::text, 1, ''p''), (''Pod'', 2, ''q'')'),
              (1, NULL, NULL, 'ND', 'SELECT ''Stały'', 1'))");

    // The first call must leave nothing behind: the last template has no parameter, but that must
    // not make the whole tree reusable.
    dict.Folders({.par2 = "Pierwszy"});
    const DictFolders& folders = dict.Folders({.par2 = "Drugi"});
    EXPECT_THAT(Described(folders), ElementsAre("1 A: a", "2 Drugi: (a) AND (x)", "3 Pod: (a) AND (x)", "1 Stały: x"));
    EXPECT_EQ(folders.nodes[2].foldPars, DictParams{"q"});
}

} // namespace
