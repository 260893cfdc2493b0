/*
 * Journeys through a running shell that check when edits made on a dental chart reach the
 * database. In each one a visit form, 1521 for a stored visit or 1522 for one being entered, opens
 * the chart as activity 4018. F9 on the chart accepts the edits, Esc returns to the visit, and the
 * rows are written by the visit's own F9. The tests count rows with SQL between the keys, so the
 * order of the keys is part of what they prove. Two of them first change settings and a symbol's
 * row, and invalidate the configuration before a shell exists.
 */
#include "data/db.h"
#include "data/settings/setting.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/configuration_loading.h"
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
    // The demo data must hold such a visit, since the result is dereferenced at once. Ordering by
    // id makes each run pick the same one.
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, o.id_pac FROM opieka o
         WHERE o.idk_jos IS NOT NULL AND o.dt_do IS NOT NULL AND o.id_pac IS NOT NULL ORDER BY o.id_opi LIMIT 1)");
    RunningShell shell({TPF_RozlNFZ, TPF_Stomatologia});
    shell.Start(1521, {{"OPIEKA/ID_OPI", visit["id_opi"]}, {"OPIEKA/ID_PAC", visit["id_pac"]}});
    ASSERT_EQ(shell.ActivityId(), 1521);
    // The count covers the whole table, not just this visit, so the expected 0 and later 1 need
    // demo data without an additional row for 11.
    const QString added = "SELECT count(*) FROM diag3_elem WHERE umsc_od = '11' AND czy_dod = 1";

    shell.Click("Stomatologia");
    ASSERT_EQ(shell.ActivityId(), 4018);
    // The script for the dialog is set up before the click that opens it, so that it is waiting
    // when the dialog appears.
    ExpectDialog(
        [](FormDriver& dialog) { dialog.Fill("Kod umiejscowienia:", "11").Tick("Jako dodatkowy").Press("F9"); });
    shell.Click("Dodaj ząb");

    const db::Row patient = *db::FirstRow("SELECT nazwisko, pesel FROM pacjent WHERE id_pac = :0", visit["id_pac"]);
    // An empty string is found in any text, so with a blank number the last check of the printout
    // would pass and prove nothing.
    ASSERT_FALSE(patient["pesel"].AsString().isEmpty());
    const std::string printed = TextOf(PreviewOf([&] { shell.Press("Ctrl+P"); }));
    EXPECT_NE(printed.find("Diagram zębowy pacjenta"), std::string::npos);
    EXPECT_NE(printed.find(patient["nazwisko"].AsString().toStdString()), std::string::npos);
    EXPECT_NE(printed.find(patient["pesel"].AsString().toStdString()), std::string::npos);

    // Neither accepting the chart nor leaving it writes the row: the count is still 0 after each
    // of the two keys.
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
    // The visit is opened afresh, so the second edit starts from what was stored. It uses 21
    // instead of 11 to keep its count apart from the row saved above.
    shell.Start(1521, {{"OPIEKA/ID_OPI", visit["id_opi"]}, {"OPIEKA/ID_PAC", visit["id_pac"]}});
    shell.Click("Stomatologia");
    ASSERT_EQ(shell.ActivityId(), 4018);
    ExpectDialog(
        [](FormDriver& dialog) { dialog.Fill("Kod umiejscowienia:", "21").Tick("Jako dodatkowy").Press("F9"); });
    shell.Click("Dodaj ząb");
    shell.Press("F9").Press("Esc");
    ASSERT_EQ(shell.ActivityId(), 1521);
    // No field of the visit itself was touched, so the question shows that an accepted chart alone
    // makes the visit count as changed.
    ExpectMessage("Anulować dokonane zmiany danych?", Answer::Yes);
    shell.Press("Esc");
    EXPECT_EQ(db::Scalar<int>(another), 0);
    // Cancelling drops just the unsaved edit; the row for 11 from the earlier save stays.
    EXPECT_EQ(db::Scalar<int>(added), 1);
}

