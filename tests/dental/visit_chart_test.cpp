/*
 * Drives the chart form of a dental visit and checks what its actions leave in the form's rows and
 * in the database. The usual path is to build the form's keys from a demo visit, open the form,
 * select a tooth or surface, click a palette symbol and save with F9; the symbol brings a
 * performed row, and with it a settlement position or a priced service. Expected messages and
 * dialogs are registered before the action that raises them. Tests that need stored data save it
 * through one form and open another to read it back.
 */
#include "data/db.h"
#include "data/settings/setting.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/configuration_loading.h"
#include "dental/package.h"
#include "forms/controls/markup_tree.h"
#include "patients/package.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/paper/paper.h"

#include "support/screens/form_driver.h"
#include "support/screens/grid_driver.h"
#include "support/screens/logged_on.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"
#include <QImage>

namespace {

/// An adult's payer visit in the cardiology unit, whose contract the filling is settled under, and a commercial
/// visit; the patients have no chart yet.
class VisitChart : public DemoTest {
protected:
    // Gives attribute 301 the unit and procedure codes that the tests later find on the settled
    // position. The configuration is invalidated last, since one loaded before these updates would
    // lack the codes.
    void SetUp() override
    {
        // The base fixture goes first, because the statements below need its database.
        DemoTest::SetUp();
        db::Execute("UPDATE diag3_atr SET kod_jedn = '5.30.00.0000011', kod_proc = '23.2' WHERE id_atrybut = 301");
        WriteSetting("ORGANIZACJA.STOM\\DOM_PROD_OD18", 'X', "02.1100.001.02");
        WriteSetting("SYSTEM.STOM\\DIAGZ_AUTO_DOD_ROZL", 'X', "1");
        TStom_FunDod::InvalidateConfiguration();
    }

    // Builds the form's eight keys from the lowest-numbered visit that meets the condition. The
    // condition is pasted into the SQL, so it must use the alias o. Tests index the result: 0 is
    // the patient, 1 the visit, 2 the unit, 4 and 5 the start and end, 7 the commercial flag.
    // Throws when no visit matches.
    std::vector<Variant> VisitKeys(const char* condition)
    {
        const std::optional<db::Row> found = db::FirstRow(QString(R"(
            SELECT o.id_opi, o.id_pac, o.idk_jos, o.dt_od, o.dt_do, o.id_lek_prow, o.czy_komercyjna FROM opieka o
             WHERE %1 ORDER BY o.id_opi LIMIT 1)")
                                                              .arg(condition));
        if (!found)
            throw Error("The demo clinic has no such visit.");
        const db::Row& visit = *found;
        return {visit["id_pac"], visit["id_opi"], visit["idk_jos"],     40,
                visit["dt_od"],  visit["dt_do"],  visit["id_lek_prow"], visit["czy_komercyjna"].AsBool()};
    }

    std::vector<Variant> PayerVisit()
    {
        // The end date is required because a chart is not opened for a visit without one.
        return VisitKeys("o.idk_jos = '2' AND NOT o.czy_komercyjna AND o.dt_do IS NOT NULL");
    }

    /// The filling's amalgam costs 150,00 in the private price list.
    std::vector<Variant> CommercialVisit()
    {
        // The configuration is not invalidated again here, so this must run before a form loads
        // it; the tests call it first.
        db::Execute("UPDATE diag3_atr SET id_uslugi = (SELECT id_uslugi FROM kom_uslugi WHERE kod = 'KONS-KARD') "
                    "WHERE id_atrybut = 302");
        // Turns one visit commercial, so that the lookup after it has something to find.
        db::Execute("UPDATE opieka SET czy_komercyjna = true "
                    "WHERE id_opi = (SELECT min(id_opi) FROM opieka WHERE idk_jos = '2')");
        return VisitKeys("o.czy_komercyjna");
    }

    // The form starts by showing the chart, but New and Edit are allowed so that placing a symbol
    // can go on to change it.
    static Opening Open(std::vector<Variant> keys)
    {
        return {.keys = std::move(keys), .start = Op::Refresh, .allow = Op::Refresh | Op::New | Op::Edit};
    }

    /// The symbol on the occlusal surface of 36, and the chart saved.
    static void SaveOnOcclusal36(DrivenForm<TfStomatologia_DiagramZ>& form, int symbol)
    {
        // The palette places its symbol on the current selection, so the surface has to be
        // selected first.
        form->Chart().FindElement("36", "36", false, TKontenerType::Tooth)->SelectSurface("O");
        form->OnPaletteSymbolClick(symbol, false);
        form.Press("F9");
    }

    /// A filling of the occlusal surface of 36 in the visit's chart, stored.
    static void StoreFilling(const std::vector<Variant>& keys)
    {
        // The form is gone when this returns, so a chart opened afterwards works from stored rows.
        auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
        SaveOnOcclusal36(form, 301);
    }

