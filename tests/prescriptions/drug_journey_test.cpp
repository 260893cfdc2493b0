/*
 * Walks from the start page of a running shell to the drug dictionary and the Pharmindex browser,
 * checking that the first opens a drug's data and the second refuses without its table.
 */
#include "prescriptions/forms/drugs/drug_dictionary.h"
#include "prescriptions/forms/drugs/pharmindex_browser.h"
#include "prescriptions/package.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/grid_driver.h"
#include "support/screens/shell.h"

class DrugJourneys : public DemoTest {};

TEST_F(DrugJourneys, TheDictionaryOfDrugsFromTheStartPage)
{
    RunningShell shell{{TPF_Recepty}, "lekarz1"};
    shell.Click("Słownik leków");
    ASSERT_EQ(shell.ActivityId(), 3090);
    shell.Focus("Szukaj:").Type("Ibup").Press("Enter");
    ExpectDialog([](FormDriver& editor) {
        EXPECT_EQ(editor.Read("Nazwa handlowa:"), "Ibuprofen");
        editor.CloseWindow();
    });
    shell.Grid().Select("Ibuprofen tabl. powl. 400 mg").DoubleClick();
}

TEST_F(DrugJourneys, ThePharmindexBrowserNeedsItsTables)
{
    // The table is dropped before the shell starts. The click then raises the message, and the
    // activity id of 0 shows that nothing was opened.
    database.AtAnotherStation([] { db::Execute("DROP TABLE pharm_description CASCADE"); });
    RunningShell shell{{TPF_Recepty}, "lekarz1"};
    ExpectMessage("Baza nie posiada informacji o słowniku leków Pharmindex");
    shell.Click("PHARMINDEX®");
    EXPECT_EQ(shell.ActivityId(), 0);
}
