#include "data/db.h"
#include "data/settings/setting.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/configuration_loading.h"
#include "forms/controls/markup_tree.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"
#include "support/screens/grid_driver.h"
#include "support/screens/printouts.h"
#include "support/paper/paper.h"

namespace {

/// An adult's payer visit in the cardiology unit, whose contract the filling is settled under, and a commercial
/// visit; the patients have no chart yet.
class VisitChart : public DemoTest {
protected:
    void SetUp() override
    {
        DemoTest::SetUp();
        db::Execute("UPDATE diag3_atr SET kod_jedn = '5.30.00.0000011', kod_proc = '23.2' WHERE id_atrybut = 301");
        WriteSetting("ORGANIZACJA.STOM\\DOM_PROD_OD18", 'X', "02.1100.001.02");
        WriteSetting("SYSTEM.STOM\\DIAGZ_AUTO_DOD_ROZL", 'X', "1");
        TStom_FunDod::InvalidateConfiguration();
    }

    std::vector<Variant> VisitKeys(const char* condition)
    {
        const std::optional<db::Row> found = db::FirstRow(QString(R"(
            SELECT o.id_opi, o.id_pac, o.idk_jos, o.dt_od, o.dt_do, o.id_lek_prow, o.czy_komercyjna FROM opieka o
             WHERE %1 ORDER BY o.id_opi LIMIT 1)")
                                                .arg(condition));
        if (!found)
            throw Error("The demo clinic has no such visit.");
        const db::Row& visit = *found;
        return {visit["id_pac"], visit["id_opi"], visit["idk_jos"], 40, visit["dt_od"], visit["dt_do"],
                visit["id_lek_prow"], visit["czy_komercyjna"].AsBool()};
    }

    static Opening Open(std::vector<Variant> keys)
    {
        return {.keys = std::move(keys), .start = Op::Refresh, .allow = Op::Refresh | Op::New | Op::Edit};
    }
};

TEST_F(VisitChart, AFillingOnTwoSurfacesOfAnAdultsFirstChartIsSettledWithThePayer)
{
    const std::vector<Variant> keys = VisitKeys("o.idk_jos = '2' AND NOT o.czy_komercyjna AND o.dt_do IS NOT NULL");
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    TDiag3BaseContainer& tooth = *form->Chart().FindElement("36", "36", false, TKontenerType::Tooth);
    tooth.SelectSurface("M");
    tooth.SelectSurface("O");
    form->OnPaletteSymbolClick(301, false);
    form.Press("F9");

    const Variant patient = keys[0];
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_diagram WHERE id_pac = :0", patient), 1);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_elem e JOIN diag3_diagram d USING (id_diagramu) "
                              "WHERE d.id_pac = :0", patient),
              32);
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(p.pow, ';' ORDER BY p.pow) FROM diag3_elem_spow p "
                                  "JOIN diag3_elem_skl s USING (id_skl) JOIN diag3_elem e USING (id_elem) "
                                  "JOIN diag3_diagram d USING (id_diagramu) WHERE d.id_pac = :0",
                                  patient),
              "M;O");
    const db::Row performed = *db::FirstRow("SELECT * FROM diag3_wykon WHERE id_opi = :0", keys[1]);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_wykon WHERE id_opi = :0", keys[1]), 1);
    EXPECT_EQ(performed["umiejscowienie_rozl"].AsString(), "36");
    const db::Row position =
        *db::FirstRow("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", performed["id_rozliczenia"]);
    EXPECT_EQ(position["kod_jedn"].AsString(), "5.30.00.0000011");
    EXPECT_EQ(position["umiejsc_uslug"].AsString(), "36");
    EXPECT_EQ(db::Scalar<QString>("SELECT kod_proc FROM procedury WHERE id_proc = :0", performed["id_proc_wyk_elecz"]),
              "23.2");

    const report::Printout printout = PreviewOf([&] { form.Press("Ctrl+P"); });
    const std::string text = TextOf(printout);
    const db::Row patientRow = *db::FirstRow("SELECT nazwisko, pesel FROM pacjent WHERE id_pac = :0", patient);
    EXPECT_NE(text.find("Diagram zębowy pacjenta"), std::string::npos);
    EXPECT_NE(text.find(patientRow["nazwisko"].AsString().toStdString()), std::string::npos);
    EXPECT_NE(text.find(patientRow["pesel"].AsString().toStdString()), std::string::npos);

    // Opened again, the chart shows the filling and its history lists it once.
    auto again = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    EXPECT_EQ(again->Chart().FindElement("36", "36", false, TKontenerType::Tooth)->Symbole.size(), 1u);
    EXPECT_EQ(again->History().Nodes().size(), 3u);
}