    /// A filling saved in the chart's version, then a new version saved after it: the filled one's id.
    static int FillingThenNewVersion(DrivenForm<TfStomatologia_DiagramZ>& form)
    {
        SaveOnOcclusal36(form, 301);
        // Read between the save and the new version, while the filled chart is still the latest
        // one.
        const int filled = form->LatestChartId();
        // The new version is made within a fresh edit, begun after the save.
        form->datamgrMain.EditData();
        EXPECT_TRUE(form->NewChartVersion());
        form.Press("F9");
        return filled;
    }
};

// Follows one palette click into the tables: the chart, its teeth, the symbol with its surfaces,
// the performed row, and the position and procedure that row points to. The printout and a second
// opening are then checked against the same data.
TEST_F(VisitChart, AFillingOnTwoSurfacesOfAnAdultsFirstChartIsSettledWithThePayer)
{
    const std::vector<Variant> keys = PayerVisit();
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    TDiag3BaseContainer& tooth = *form->Chart().FindElement("36", "36", false, TKontenerType::Tooth);
    tooth.SelectSurface("M");
    tooth.SelectSurface("O");
    form->OnPaletteSymbolClick(301, false);
    form.Press("F9");

    const Variant patient = keys[0];
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_diagram WHERE id_pac = :0", patient), 1);
    // All 32 teeth are stored with the first chart, although only 36 was touched.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_elem e JOIN diag3_diagram d USING (id_diagramu) "
                              "WHERE d.id_pac = :0",
                              patient),
              32);
    // Two surfaces still make one symbol; the surfaces are rows beneath it.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_elem_skl s JOIN diag3_elem e USING (id_elem) "
                              "JOIN diag3_diagram d USING (id_diagramu) WHERE d.id_pac = :0",
                              patient),
              1);
    // The surfaces are sorted inside the aggregate, so the result is "M;O" whatever order they
    // were stored in.
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(p.pow, ';' ORDER BY p.pow) FROM diag3_elem_spow p "
                                  "JOIN diag3_elem_skl s USING (id_skl) JOIN diag3_elem e USING (id_elem) "
                                  "JOIN diag3_diagram d USING (id_diagramu) WHERE d.id_pac = :0",
                                  patient),
              "M;O");
    // The performed row ties the rest together: id_rozliczenia leads to the settlement position
    // and id_proc_wyk_elecz to the procedure.
    const db::Row performed = *db::FirstRow("SELECT * FROM diag3_wykon WHERE id_opi = :0", keys[1]);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_wykon WHERE id_opi = :0", keys[1]), 1);
    EXPECT_EQ(performed["umiejscowienie_rozl"].AsString(), "36");
    const db::Row position =
        *db::FirstRow("SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", performed["id_rozliczenia"]);
    EXPECT_EQ(position["kod_jedn"].AsString(), "5.30.00.0000011");
    EXPECT_EQ(position["umiejsc_uslug"].AsString(), "36");
    EXPECT_EQ(db::Scalar<QString>("SELECT kod_proc FROM procedury WHERE id_proc = :0", performed["id_proc_wyk_elecz"]),
              "23.2");

    // The key is pressed inside PreviewOf, which hands back the printout that this brings up.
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

TEST_F(VisitChart, AnAddedToothIsKeptAndASymbolThePayerCannotSettleIsNotPlaced)
{
    const std::vector<Variant> keys = PayerVisit();
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    // The answer is registered before the click, because the dialog is opened and closed within
    // that click.
    ExpectDialog(
        [](FormDriver& dialog) { dialog.Fill("Kod umiejscowienia:", "11").Tick("Jako dodatkowy").Press("F9"); });
    form.Click("Dodaj ząb");
    // The third argument asks for the added tooth; with false the search would be for the regular
    // 11.
    ASSERT_NE(form->Chart().FindElement("11", "11", true, TKontenerType::Tooth), nullptr);

    // A service that no contract holds: the symbol is refused and nothing is written for it.
    db::Execute("UPDATE diag3_atr SET kod_jedn = '5.01.00.0000121' WHERE id_atrybut = 302");
    // The form is already open, so the changed code is brought in by dropping the configuration
    // and loading it again.
    TStom_FunDod::InvalidateConfiguration();
    TStom_FunDod::LoadConfiguration(TStom_FunDod::Progress::Silent);
    form->Chart().FindElement("36", "36", false, TKontenerType::Tooth)->SelectSurface("O");
    ExpectMessage("Nie można utworzyc pozycji rozliczeniowej.");
    form->OnPaletteSymbolClick(302, false);
    // Beneath, what the position's checks said.
    EXPECT_TRUE(ShownMessages().back().text.contains("nie ma określonego schematu krotności"));
    // The refusal leaves nothing half done: no symbol stays on the tooth and no performed row
    // stays in the form.
    EXPECT_TRUE(form->Chart().FindElement("36", "36", false, TKontenerType::Tooth)->Symbole.empty());
    EXPECT_TRUE(form->Rows().performed.IsEmpty());
    form.Press("F9");
    // The refused symbol does not hold back the rest of the chart: the added tooth is saved,
    // marked by czy_dod = 1.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_elem e JOIN diag3_diagram d USING (id_diagramu) "
                              "WHERE d.id_opi = :0 AND e.umsc_od = '11' AND e.czy_dod = 1",
                              keys[1]),
              1);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_wykon WHERE id_opi = :0", keys[1]));
}