// The positions that the accepted chart adds are listed by the visit form at once, and those it takes away are gone
// from the list; the visit's F9 stores each once, and the performed procedure points to its own.
TEST_F(DemoTest, TheVisitFormListsThePositionsOfTheAcceptedChartAndStoresEachOnce)
{
    // Symbol 301 gets a product and a procedure code here, so that placing it on a tooth yields a
    // settlement position with a known kod_jedn to compare.
    db::Execute("UPDATE diag3_atr SET kod_jedn = '5.30.00.0000011', kod_proc = '23.2' WHERE id_atrybut = 301");
    WriteSetting("ORGANIZACJA.STOM\\DOM_PROD_OD18", 'X', "02.1100.001.02");
    WriteSetting("SYSTEM.STOM\\DIAGZ_AUTO_DOD_ROZL", 'X', "1");
    // This must follow the writes above: a configuration loaded earlier would not contain them.
    TStom_FunDod::InvalidateConfiguration();
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, o.id_pac FROM opieka o
         WHERE o.idk_jos = '2' AND NOT o.czy_komercyjna AND o.dt_do IS NOT NULL ORDER BY o.id_opi LIMIT 1)");
    // EXPECT is used here because ASSERT returns without a value on failure and does not compile
    // in a lambda that returns a reference. The reference belongs to the form open in the shell,
    // so each opening of the visit needs a new one.
    const auto openVisit = [&](RunningShell& shell) -> TfRozlUzupelnianieSwiadczen& {
        shell.Start(1521, {{"OPIEKA/ID_OPI", visit["id_opi"]}, {"OPIEKA/ID_PAC", visit["id_pac"]}});
        EXPECT_EQ(shell.ActivityId(), 1521);
        return shell.MainForm<TfRozlUzupelnianieSwiadczen>();
    };
    // The tooth is looked up on whichever chart is open at the call, so no reference is carried
    // from one opening of the chart to the next.
    const auto tooth = [](RunningShell& shell) -> TDiag3BaseContainer& {
        return *shell.MainForm<TfStomatologia_DiagramZ>().Chart().FindElement("36", "36", false, TKontenerType::Tooth);
    };
    const QString ofVisit = "SELECT count(*) FROM ps_rozliczenia WHERE id_opi = :0";
    const int storedBefore = db::Scalar<int>(ofVisit, visit["id_opi"]);
    // Counts a position only while it is not flagged as removed. The 0 expected at the end
    // therefore holds whether the save deletes the row or just sets czy_usuniete.
    const QString stored = "SELECT count(*) FROM ps_rozliczenia WHERE id_rozliczenia = :0 AND czy_usuniete = '0'";
    RunningShell shell({TPF_RozlNFZ, TPF_Stomatologia});

    TfRozlUzupelnianieSwiadczen& form = openVisit(shell);
    Dataset& positions = form.PositionsDataset();
    const int before = positions.RowCount();
    shell.Click("Stomatologia");
    ASSERT_EQ(shell.ActivityId(), 4018);
    // The surface is selected first, because the palette click that follows names only the symbol
    // and not where it goes.
    tooth(shell).SelectSurface("O");
    shell.MainForm<TfStomatologia_DiagramZ>().OnPaletteSymbolClick(301, false);
    // The position has its id before anything is stored, so the same id can be followed from the
    // chart to the form's list and then into the table.
    const Variant added = shell.MainForm<TfStomatologia_DiagramZ>().Rows().positions["id_rozliczenia"].Value();
    ASSERT_TRUE(added.HasValue());
    shell.Press("F9").Press("Esc");
    ASSERT_EQ(shell.ActivityId(), 1521);
    // The dataset reference was taken before the chart was opened, so the extra row shows that the
    // open form was updated without being loaded again.
    EXPECT_EQ(positions.RowCount(), before + 1);
    ASSERT_TRUE(positions.Locate("id_rozliczenia", added));
    EXPECT_EQ(positions["kod_jedn"].AsString(), "5.30.00.0000011");
    EXPECT_EQ(positions["z_diagramu"].AsString(), "do zapisu");
    // The chart's position is changed on the chart, not in the list.
    shell.GoToTab("3.  Rozliczanie świadczeń");
    Settle();
    // Locate has left the list on the chart's position, so the button is judged for that row.
    EXPECT_FALSE(shell.CanClick("Usuń pozycję"));
    EXPECT_EQ(db::Scalar<int>(stored, added), 0);

    shell.Press("F9");
    // The count by id shows that the position is stored once; the count for the visit shows that
    // no copy came in under another id.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE id_rozliczenia = :0", added), 1);
    EXPECT_EQ(db::Scalar<int>(ofVisit, visit["id_opi"]), storedBefore + 1);
    EXPECT_EQ(db::Scalar<int>("SELECT id_rozliczenia FROM diag3_wykon WHERE id_opi = :0", visit["id_opi"]),
              added.AsInt());

    // Taken off the chart again, the stored position leaves the list at once and the store when the visit is saved.
    TfRozlUzupelnianieSwiadczen& again = openVisit(shell);
    ASSERT_TRUE(again.PositionsDataset().Locate("id_rozliczenia", added));
    const int listed = again.PositionsDataset().RowCount();
    shell.Click("Stomatologia");
    ASSERT_EQ(shell.ActivityId(), 4018);
    // Removing the symbol also removes its settlement position, which asks first, so the answer is
    // prepared before the call.
    ExpectMessage("Czy na pewno usunąć pozycję rozliczenia?", Answer::Yes);
    tooth(shell).RemoveSymbol(*tooth(shell).Symbole.front());
    shell.Press("F9").Press("Esc");
    ASSERT_EQ(shell.ActivityId(), 1521);
    // The list shrinks before the visit's F9, just as it grew before it when the symbol was added.
    EXPECT_EQ(again.PositionsDataset().RowCount(), listed - 1);
    EXPECT_FALSE(again.PositionsDataset().Locate("id_rozliczenia", added));
    shell.Press("F9");
    EXPECT_EQ(db::Scalar<int>(stored, added), 0);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM diag3_wykon WHERE id_opi = :0", visit["id_opi"]));
}