TEST_F(VisitChart, ACommercialSymbolBringsItsPricedServiceAndTakesItAwayAgain)
{
    db::Execute("UPDATE diag3_atr SET id_uslugi = (SELECT id_uslugi FROM kom_uslugi WHERE kod = 'KONS-KARD') "
                "WHERE id_atrybut = 302");
    db::Execute("UPDATE opieka SET czy_komercyjna = true WHERE id_opi = (SELECT min(id_opi) FROM opieka WHERE idk_jos = '2')");
    const std::vector<Variant> keys = VisitKeys("o.czy_komercyjna");
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    form->Chart().FindElement("36", "36", false, TKontenerType::Tooth)->SelectSurface("O");
    form->OnPaletteSymbolClick(302, false);
    form.Press("F9");
    const db::Row service = *db::FirstRow("SELECT * FROM opieka_wyk_uslugi WHERE id_opi = :0", keys[1]);
    EXPECT_EQ(service["cena_jedn_pac"].AsDecimal(), Decimal(150));
    EXPECT_EQ(service["oplata_pac"].AsDecimal(), Decimal(150));
    EXPECT_EQ(service["status_platnosci_pac"].AsString(), "N");
    EXPECT_EQ(db::Scalar<int>("SELECT id_uslugi_wyk FROM diag3_wykon WHERE id_opi = :0", keys[1]),
              service["id_wyk_uslugi"].AsInt());

    form.GoToTab(" &Usługi").Click("Usuń usługę");
    form.Press("F9");
    EXPECT_FALSE(db::Exists("SELECT 1 FROM opieka_wyk_uslugi WHERE id_opi = :0", keys[1]));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_wykon WHERE id_opi = :0", keys[1]));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_elem_skl s JOIN diag3_elem e USING (id_elem) "
                            "JOIN diag3_diagram d USING (id_diagramu) WHERE d.id_pac = :0",
                            keys[0]));
}

TEST_F(VisitChart, ASettledServiceIsNeitherRemovedNorRecounted)
{
    db::Execute("UPDATE diag3_atr SET id_uslugi = (SELECT id_uslugi FROM kom_uslugi WHERE kod = 'KONS-KARD') "
                "WHERE id_atrybut = 302");
    db::Execute("UPDATE opieka SET czy_komercyjna = true WHERE id_opi = (SELECT min(id_opi) FROM opieka WHERE idk_jos = '2')");
    const std::vector<Variant> keys = VisitKeys("o.czy_komercyjna");
    {
        auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
        form->Chart().FindElement("36", "36", false, TKontenerType::Tooth)->SelectSurface("O");
        form->OnPaletteSymbolClick(302, false);
        form.Press("F9");
    }
    db::Execute("INSERT INTO opieka_platnosci (id_platnosci, id_opi) VALUES (99001, :0)", keys[1]);
    db::Execute("UPDATE opieka_wyk_uslugi SET id_platnosci = 99001 WHERE id_opi = :0", keys[1]);
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    ExpectMessage("Usługa ma już płatność lub rachunek i nie może zostać usunięta.");
    form.GoToTab(" &Usługi").Click("Usuń usługę");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM opieka_wyk_uslugi WHERE id_opi = :0", keys[1]));
}

TEST_F(VisitChart, AVersionMarkedWrongIsDrawnInvalidAndAnEmptyChartMakesNoVersion)
{
    const std::vector<Variant> keys = VisitKeys("o.idk_jos = '2' AND NOT o.czy_komercyjna AND o.dt_do IS NOT NULL");
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    // No elements to copy: nothing is appended.
    EXPECT_EQ(form->CreateNewChartVersion(), 0);
    EXPECT_TRUE(form->dsetDiagramMain.IsEmpty());

    form->Chart().FindElement("36", "36", false, TKontenerType::Tooth)->SelectSurface("O");
    form->OnPaletteSymbolClick(301, false);
    form.Press("F9");
    const int first = db::Scalar<int>("SELECT id_diagramu FROM diag3_diagram WHERE id_opi = :0", keys[1]);
    form->datamgrMain.EditData();
    EXPECT_TRUE(form->NewChartVersion());
    const int second = form->LatestChartId();
    ASSERT_NE(second, first);
    form->ShowChart(first);
    EXPECT_TRUE(form->Chart().Valid());
    ASSERT_TRUE(form->dsetDiagramMain.Locate("id_diagramu", second));
    form->dsetDiagramMain.Edit();
    form->dsetDiagramMain["status"] = 1;
    form->dsetDiagramMain.Post();
    // Whichever header happens to be current, each version is drawn by its own status.
    form->ShowChart(first);
    EXPECT_TRUE(form->Chart().Valid());
    form->ShowChart(second);
    EXPECT_FALSE(form->Chart().Valid());
}

} // namespace