TEST_F(VisitChart, TheReviewOfAPatientsChartsNeedsAChartAndChangesNothing)
{
    const std::vector<Variant> keys = PayerVisit();
    RunningShell shell({TPF_Pacjent, TPF_Stomatologia});
    // Nothing is stored for the patient yet, so the first start can only give this message. After
    // StoreFilling the same start opens the chart.
    ExpectMessage("Pacjent nie posiada jeszcze żadnych diagramów w systemie");
    shell.Start(4019, {{"pacjent/id_pac", keys[0]}});
    StoreFilling(keys);
    // What is not a patient's number is no patient's.
    ExpectMessage("Pacjent nie posiada jeszcze żadnych diagramów w systemie");
    // A patient with the id 12 would be asked for as "12x". That must not be read as 12, who by
    // now does have a chart.
    shell.Start(4019, {{"pacjent/id_pac", keys[0].AsString() + "x"}});
    shell.Start(4019, {{"pacjent/id_pac", keys[0]}});
    auto& review = shell.MainForm<TfStomatologia_DiagramZ>();
    // The chart is shown but disabled, and row generation is off as well, so the review has no way
    // to add rows by itself.
    EXPECT_FALSE(review.Chart().isEnabled());
    EXPECT_EQ(review.Chart().FindElement("36", "36", false, TKontenerType::Tooth)->Symbole.size(), 1u);
    EXPECT_FALSE(review.autoGenerate);
}

TEST_F(VisitChart, AStoredPositionGoesOnlyWhenItsDeletionIsConfirmedAndOnlyOnce)
{
    const std::vector<Variant> keys = PayerVisit();
    StoreFilling(keys);
    const int position = db::Scalar<int>("SELECT id_rozliczenia FROM diag3_wykon WHERE id_opi = :0", keys[1]);
    // Counts the position only while czy_usuniete is '0', so the result drops to 0 whether the row
    // is marked as deleted or is gone.
    const QString live = "SELECT count(*) FROM ps_rozliczenia WHERE id_rozliczenia = :0 AND czy_usuniete = '0'";
    ASSERT_EQ(db::Scalar<int>(live, position), 1);

    // Taken off the chart, the symbol keeps the position that the user does not let go.
    const LoggedOnUser user({TPF_Stomatologia});
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    TDiag3BaseContainer& tooth = *form->Chart().FindElement("36", "36", false, TKontenerType::Tooth);
    // Removing the symbol from the tooth reaches the form, which asks about the stored position
    // before letting it go.
    ExpectMessage("Czy na pewno usunąć pozycję rozliczenia?", Answer::No);
    tooth.RemoveSymbol(*tooth.Symbole.front());
    EXPECT_FALSE(form->Rows().performed.IsEmpty());
    // Cancelling brings the form back to the stored state, so the deletion below starts from an
    // unchanged chart.
    ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    form.Press("Esc");

    // One answer is prepared for the whole of the deletion and the save, so the question is
    // expected once.
    ExpectMessage("Czy na pewno usunąć pozycję rozliczenia?", Answer::Yes);
    form.GoToTab("&Rozliczenia").Click("Usuń rozliczenie");
    form.Press("F9");
    EXPECT_EQ(db::Scalar<int>(live, position), 0);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_wykon WHERE id_opi = :0", keys[1]));
}

TEST_F(VisitChart, ForTheVisitFormTheChartOnlyPostsAndTheVisitFormSavesIt)
{
    const std::vector<Variant> keys = PayerVisit();
    // These rows stand for the ones the visit form owns. The chart gets a handle to them and not a
    // copy, so they are declared before the form and outlive it.
    VisitChartRows rows;
    rows.Open(keys[0], keys[1]);
    Opening opening = Open(keys);
    opening.extras = {Variant::Handle(&rows)};
    auto form = OpenForm<TfStomatologia_DiagramZ>(opening);
    ExpectDialog(
        [](FormDriver& dialog) { dialog.Fill("Kod umiejscowienia:", "11").Tick("Jako dodatkowy").Press("F9"); });
    form.Click("Dodaj ząb");
    // With rows handed in from outside, F9 only posts into them; the count of 0 below shows that
    // the database is still untouched.
    form.Press("F9");
    const QString added = "SELECT count(*) FROM diag3_elem WHERE umsc_od = '11' AND czy_dod = 1";
    EXPECT_EQ(db::Scalar<int>(added), 0);

    // A cancel goes back to the last accept, not to the opening.
    form->Chart().FindElement("36", "36", false, TKontenerType::Tooth)->SelectSurface("O");
    form->OnPaletteSymbolClick(301, false);
    EXPECT_FALSE(rows.performed.IsEmpty());
    // The filling placed after F9 goes, while the tooth accepted by F9 stays.
    form->ActCancel.Execute();
    EXPECT_TRUE(rows.performed.IsEmpty());
    // 32 regular teeth and the added 11 make 33.
    EXPECT_EQ(rows.elements.RecordCount(), 33);

    // Writing is left to the owner of the rows, which applies them in a transaction of its own.
    db::InTransaction([&] { rows.Apply(); });
    EXPECT_EQ(db::Scalar<int>(added), 1);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_diagram WHERE id_opi = :0", keys[1]), 1);
}