// The chart of a visit that is still being entered is stored by the visit's save, in the visit that the save makes,
// and with it or not at all.
TEST_F(DemoTest, TheChartOfANewVisitIsStoredInTheVisitThatItsSaveMakes)
{
    db::Execute("UPDATE diag3_atr SET kod_jedn = '5.30.00.0000011', kod_proc = '23.2' WHERE id_atrybut = 301");
    WriteSetting("ORGANIZACJA.STOM\\DOM_PROD_OD18", 'X', "02.1100.001.02");
    WriteSetting("SYSTEM.STOM\\DIAGZ_AUTO_DOD_ROZL", 'X', "1");
    WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', "3");
    TStom_FunDod::InvalidateConfiguration();
    // A booking of an adult in the unit whose contract settles the filling, on a day of its contract.
    const db::Row like = *db::FirstRow(R"(
        SELECT o.id_pac, o.dt_od::date + time '10:00' AS od FROM opieka o
         WHERE o.idk_jos = '2' AND NOT o.czy_komercyjna AND o.dt_do IS NOT NULL ORDER BY o.id_opi LIMIT 1)");
    // The visit has no id until it is saved, so the later queries find it by this patient and the
    // start time. The time is 10:00 on the day of the visit found above: one begun on some day at
    // 14:20 gives 10:00 of that day.
    const Variant patient = like["id_pac"];
    // The resource and the kind of event come first, because the booking refers to both by their
    // keys.
    db::Execute("INSERT INTO zasob (idk_zas, nazwa, typ, zas_uzy) VALUES ('LEKJ1', 'Lekarz', 'OSO', get_dbap_user())");
    db::Execute("INSERT INTO ter_r_wydarz (id_r_wyd, idk_jos, nazwa) VALUES ('WIZJ1', '2', 'Wizyta')");
    // The CAST gives the parameter a definite type, which PostgreSQL could otherwise infer wrongly
    // from the interval beside it. A booking at 10:00 ends at 10:15.
    const int booking = db::Scalar<int>(R"(
        INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, dt_pocz, dt_konc, id_pac)
        VALUES ('LEKJ1', 'WIZJ1', :0, CAST(:0 AS timestamp) + interval '15 minutes', :1) RETURNING id_wydarzenia)",
                                        like["od"], patient);
    // A table name cannot be a bound parameter, so it is put into the text, and callers pass
    // literals. Called with "opieka", it counts the new visit itself.
    const auto count = [&](const char* table) {
        return db::Scalar<int>(QString("SELECT count(*) FROM %1 WHERE id_opi IN (SELECT id_opi FROM opieka"
                                       " WHERE id_pac = :0 AND dt_od = :1)")
                                   .arg(table),
                               patient, like["od"]);
    };
    RunningShell shell({TPF_RozlNFZ, TPF_Stomatologia});
    shell.Start(1522, {{"ter_wydarzenie/id_wydarzenia", booking}, {"pacjent/id_pac", patient}});
    ASSERT_EQ(shell.ActivityId(), 1522);
    auto& form = shell.MainForm<TfRozlUzupelnianieSwiadczen>();
    // With no id yet, the chart opened below has no stored visit to attach its rows to and must
    // wait for the one that the save creates.
    ASSERT_TRUE(form.Field("id_opi").IsBlank());
    form.Field("kod_swiadcz") = "1234";
    form.Field("r_wizyty") = "A";
    AllowMessage("Pacjent nie ma wprowadzonych deklaracji POZ");
    shell.Fill("Główne:", db::Scalar<QString>("SELECT min(kod_ch) FROM kod_choroby"));

    shell.Click("Stomatologia");
    ASSERT_EQ(shell.ActivityId(), 4018);
    auto& chart = shell.MainForm<TfStomatologia_DiagramZ>();
    chart.Chart().FindElement("36", "36", false, TKontenerType::Tooth)->SelectSurface("O");
    chart.OnPaletteSymbolClick(301, false);
    ASSERT_FALSE(chart.Rows().positions.IsEmpty());
    shell.Press("F9").Press("Esc");
    ASSERT_EQ(shell.ActivityId(), 1522);

    // The chart's last row cannot be stored: the visit goes too.
    const auto asOwner = [&](const char* change) { database.AtAnotherStation([&] { db::Execute(change); }); };
    // The check accepts only negative ids, so a row with an ordinary positive id is refused.
    // PostgreSQL also tests the existing rows when it adds the constraint, so the table must hold
    // no id of 0 or more here.
    asOwner("ALTER TABLE diag3_wykon ADD CONSTRAINT blocked CHECK (id_wykon < 0)");
    ExpectMessage("blocked");
    shell.Press("F9");
    // The failed save leaves the form open with its contents, which the second F9 below relies on.
    ASSERT_EQ(shell.ActivityId(), 1522);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka WHERE id_pac = :0 AND dt_od = :1", patient, like["od"]), 0);
    // This counts the patient's diagrams without going through a visit, so a diagram left behind
    // on its own would be noticed.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_diagram WHERE id_pac = :0", patient), 0);

    asOwner("ALTER TABLE diag3_wykon DROP CONSTRAINT blocked");
    // Nothing is entered again: the visit and its accepted chart must both have survived the
    // failed save.
    shell.Press("F9");
    EXPECT_EQ(shell.ActivityId(), 0);
    EXPECT_EQ(count("opieka"), 1);
    EXPECT_EQ(count("diag3_diagram"), 1);
    // Together with the count through the visit, this shows that the patient's one diagram is the
    // one of the new visit and that the failed try left no second.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_diagram WHERE id_pac = :0", patient), 1);
    EXPECT_EQ(count("diag3_wykon"), 1);
    EXPECT_EQ(count("procedury"), 1);
    // The join follows the performed procedure to its position and requires the same visit on both
    // sides. A single line is expected, so a second linked position would change the text.
    EXPECT_EQ(RowsText("SELECT r.kod_jedn, r.umiejsc_uslug FROM ps_rozliczenia r JOIN diag3_wykon w USING (id_rozliczenia)"
                       " WHERE r.id_opi = w.id_opi"),
              "5.30.00.0000011|36");
}
