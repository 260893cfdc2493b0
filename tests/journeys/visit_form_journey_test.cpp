/*
 * Checks that the visit form's button opens the chart on the visit being shown, by starting a
 * stored visit, clicking the button and comparing the ids.
 */
#include "data/db.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/package.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/package.h"
#include "support/screens/shell.h"

// Where the dental chart is installed, the visit form opens it on the visit.
TEST_F(DemoTest, AStoredVisitsFormOpensItsDentalChart)
{
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, o.id_pac FROM opieka o
         WHERE o.idk_jos IS NOT NULL AND o.dt_do IS NOT NULL AND NOT o.czy_komercyjna ORDER BY o.id_opi LIMIT 1)");
    RunningShell shell({TPF_RozlNFZ, TPF_Stomatologia});
    shell.Start(1521, {{"OPIEKA/ID_OPI", visit["id_opi"]}, {"OPIEKA/ID_PAC", visit["id_pac"]}});
    ASSERT_EQ(shell.ActivityId(), 1521);
    shell.Click("Stomatologia");
    ASSERT_EQ(shell.ActivityId(), 4018);
    // A chart opened on another visit would still be activity 4018, so the id in its key is
    // compared as well.
    EXPECT_EQ(shell.MainForm<TfStomatologia_DiagramZ>().GetKeyValue(1).AsInt(), visit["id_opi"].AsInt());
}