// Coupon after coupon, the visit form keeps one set of chart rows: the next visit's chart reads them anew.
TEST_F(VisitChart, TheRowsOfTheLastCouponsVisitAreReadAgainForTheNextOne)
{
    const std::vector<Variant> keys = PayerVisit();
    StoreFilling(keys);
    VisitChartRows rows;
    rows.Open(keys[0], keys[1]);
    // The rows must hold the first patient's symbol here, or finding them empty later would prove
    // nothing.
    ASSERT_FALSE(rows.symbols.IsEmpty());
    std::vector<Variant> next = keys;
    // Any other patient will do. The visit's id is null, so the old rows cannot be matched to it
    // by visit.
    next[0] = db::Scalar<int>("SELECT min(id_pac) FROM pacjent WHERE id_pac <> :0", keys[0]);
    next[1] = Variant::Null();
    Opening opening = Open(next);
    opening.extras = {Variant::Handle(&rows)};
    // Opening the form is what replaces the contents of the rows handed in; the test itself does
    // not open them again.
    auto form = OpenForm<TfStomatologia_DiagramZ>(opening);
    EXPECT_TRUE(rows.symbols.IsEmpty());
    EXPECT_TRUE(form->Chart().FindElement("36", "36", false, TKontenerType::Tooth)->Symbole.empty());
}

TEST_F(VisitChart, ACommercialSymbolBringsItsPricedServiceAndTakesItAwayAgain)
{
    const std::vector<Variant> keys = CommercialVisit();
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    SaveOnOcclusal36(form, 302);
    const db::Row service = *db::FirstRow("SELECT * FROM opieka_wyk_uslugi WHERE id_opi = :0", keys[1]);
    // One service at a price of 150 leaves 150 for the patient to pay.
    EXPECT_EQ(service["cena_jedn_pac"].AsDecimal(), Decimal(150));
    EXPECT_EQ(service["oplata_pac"].AsDecimal(), Decimal(150));
    EXPECT_EQ(service["status_platnosci_pac"].AsString(), "N");
    // The performed row points to the service through id_uslugi_wyk, as it points to a position in
    // a payer visit.
    EXPECT_EQ(db::Scalar<int>("SELECT id_uslugi_wyk FROM diag3_wykon WHERE id_opi = :0", keys[1]),
              service["id_wyk_uslugi"].AsInt());

    // Whether or not the chart generates rows by itself, the service goes with its symbol.
    form->autoGenerate = false;
    // The leading space is part of the tab's caption.
    form.GoToTab(" &Usługi").Click("Usuń usługę");
    form.Press("F9");
    EXPECT_FALSE(db::Exists("SELECT 1 FROM opieka_wyk_uslugi WHERE id_opi = :0", keys[1]));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_wykon WHERE id_opi = :0", keys[1]));
    // The link works both ways: deleting the service also takes its symbol off the chart.
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_elem_skl s JOIN diag3_elem e USING (id_elem) "
                            "JOIN diag3_diagram d USING (id_diagramu) WHERE d.id_pac = :0",
                            keys[0]));
}

TEST_F(VisitChart, AChangedMultiplicityRecountsTheServiceInsteadOfChargingAgain)
{
    const std::vector<Variant> keys = CommercialVisit();
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    TDiag3BaseContainer& tooth = *form->Chart().FindElement("36", "36", false, TKontenerType::Tooth);
    tooth.SelectSurface("O");
    form->OnPaletteSymbolClick(302, false);
    TDiag3SymbZebItem& symbol = *tooth.Symbole.front();
    // The old multiplicity is kept in PrevKrotnosc before the new one is set; in the opposite
    // order both would be 2 and the change would be lost.
    symbol.PrevKrotnosc = symbol.Krotnosc;
    symbol.Krotnosc = 2;
    // Setting the fields tells the form nothing, so the chart is made to report the change.
    form->Chart().NotifySymbol(tooth, symbol, ItemOp::SymbolChanged);
    form.Press("F9");
    // The multiplicities of all the visit's services are joined, so a second charge would show up
    // as a list such as "1,2" instead of "2".
    EXPECT_EQ(db::Scalar<QString>(
                  "SELECT string_agg(CAST(krotnosc AS text), ',') FROM opieka_wyk_uslugi WHERE id_opi = :0", keys[1]),
              "2");
}

