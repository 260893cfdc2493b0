/*
 * Checks that the dental configuration loads completely, with few statements, and is then kept
 * until it is invalidated. LoadConfiguration fills the object behind gDiag3Config and does nothing
 * on a second call; InvalidateConfiguration makes the next load read the tables again. A load that
 * fails on an unknown code leaves the configuration marked as not loaded.
 */
#include "dental/logic/configuration.h"
#include "dental/logic/configuration_loading.h"

#include "support/database.h"

using namespace TStom_FunDod;

namespace {

class ConfigurationLoadingTest : public DatabaseTest {
protected:
    // The configuration outlives a single test, so without this a load could return what an
    // earlier test had read.
    void SetUp() override { InvalidateConfiguration(); }
};

TEST_F(ConfigurationLoadingTest, TheStarterConfigurationLoadsInAFewStatementsOncePerLogon)
{
    StatementCounter statements;
    LoadConfiguration(Progress::Silent);
    // The limit is fixed while the tables hold many rows, so a query for each row would exceed it.
    EXPECT_LE(statements.Count(), 12) << statements.Listing().toStdString();
    const Diag3Configuration& configuration = gDiag3Config();

    // Teeth of both dentitions have a crown and a root.
    for (const char* code : {"18", "11", "21", "28", "38", "31", "41", "48"}) {
        EXPECT_NE(configuration.FindToothDef(code, false), nullptr) << code;
        EXPECT_NE(configuration.FindRootDef(code, false), nullptr) << code;
    }
    for (const char* code : {"55", "65", "75", "85"})
        EXPECT_NE(configuration.FindToothDef(code, true), nullptr) << code;
    // The flag selects the dentition, and 55 exists only among the milk teeth.
    EXPECT_EQ(configuration.FindToothDef("55", false), nullptr);
    const TDiag3DefObj& crown = *configuration.FindToothDef("36", false);
    EXPECT_EQ(crown.Powierzchnie, (QStringList{"B", "D", "L", "M", "O"}));
    EXPECT_EQ(gDiag3ImageList().GetImage(crown.lower.glowny).size(), QSize(45, 100));
    EXPECT_EQ(configuration.masks.GetCodes("21", "L")->KodWysw, "P");
    EXPECT_EQ(configuration.masks.GetCodes("36", "O")->KodRozl, "O");

    const TDZSymAtrybut& filling = *configuration.FindAttributeById(301);
    EXPECT_EQ(filling.Symbol->Kod, "WYP");
    EXPECT_EQ(filling.Waznosc, -1);
    EXPECT_EQ(filling.IdUslugi, 0);
    // The exclusion has to be found from both symbols, since either may be placed first.
    EXPECT_TRUE(configuration.FindSymbolByKod("EKS")->Wykluczenia.contains("WYP"));
    EXPECT_TRUE(configuration.FindSymbolByKod("WYP")->Wykluczenia.contains("EKS"));
    ASSERT_EQ(configuration.layers.size(), 2u);
    EXPECT_EQ(configuration.layers.front().Kod, "LECZ");
    EXPECT_EQ(configuration.FindViewByKod("wsz")->Warstwy, (QStringList{"LECZ", "STAN"}));

    // From here the counter shows whether the second load touches the database at all.
    statements.Reset();
    LoadConfiguration(Progress::Silent);
    EXPECT_EQ(statements.Count(), 0);

    // After a dictionary edit the next load reads the tables again, and the old objects stay alive.
    db::Execute("UPDATE diag3_atr SET waznosc = '12', nazwa = 'Kompozyt' WHERE id_atrybut = 301");
    InvalidateConfiguration();
    LoadConfiguration(Progress::Silent);
    EXPECT_EQ(gDiag3Config().FindAttributeById(301)->Waznosc, 12);
    // This reference comes from the first load and still reads the old name, while a new lookup
    // above gives the changed validity.
    EXPECT_EQ(filling.Nazwa, "Kompozytowe");
}

TEST_F(ConfigurationLoadingTest, AnUnknownStoredCodeEndsTheLoadAndTheNextOneStartsAgain)
{
    db::Execute("UPDATE diag3_def SET rodzaj = 'X' WHERE id_def = 101");
    try {
        LoadConfiguration(Progress::Silent);
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "Nieznana wartość typu TElementType X");
    }
    // No InvalidateConfiguration is needed after a failure: the next load starts afresh by itself.
    EXPECT_FALSE(gDiag3ConfigLoaded());
    db::Execute("UPDATE diag3_def SET rodzaj = 'Z' WHERE id_def = 101");
    LoadConfiguration(Progress::Silent);
    EXPECT_TRUE(gDiag3ConfigLoaded());
}

} // namespace
