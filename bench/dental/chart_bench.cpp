// The dental chart: the pictures of a long visit history, and the redrawing after a click.
#include "bench/support/measure.h"
#include "dental/forms/chart/dental_chart.h"
#include "dental/forms/chart/stored_charts.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "support/screens/form_driver.h"
#include "dental/logic/configuration_loading.h"
#include "office/logic/history/dental_chart_pictures.h"
#include "office/logic/history/visit_history.h"
#include "support/database.h"

#include <QApplication>
#include <QTextBrowser>
#include <QTextCursor>

namespace {

class DentalChart : public DemoTest {
protected:
    // Loading the configuration here keeps its cost out of the figures of the tests.
    void SetUp() override
    {
        TStom_FunDod::InvalidateConfiguration();
        TStom_FunDod::LoadConfiguration(TStom_FunDod::Progress::Silent);
    }
};

TEST_F(DentalChart, VisitHistory)
{
    const int charts = db::Scalar<int>("SELECT count(*) FROM diag3_diagram WHERE id_pac = 1 AND status = 0");
    THistoriaWizyt history(1);
    history.sections.set(static_cast<int>(HistorySection::DentalCharts));
    // What the same report costs without drawing, for comparison.
    Measure("dental chart: the visit history of those visits, the charts not drawn", [&] { history.Generate(); },
            {.count = 3});
    // The history window's browser, showing the report from its top as the window does.
    QTextBrowser browser;
    browser.resize(1000, 700);
    browser.show();
    // The measurement above ran before any pictures were supplied, which makes it the undrawn
    // comparison. The setting is not held by the history object, so the end of the test takes it
    // away again.
    SetDentalChartPictures(StoredChartPictures());
    // As the window: the part of the first screen at once, the others added after it.
    std::vector<QString> parts;
    // The report has to exist before its charts can be drawn, and the parts are taken after the
    // drawing. Grabbing the browser renders it at once, so layout and painting fall within the
    // measured time without waiting for the event loop.
    const auto firstScreen = [&] {
        history.Generate();
        DrawDentalChartsInView(*browser.document());
        parts = history.HtmlParts();
        browser.setHtml(parts.front());
        browser.grab();
    };
    const Measurement drawn =
        Measure(QString("dental chart: the visit history with %1 charts").arg(charts), firstScreen, {.count = 3});
    // The limit does not grow with the number of charts, so reading them one query at a time would
    // exceed it on a long history.
    EXPECT_LE(drawn.statements, 25);
    EXPECT_EQ(history.Xml().count("<diagram "), charts);
    Measure("dental chart: the rest of that history added after its first screen",
            [&] {
                // Part 0 is already shown by `firstScreen`, so with four parts this adds 1, 2 and
                // 3. That step also runs before each repetition and replaces the document;
                // otherwise the parts would pile up from run to run.
                for (std::size_t part = 1; part < parts.size(); ++part) {
                    QTextCursor end(browser.document());
                    end.movePosition(QTextCursor::End);
                    end.insertHtml(parts[part]);
                }
            },
            {.count = 3, .before = firstScreen});
    EXPECT_GT(parts.size(), 1u);
    SetDentalChartPictures({});
}

TEST_F(DentalChart, RedrawAfterAClick)
{
    TDiagramZebowy3 chart;
    chart.FDiagPokazWiadomoscHnd = [](int, const QString&, int) { return 6; };
    chart.FillTeeth(false);
    chart.show();
    TDiag3BaseContainer& tooth = *chart.FindElement("36", "36", false, TKontenerType::Tooth);
    TDZSymAtrybut& red = *gDiag3Config().FindSymbolByKod("WYP")->ItemByKod("KOM");
    Measure("dental chart: a filling clicked onto a surface, and the chart repainted", [&] {
        chart.SetAttrForClick(&red);
        // The point is relative to the tooth's own corner, so the click lands on the same spot of
        // the tooth wherever the chart places it.
        chart.ClickElement(tooth, QPoint(tooth.X + 22, tooth.Y + 30), {});
        chart.repaint();
    }, {.before = [&] {
        // Each run must start from a tooth without symbols, or the click would meet the filling of
        // the run before. Repainting here leaves the timed repaint only the change made by the
        // click.
        chart.DeselectAll();
        while (!tooth.Symbole.empty())
            tooth.RemoveSymbol(*tooth.Symbole.back());
        chart.repaint();
    }});
    // The tooth was emptied before the last run, so exactly one symbol shows that the click took
    // effect and did so once.
    EXPECT_EQ(tooth.Symbole.size(), 1u);
}

/// Every visit of the patient has its chart: opening the newest one reads all their symbols for the history.
TEST_F(DentalChart, OpeningTheChartOfAPatientWithYearsOfVersions)
{
    // The row is dereferenced unchecked: patient 1 must have at least one visit with a chart.
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, o.id_pac, o.idk_jos, o.dt_od, o.dt_do, o.id_lek_prow FROM opieka o
         WHERE o.id_pac = 1 AND EXISTS (SELECT 1 FROM diag3_diagram d WHERE d.id_opi = o.id_opi)
         ORDER BY o.dt_od DESC LIMIT 1)");
    const int charts = db::Scalar<int>("SELECT count(*) FROM diag3_diagram WHERE id_pac = 1 AND status = 0");
    const Opening opening{.keys = {visit["id_pac"], visit["id_opi"], visit["idk_jos"], 40, visit["dt_od"],
                                   visit["dt_do"], visit["id_lek_prow"], false},
                          .allow = Op::Refresh | Op::New | Op::Edit};
    std::size_t symbols = 0;
    const Measurement opened =
        Measure(QString("dental chart: opening the chart of a visit of a patient with %1 charts").arg(charts), [&] {
            // The form lives only inside the run, so its closing is timed too, and the number of
            // symbols has to be carried out before it goes.
            auto form = OpenForm<TfStomatologia_DiagramZ>(opening);
            symbols = form->Rows().symbols.RecordCount();
        }, {.count = 5});
    EXPECT_LE(opened.statements, 25);
    EXPECT_GT(symbols, 0u);
}

} // namespace
