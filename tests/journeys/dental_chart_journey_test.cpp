#include "data/db.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/package.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/package.h"
#include "support/messages.h"
#include "support/paper/paper.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

// The chart of a visit opened from its completion form is saved with the visit.
TEST_F(DemoTest, AToothAddedOnTheChartOfTheVisitFormIsStoredWhenTheVisitIsSaved)
{
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, o.id_pac FROM opieka o
         WHERE o.idk_jos IS NOT NULL AND o.dt_do IS NOT NULL AND o.id_pac IS NOT NULL ORDER BY o.id_opi LIMIT 1)");
    RunningShell shell({TPF_RozlNFZ, TPF_Stomatologia});
    shell.Start(1521, {{"OPIEKA/ID_OPI", visit["id_opi"]}, {"OPIEKA/ID_PAC", visit["id_pac"]}});
    ASSERT_EQ(shell.ActivityId(), 1521);
    const QString added = "SELECT count(*) FROM diag3_elem WHERE umsc_od = '11' AND czy_dod = 1";

    shell.Click("Stomatologia");
    ASSERT_EQ(shell.ActivityId(), 4018);
    ExpectDialog(
        [](FormDriver& dialog) { dialog.Fill("Kod umiejscowienia:", "11").Tick("Jako dodatkowy").Press("F9"); });
    shell.Click("Dodaj ząb");

    const db::Row patient = *db::FirstRow("SELECT nazwisko, pesel FROM pacjent WHERE id_pac = :0", visit["id_pac"]);
    ASSERT_FALSE(patient["pesel"].AsString().isEmpty());
    const std::string printed = TextOf(PreviewOf([&] { shell.Press("Ctrl+P"); }));
    EXPECT_NE(printed.find("Diagram zębowy pacjenta"), std::string::npos);
    EXPECT_NE(printed.find(patient["nazwisko"].AsString().toStdString()), std::string::npos);
    EXPECT_NE(printed.find(patient["pesel"].AsString().toStdString()), std::string::npos);

    shell.Press("F9");
    EXPECT_EQ(db::Scalar<int>(added), 0);
    shell.Press("Esc");
    ASSERT_EQ(shell.ActivityId(), 1521);
    EXPECT_EQ(db::Scalar<int>(added), 0);

    // What the chart changed is a change of the visit, saved by its F9.
    shell.Press("F9");
    EXPECT_EQ(db::Scalar<int>(added), 1);

    // And one that the visit's cancel drops, after asking.
    const QString another = "SELECT count(*) FROM diag3_elem WHERE umsc_od = '21' AND czy_dod = 1";
    shell.Start(1521, {{"OPIEKA/ID_OPI", visit["id_opi"]}, {"OPIEKA/ID_PAC", visit["id_pac"]}});
    shell.Click("Stomatologia");
    ASSERT_EQ(shell.ActivityId(), 4018);
    ExpectDialog(
        [](FormDriver& dialog) { dialog.Fill("Kod umiejscowienia:", "21").Tick("Jako dodatkowy").Press("F9"); });
    shell.Click("Dodaj ząb");
    shell.Press("F9").Press("Esc");
    ASSERT_EQ(shell.ActivityId(), 1521);
    ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    shell.Press("Esc");
    EXPECT_EQ(db::Scalar<int>(another), 0);
    EXPECT_EQ(db::Scalar<int>(added), 1);
}
