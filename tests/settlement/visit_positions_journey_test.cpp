#include "data/db.h"
#include "core/app_context.h"
#include "settlement/forms/browses/visits_browse.h"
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

// From the visits of a month the position dialog opens for the chosen visit, and the list below shows its positions.
TEST_F(DemoTest, TheVisitsOfAMonthStartAPositionOfTheChosenVisit)
{
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, o.dt_do FROM opieka o JOIN jos j ON j.idk_jos = o.idk_jos
         WHERE NOT o.czy_komercyjna AND o.czy_aktualna AND o.dt_do IS NOT NULL ORDER BY o.dt_do DESC LIMIT 1)");
    const QDate ended = visit["dt_do"].AsDate();
    AppCtxGeneral().SetWorkYear(ended.year());
    RunningShell shell({TPF_RozlNFZ});
    shell.Click("Wizyty");
    ASSERT_EQ(shell.ActivityId(), 1530);
    auto& visits = shell.MainForm<TfROZLWizyty>();
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    visits.Conditions().Set("EXPR_VALUE_MIES", QString::number(ended.month()));
    visits.ApplyFilter();
    Settle();
    ASSERT_TRUE(visits.RefreshAndLocate("id_opi", {visit["id_opi"]}));
    Settle();
    const int positions = db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE id_opi = :0", visit["id_opi"]);
    EXPECT_EQ(shell.Grid(1).RowCount(), positions);

    shell.Click("Nowe rozliczenie");
    ASSERT_EQ(shell.ActivityId(), 1536);
    auto& dialog = shell.MainForm<TfROZLRozliczenie_aux>();
    EXPECT_TRUE(dialog.IsInserting());
    EXPECT_EQ(dialog.GetKeyValue(5).AsInt(), visit["id_opi"].AsInt());
    // The first Esc gives up the new record, the second leaves the dialog.
    shell.Press("Esc").Press("Esc");
    EXPECT_EQ(shell.ActivityId(), 1530);
}

TEST_F(DemoTest, TheArchiveOfAPositionNeverArchivedSaysSoAndOpensNothing)
{
    const int position = db::Scalar<int>(R"(
        SELECT min(r.id_rozliczenia) FROM ps_rozliczenia r
         WHERE NOT EXISTS (SELECT 1 FROM ps_rozliczenia_arch a WHERE a.id_rozliczenia = r.id_rozliczenia))");
    ASSERT_GT(position, 0);
    RunningShell shell({TPF_RozlNFZ});
    ExpectMessage("Brak wpisów w archiwum dla wybranej pozycji");
    shell.Start(1618, {{"PS_ROZLICZENIA/ID_ROZLICZENIA", position}});
    EXPECT_NE(shell.ActivityId(), 1618);
}
