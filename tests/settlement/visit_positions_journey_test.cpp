#include "data/db.h"
#include "settlement/forms/positions/position_dialog.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/package.h"
#include "support/messages.h"
#include "support/screens/shell.h"

// The visit form hands its own rows to the position dialog, which the settlement's activities open from it.
TEST_F(DemoTest, AStoredVisitsFormOpensThePositionDialogOnItsOwnRows)
{
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, o.id_pac FROM opieka o
         WHERE o.idk_jos IS NOT NULL AND o.dt_do IS NOT NULL AND o.id_pac IS NOT NULL ORDER BY o.id_opi LIMIT 1)");
    RunningShell shell({TPF_RozlNFZ});
    shell.Start(1521, {{"OPIEKA/ID_OPI", visit["id_opi"]}, {"OPIEKA/ID_PAC", visit["id_pac"]}});
    ASSERT_EQ(shell.ActivityId(), 1521);
    auto& form = shell.MainForm<TfRozlUzupelnianieSwiadczen>();
    const int rowsBefore = form.PositionsDataset().RowCount();

    bool inserting = false;
    shell.ExpectCalledScreen([&] {
        ASSERT_EQ(shell.ActivityId(), 1536);
        auto& dialog = shell.MainForm<TfROZLRozliczenie_aux>();
        inserting = dialog.IsInserting();
        // The first Esc gives up the new record, the second leaves the dialog.
        shell.Press("Esc").Press("Esc");
    });
    shell.Click("Nowa pozycja");
    EXPECT_TRUE(inserting);
    EXPECT_EQ(shell.ActivityId(), 1521);
    EXPECT_EQ(form.PositionsDataset().RowCount(), rowsBefore);
}