TEST_F(VisitChart, ASettledServiceIsNeitherRemovedNorRecounted)
{
    const std::vector<Variant> keys = CommercialVisit();
    {
        // The service is stored through a form of its own, so that the payment can be attached to
        // it before the next form reads it.
        auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
        SaveOnOcclusal36(form, 302);
    }
    db::Execute("INSERT INTO opieka_platnosci (id_platnosci, id_opi) VALUES (99001, :0)", keys[1]);
    // With id_platnosci filled in, the service counts as paid and the form refuses to delete it.
    db::Execute("UPDATE opieka_wyk_uslugi SET id_platnosci = 99001 WHERE id_opi = :0", keys[1]);
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    ExpectMessage("Usługa ma już płatność lub rachunek i nie może zostać usunięta.");
    form.GoToTab(" &Usługi").Click("Usuń usługę");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM opieka_wyk_uslugi WHERE id_opi = :0", keys[1]));
}

TEST_F(VisitChart, AVersionMarkedWrongIsDrawnInvalidAndAnEmptyChartMakesNoVersion)
{
    const std::vector<Variant> keys = PayerVisit();
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    // No elements to copy: nothing is appended.
    EXPECT_EQ(form->CreateNewChartVersion(), 0);
    // The rows hold no chart header until something is placed, so there is nothing a version could
    // be made from.
    EXPECT_TRUE(form->Rows().headers.IsEmpty());

    SaveOnOcclusal36(form, 301);
    const int first = db::Scalar<int>("SELECT id_diagramu FROM diag3_diagram WHERE id_opi = :0", keys[1]);
    form->datamgrMain.EditData();
    EXPECT_TRUE(form->NewChartVersion());
    const int second = form->LatestChartId();
    ASSERT_NE(second, first);
    form->ShowChart(first);
    EXPECT_TRUE(form->Chart().Valid());
    // Makes the second version's header current, and it stays current for the checks below. Status
    // 1 is also what the button for marking a chart wrong stores.
    ASSERT_TRUE(form->Rows().headers.Locate("id_diagramu", second));
    form->Rows().headers.Edit();
    form->Rows().headers["status"] = 1;
    form->Rows().headers.Post();
    // Whichever header happens to be current, each version is drawn by its own status.
    form->ShowChart(first);
    EXPECT_TRUE(form->Chart().Valid());
    form->ShowChart(second);
    EXPECT_FALSE(form->Chart().Valid());
}

// Another desk dated the chart's authorisation, or marked it wrong itself, while this one marked it wrong.
TEST_F(VisitChart, MarkingAChartWrongKeepsWhatAnotherDeskSavedAndIsRefusedWhereBothChangedIt)
{
    const std::vector<Variant> keys = PayerVisit();
    StoreFilling(keys);
    // The change is pasted into the SET clause and applies to every stored chart. That is enough
    // here, as the test stores a single one.
    const auto atTheOtherDesk = [&](const char* change) {
        database.AtAnotherStation([&] { db::Execute(QString("UPDATE diag3_diagram SET %1").arg(change)); });
    };
    // RowsText joins the columns with a bar and leaves a null empty, so "1|" means status 1 and no
    // date.
    const char* stored = "SELECT status, data_autor FROM diag3_diagram";
    {
        // The two desks change different columns, status here and the date there, so the save
        // keeps both.
        auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
        form.Click("Oznacz diagram jako błędny");
        atTheOtherDesk("data_autor = '2026-02-06'");
        form.Press("F9");
        EXPECT_EQ(RowsText(stored), "1|2026-02-06");
    }
    // Only the status is put back. The date from the first case remains, so clearing it at the
    // other desk below is a real change.
    db::Execute("UPDATE diag3_diagram SET status = 0");
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    form.Click("Oznacz diagram jako błędny");
    // The other desk writes the same status as this one, yet the save is refused, because both
    // have changed that column since it was read.
    atTheOtherDesk("status = 1, data_autor = NULL");
    ExpectMessage("został zmieniony przez innego użytkownika");
    form.Press("F9");
    // The stored row is still exactly what the other desk wrote.
    EXPECT_EQ(RowsText(stored), "1|");
    // Still there to be saved again, or cancelled.
    EXPECT_TRUE(form->Master().Editing());
    EXPECT_FALSE(form->Chart().Valid());
    EXPECT_EQ(form->Rows().headers["status"].AsInt(), 1);
}

