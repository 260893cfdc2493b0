/*
 * Opens a visit in the office window, switches to its dental page and checks that exactly one
 * chart is there, shown for the same patient and visit.
 */
#include "data/db.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/package.h"
#include "office/package.h"
#include "patients/package.h"
#include "support/database.h"
#include "support/screens/shell.h"

#include <QApplication>

// The office window's dental page is the chart of the visit being worked on.
TEST_F(DemoTest, TheOfficesDentalPageIsTheChartOfItsVisit)
{
    // The newest matching visit is taken, and the patient is then read from that same visit, so
    // the two ids given to the shell agree.
    const int visit = db::Scalar<int>(R"(SELECT o.id_opi FROM opieka o
                                          WHERE o.id_lek_prow = 13 AND o.status_gab = 'WYP'
                                          ORDER BY o.dt_od DESC LIMIT 1)");
    const int patient = db::Scalar<int>("SELECT id_pac FROM opieka WHERE id_opi = :0", visit);
    RunningShell shell({TPF_Pacjent, TPF_Gabinet, TPF_Stomatologia}, "lekarz1");
    shell.Start(3003, {{"opieka/id_opi", visit},
                       {"pacjent/id_pac", patient},
                       {"ter_wydarzenie/id_wydarzenia", 1},
                       {"ter_wydarzenie/status", "R"}});
    shell.Click("Stomatologia");
    std::vector<TfStomatologia_DiagramZ*> pages;
    for (QWidget* widget : shell.window.findChildren<QWidget*>())
        if (auto* page = dynamic_cast<TfStomatologia_DiagramZ*>(widget))
            pages.push_back(page);
    // Stops the test here unless there is one page, as front() needs at least one.
    ASSERT_EQ(pages.size(), 1u);
    TfStomatologia_DiagramZ& chart = *pages.front();
    EXPECT_TRUE(chart.isVisible());
    EXPECT_EQ(chart.GetKeyValue(0).AsInt(), patient);
    EXPECT_EQ(chart.GetKeyValue(1).AsInt(), visit);
    EXPECT_EQ(chart.Param(), 2);
    // A full adult set: four quadrants of 8 teeth make 32.
    EXPECT_EQ(chart.Chart().Containers.size(), 32u);
}