TEST_F(VisitChart, AServiceAddedByHandIsPlacedWhereItsSymbolsKindAllows)
{
    // The bridge's element stands for a quadrant here.
    db::Execute("UPDATE diag3_def SET rodzaj_umsc = '1' WHERE id_def = 107");
    // Must come before the form is opened, so that the form works with the changed kind of
    // location.
    TStom_FunDod::InvalidateConfiguration();
    const std::vector<Variant> keys = PayerVisit();
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    TDiagramZebowy3& chart = form->Chart();

    // END belongs on a tooth and 10 is not one, so the symbol is turned down with this message and
    // no element is made for 10.
    ExpectMessage("Wybrano nieprawidłowe umiejscowienie: 10 dla symbolu: END!", Answer::Yes);
    form->AddServiceSymbol(305, "END", "", "10");
    EXPECT_EQ(chart.FindElement("10", "10", false, TKontenerType::Tooth), nullptr);

    // The note gets a free element of its own at 24, apart from the tooth that has the same code.
    form->AddServiceSymbol(310, "UWA", "", "24");
    const TDiag3BaseContainer* note = chart.FindElement("24", "24", false, TKontenerType::Free);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Symbole.size(), 1u);

    // The same 10 that was refused for END is accepted here, because the bridge's kind of location
    // was changed above; the element is made as a MultiTooth one.
    form->AddServiceSymbol(309, "MOST", "", "10");
    const TDiag3BaseContainer* bridge = chart.FindElement("10", "10", false, TKontenerType::MultiTooth);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->Symbole.size(), 1u);

    // With the chart's own generation off, a service added by hand still brings its rows.
    form->autoGenerate = false;
    form->AddServiceSymbol(301, "KOM", "O", "36");
    EXPECT_EQ(chart.FindElement("36", "36", false, TKontenerType::Tooth)->Symbole.size(), 1u);
    // One performed row and one position: the service brings its rows once, not once by hand and
    // again from the chart.
    EXPECT_EQ(form->Rows().performed.RecordCount(), 1);
    EXPECT_EQ(form->Rows().positions.RecordCount(), 1);
}

TEST_F(VisitChart, ASupernumeraryToothKeepsItsOwnPositionApartFromTheRegularOne)
{
    const std::vector<Variant> keys = PayerVisit();
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    ExpectDialog(
        [](FormDriver& dialog) { dialog.Fill("Kod umiejscowienia:", "11").Tick("Jako dodatkowy").Press("F9"); });
    form.Click("Dodaj ząb");
    // Both teeth carry the code 11 and differ only in the third argument. They are looked up after
    // the dialog, since the extra one does not exist before it.
    TDiag3BaseContainer& regular = *form->Chart().FindElement("11", "11", false, TKontenerType::Tooth);
    TDiag3BaseContainer& extra = *form->Chart().FindElement("11", "11", true, TKontenerType::Tooth);
    regular.SelectSurface("O");
    form->OnPaletteSymbolClick(301, false);
    // Without this the regular tooth would still be selected when the symbol is placed on the
    // extra one.
    form->Chart().DeselectAll();
    extra.SelectSurface("O");
    form->OnPaletteSymbolClick(301, false);
    ASSERT_EQ(form->Rows().performed.RecordCount(), 2);
    QStringList settled;
    for (const DataRow& row : form->Rows().performed)
        settled << row["umiejscowienie_rozl"].AsString();
    // Sorted so that the comparison does not depend on the order in which the rows were added.
    settled.sort();
    // The regular tooth is settled under its own code and the extra one under "ZD".
    EXPECT_EQ(settled, QStringList({"11", "ZD"}));

    // Off the extra tooth, the symbol takes its own rows and leaves the regular tooth's.
    extra.RemoveSymbol(*extra.Symbole.front());
    // No question is expected for this removal, because neither position has been saved yet.
    ASSERT_EQ(form->Rows().performed.RecordCount(), 1);
    EXPECT_EQ(form->Rows().performed["umiejscowienie_rozl"].AsString(), "11");
    EXPECT_EQ(form->Rows().positions.RecordCount(), 1);
    EXPECT_EQ(regular.Symbole.size(), 1u);
}

TEST_F(VisitChart, AClickOnAnOlderVersionMakesANewOneAndIsRepeatedThere)
{
    const std::vector<Variant> keys = PayerVisit();
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    // The filling is in the first version, and the second was made after it and is the latest.
    const int first = FillingThenNewVersion(form);
    const int second = form->LatestChartId();
    // Counts the symbols of one version, so that the versions can be compared.
    const QString symbols = "SELECT count(*) FROM diag3_elem_skl s JOIN diag3_elem e USING (id_elem) "
                            "WHERE e.id_diagramu = :0";
    ASSERT_EQ(db::Scalar<int>(symbols, first), 1);

    // The older version shown, a crown clicked onto a tooth makes a third version and is not placed yet.
    form->ShowChart(first);
    TDiagramZebowy3& chart = form->Chart();
    TDZSymAtrybut& crown = *gDiag3Config().FindAttributeById(307);
    // Held as a pointer, because the tooth has to be looked up anew once the chart changes
    // version.
    TDiag3BaseContainer* tooth = chart.FindElement("46", "46", false, TKontenerType::Tooth);
    chart.SetAttrForClick(&crown);
    // The point lies inside the tooth, 22 across and 30 down from its corner. The click comes
    // while an older version is shown.
    chart.ClickElement(*tooth, QPoint(tooth->X + 22, tooth->Y + 30), {});
    const int third = form->LatestChartId();
    EXPECT_GT(third, second);
    EXPECT_EQ(form->ShownChartId(), third);
    // The chart now shows the third version, so the tooth is fetched from there rather than
    // through the earlier pointer.
    tooth = chart.FindElement("46", "46", false, TKontenerType::Tooth);
    EXPECT_TRUE(tooth->Symbole.empty());
    // The tooth is selected again on the new version, where the crown is then placed.
    EXPECT_EQ(tooth->SelState, TDiag3BaseContainer::Whole);
    form->OnPaletteSymbolClick(307, false);
    EXPECT_EQ(tooth->Symbole.size(), 1u);
    form.Press("F9");
    // The older version keeps its filling and gains nothing from the click on it.
    EXPECT_EQ(db::Scalar<int>(symbols, first), 1);
    // The filling carried over from before and the new crown make 2.
    EXPECT_EQ(db::Scalar<int>(symbols, third), 2);
}

TEST_F(VisitChart, TheChartIsSavedAsABitmapOrSaysThatItWasNot)
{
    const std::vector<Variant> keys = PayerVisit();
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    const QString file = ScratchFolder() + "/diagram.bmp";
    // The file is chosen in advance, as the key press both asks for a name and saves.
    ChooseFile(file);
    form.Press("Ctrl+S");
    // The file is read back explicitly as BMP, so one that is missing or in another format fails
    // the check.
    EXPECT_FALSE(QImage(file, "BMP").isNull());

    // The folder "brak" is not created, so the file cannot be written there and the form has to
    // say so.
    const QString nowhere = ScratchFolder() + "/brak/diagram.bmp";
    ChooseFile(nowhere);
    ExpectMessage("Nie udało się zapisać pliku " + nowhere + ".");
    form.Press("Ctrl+S");
}

TEST_F(VisitChart, StartedWithTheVisitAloneTheChartKeepsAndSavesItsOwnRows)
{
    const std::vector<Variant> keys = PayerVisit();
    RunningShell shell({TPF_Stomatologia});
    // Six of the seven datasets are as good as none.
    VisitChartRows rows;
    shell.Start(4018, {{"stomatologia/id_opi", keys[1]},
                       {"stomatologia/id_pac", keys[0]},
                       {"stomatologia/idk_jos", keys[2]},
                       {"stomatologia/dt_od", keys[4]},
                       {"stomatologia/dt_do", keys[5]},
                       {"stomatologia/ds_diagram", Variant::Handle(&rows.headers)},
                       {"stomatologia/ds_diagelem", Variant::Handle(&rows.elements)},
                       {"stomatologia/ds_diagelemskl", Variant::Handle(&rows.symbols)},
                       {"stomatologia/ds_uslugi", Variant::Handle(&rows.performed)},
                       {"stomatologia/ds_rozl", Variant::Handle(&rows.positions)},
                       {"stomatologia/ds_proc", Variant::Handle(&rows.procedures)}});
    ASSERT_EQ(shell.ActivityId(), 4018);
    auto& form = shell.MainForm<TfStomatologia_DiagramZ>();
    // The selection says nothing about a commercial visit, and key 7 then comes out as false.
    EXPECT_FALSE(form.GetKeyValue(7).AsBool());
    // Compares addresses: the form must be working on rows of its own, not on the set offered to
    // it.
    EXPECT_NE(&form.Rows(), &rows);
    form.Chart().FindElement("36", "36", false, TKontenerType::Tooth)->SelectSurface("O");
    form.OnPaletteSymbolClick(301, false);
    shell.Press("F9");
    // The form saves by itself here, unlike when it is given the visit form's rows, and the
    // offered rows stay empty.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_wykon WHERE id_opi = :0", keys[1]), 1);
    EXPECT_TRUE(rows.performed.IsEmpty());
}

TEST_F(VisitChart, AMultiplicityChangeKeepsAStoredPositionWhoseDeletionIsRefused)
{
    const std::vector<Variant> keys = PayerVisit();
    StoreFilling(keys);
    const int position = db::Scalar<int>("SELECT id_rozliczenia FROM diag3_wykon WHERE id_opi = :0", keys[1]);
    const QString live = "SELECT count(*) FROM ps_rozliczenia WHERE id_opi = :0 AND czy_usuniete = '0'";
    // The visit may have other live positions, so the count is compared with its earlier value and
    // not with 1.
    const int before = db::Scalar<int>(live, keys[1]);
    const LoggedOnUser user({TPF_Stomatologia});
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    TDiag3BaseContainer& tooth = *form->Chart().FindElement("36", "36", false, TKontenerType::Tooth);
    TDiag3SymbZebItem& symbol = *tooth.Symbole.front();
    symbol.PrevKrotnosc = symbol.Krotnosc;
    symbol.Krotnosc = 3;
    // A new multiplicity means replacing the stored position, so the form asks before deleting it.
    // The answer No has to stop the replacement as well.
    ExpectMessage("Czy na pewno usunąć pozycję rozliczenia?", Answer::No);
    form->Chart().NotifySymbol(tooth, symbol, ItemOp::SymbolChanged);
    form.Press("F9");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_wykon WHERE id_opi = :0", keys[1]), 1);
    // The same id shows that the position was kept, not deleted and made again; the unchanged
    // count shows that no second one was added beside it.
    EXPECT_EQ(db::Scalar<int>("SELECT id_rozliczenia FROM diag3_wykon WHERE id_opi = :0", keys[1]), position);
    EXPECT_EQ(db::Scalar<int>(live, keys[1]), before);
}

TEST_F(VisitChart, MissingTeethSetOnAnOlderVersionGoIntoANewVersionOnly)
{
    const std::vector<Variant> keys = PayerVisit();
    auto form = OpenForm<TfStomatologia_DiagramZ>(Open(keys));
    const int first = FillingThenNewVersion(form);

    form->ShowChart(first);
    // Both teeth in one band.
    TDiagramZebowy3& chart = form->Chart();
    // Starts from an empty selection, so that the band alone decides which teeth are changed.
    chart.DeselectAll();
    // The band is the union of the two teeth's bounds, so it covers 46 and 47 completely.
    chart.FinishRubberBand(chart.FindElement("46", "46", false, TKontenerType::Tooth)
                               ->Bounds()
                               .united(chart.FindElement("47", "47", false, TKontenerType::Tooth)->Bounds()));
    // The action makes the new version and changes the teeth there.
    ExpectMessage("Czy ustawić brak korzenia i korony dla zaznaczonych pozycji?", Answer::Yes);
    form.Click("Ustaw brak zęba");
    // The id is read after the action, when the version it made is the latest and the one shown.
    const int third = form->LatestChartId();
    EXPECT_EQ(form->ShownChartId(), third);
    form.Press("F9");
    // A tooth counts as missing only when both its crown and its root are marked as absent.
    const QString missing =
        "SELECT count(*) FROM diag3_elem WHERE id_diagramu = :0 AND brakkorony = 1 AND brakkorzenia = 1";
    EXPECT_EQ(db::Scalar<int>(missing, first), 0);
    // Teeth 46 and 47 make 2. The selection was made on the first version, so it must have been
    // carried over to the new one.
    EXPECT_EQ(db::Scalar<int>(missing, third), 2);
}

TEST_F(VisitChart, AVisitWithoutWhatTheChartNeedsOpensNoChart)
{
    const std::vector<Variant> keys = PayerVisit();
    // A complete selection, from which each case leaves out one field.
    const std::vector<PathValue> visit = {{"stomatologia/id_opi", keys[1]},
                                          {"stomatologia/id_pac", keys[0]},
                                          {"stomatologia/idk_jos", keys[2]},
                                          {"stomatologia/dt_od", keys[4]},
                                          {"stomatologia/dt_do", keys[5]}};
    // Pairs the path that is left out with the message it must lead to. Just one field is missing
    // at a time, so the order of the form's checks does not matter.
    const std::pair<const char*, const char*> cases[] = {
        {"stomatologia/idk_jos", "Aby uzupełnić diagram zębowy należy wypełnić komórkę realizującą."},
        {"stomatologia/id_pac", "Aby uzupełnić diagram zębowy należy wypełnić pacjenta."},
        {"stomatologia/dt_od", "Aby uzupełnić diagram zębowy należy wypełnić datę początku realizacji."},
        {"stomatologia/dt_do", "Aby uzupełnić diagram zębowy należy wypełnić datę końca realizacji."},
        {"stomatologia/id_opi", "Aby uzupełnić diagram zębowy należy zapisać wizytę."},
    };
    // One shell serves all the cases, so each refusal must also leave it fit for the next start.
    RunningShell shell({TPF_Stomatologia});
    for (const auto& [missing, message] : cases) {
        std::vector<PathValue> selection;
        for (const PathValue& field : visit)
            if (field.path != missing)
                selection.push_back(field);
        ExpectMessage(message);
        shell.Start(4018, selection);
        // An id of 0 means that no activity was left open. The path is printed on failure to tell
        // which case it was.
        EXPECT_EQ(shell.ActivityId(), 0) << missing;
    }
}

} // namespace
