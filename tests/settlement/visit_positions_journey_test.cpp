/*
 * Drives whole user journeys through a running shell: each test picks or inserts its rows by SQL,
 * reaches a screen by activity number or button, and checks the result on the screen, in the
 * database or both. Activity 1530 lists the visits of a month, 1536 is the position dialog and
 * 1537 the same dialog for several visits, while 1520, 1521 and 1522 all lead to the visit form.
 * Messages and dialogs are announced before the key or click that raises them. The work year and
 * the month filter must both match the visit before the list can find it, and Settle() stands
 * between an action and the reading of what it loads.
 */
#include "core/app_context.h"
#include "data/db.h"
#include "settlement/forms/browses/visits_browse.h"
#include "settlement/forms/positions/position_dialog.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/package.h"
#include "support/messages.h"
#include "support/screens/shell.h"

// The visit form hands its own rows to the position dialog, which the settlement's activities open from it.
TEST_F(DemoTest, AStoredVisitsFormOpensThePositionDialogOnItsOwnRows)
{
    // The visit must have a cell, an end and a patient; the lowest id keeps the choice the same on
    // every run. The result is dereferenced at once, so the data have to hold at least one such
    // visit.
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, o.id_pac FROM opieka o
         WHERE o.idk_jos IS NOT NULL AND o.dt_do IS NOT NULL AND o.id_pac IS NOT NULL ORDER BY o.id_opi LIMIT 1)");
    RunningShell shell({TPF_RozlNFZ});
    shell.Start(1521, {{"OPIEKA/ID_OPI", visit["id_opi"]}, {"OPIEKA/ID_PAC", visit["id_pac"]}});
    ASSERT_EQ(shell.ActivityId(), 1521);
    // The reference is used again after the dialog has closed, so the visit form has to stay alive
    // under it.
    auto& form = shell.MainForm<TfRozlUzupelnianieSwiadczen>();
    const int rowsBefore = form.PositionsDataset().RowCount();

    // Starts as false so that the check after the click also fails when the dialog never opened.
    // An ASSERT inside the lambda leaves only the lambda, not the test.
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
    // The record given up in the dialog must leave no row behind on the form that opened it.
    EXPECT_EQ(form.PositionsDataset().RowCount(), rowsBefore);
}

// From the visits of a month the position dialog opens for the chosen visit, and the list below shows its positions.
TEST_F(DemoTest, TheVisitsOfAMonthStartAPositionOfTheChosenVisit)
{
    // The inner join drops visits without a known cell. Current, non-commercial visits that have
    // ended are taken, the latest first, and its end then supplies both the work year and the
    // month to filter by.
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, o.dt_do FROM opieka o JOIN jos j ON j.idk_jos = o.idk_jos
         WHERE NOT o.czy_komercyjna AND o.czy_aktualna AND o.dt_do IS NOT NULL ORDER BY o.dt_do DESC LIMIT 1)");
    const QDate ended = visit["dt_do"].AsDate();
    RunningShell shell({TPF_RozlNFZ});
    // The logon opens this year, and early in January the visit ended in the last.
    AppCtxGeneral().SetWorkYear(ended.year());
    shell.Click("Wizyty");
    ASSERT_EQ(shell.ActivityId(), 1530);
    auto& visits = shell.MainForm<TfROZLWizyty>();
    // The list opens empty; rows come only once the month is set and the filter applied.
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    // The month goes in as plain text without a leading zero, so March is "3".
    visits.Conditions().Set("EXPR_VALUE_MIES", QString::number(ended.month()));
    visits.ApplyFilter();
    Settle();
    // Locating makes the visit the current row, and both the lower list and the new position
    // depend on that row.
    ASSERT_TRUE(visits.RefreshAndLocate("id_opi", {visit["id_opi"]}));
    Settle();
    // The count has no condition on czy_usuniete, so the lower list, Grid(1), is expected to show
    // every position row of the visit.
    const int positions = db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE id_opi = :0", visit["id_opi"]);
    EXPECT_EQ(shell.Grid(1).RowCount(), positions);

    shell.Click("Nowe rozliczenie");
    ASSERT_EQ(shell.ActivityId(), 1536);
    auto& dialog = shell.MainForm<TfROZLRozliczenie_aux>();
    EXPECT_TRUE(dialog.IsInserting());
    // The dialog must have been handed the located visit, not merely the first one of the month.
    EXPECT_EQ(dialog.OpenedWith().visit.AsInt(), visit["id_opi"].AsInt());
    // The first Esc gives up the new record, the second leaves the dialog.
    shell.Press("Esc").Press("Esc");
    EXPECT_EQ(shell.ActivityId(), 1530);

    // A visit that is no hospital stay opens in the visit form.
    shell.Click("Dane");
    ASSERT_EQ(shell.ActivityId(), 1521);
    // Key 1 of the visit form is the visit's id; key 0 comes before it in the same list.
    EXPECT_EQ(shell.MainForm<TfRozlUzupelnianieSwiadczen>().GetKeyValue(1).AsInt(), visit["id_opi"].AsInt());
}

TEST_F(DemoTest, TheArchiveOfAPositionNeverArchivedSaysSoAndOpensNothing)
{
    // An aggregate gives a row even when nothing matches, hence the guard on the value itself
    // before the shell is started.
    const int position = db::Scalar<int>(R"(
        SELECT min(r.id_rozliczenia) FROM ps_rozliczenia r
         WHERE NOT EXISTS (SELECT 1 FROM ps_rozliczenia_arch a WHERE a.id_rozliczenia = r.id_rozliczenia))");
    ASSERT_GT(position, 0);
    RunningShell shell({TPF_RozlNFZ});
    // The message comes up while the activity starts, so it has to be expected before Start().
    ExpectMessage("Brak wpisów w archiwum dla wybranej pozycji");
    shell.Start(1618, {{"PS_ROZLICZENIA/ID_ROZLICZENIA", position}});
    EXPECT_NE(shell.ActivityId(), 1618);
}

TEST_F(DemoTest, ANewPositionOfAVisitShowsBelowTheVisitsOfTheMonth)
{
    // Starts from a position that is not deleted, so that the visit is known to have one and its
    // contract, product, distinguishing mark and unit can be used again for the new position.
    const db::Row position = *db::FirstRow(R"(
        SELECT r.id_opi, o.dt_do, r.umowa_nr, r.kod_prod, r.wyroznik, r.kod_jedn
          FROM ps_rozliczenia r JOIN opieka o ON o.id_opi = r.id_opi JOIN jos j ON j.idk_jos = o.idk_jos
         WHERE NOT o.czy_komercyjna AND o.czy_aktualna AND o.dt_do IS NOT NULL AND r.czy_usuniete = '0'
         ORDER BY o.dt_do DESC LIMIT 1)");
    const QDate ended = position["dt_do"].AsDate();
    RunningShell shell({TPF_RozlNFZ});
    // The logon opens this year, and early in January the visit ended in the last.
    AppCtxGeneral().SetWorkYear(ended.year());
    shell.Click("Wizyty");
    auto& visits = shell.MainForm<TfROZLWizyty>();
    visits.Conditions().Set("EXPR_VALUE_MIES", QString::number(ended.month()));
    visits.ApplyFilter();
    Settle();
    ASSERT_TRUE(visits.RefreshAndLocate("id_opi", {position["id_opi"]}));
    Settle();
    // Read from the grid but compared with the table after the save, which also proves that the
    // list showed all the positions there were.
    const int before = shell.Grid(1).RowCount();
    ASSERT_GT(before, 0);

    shell.Click("Nowe rozliczenie");
    ASSERT_EQ(shell.ActivityId(), 1536);
    auto& dialog = shell.MainForm<TfROZLRozliczenie_aux>();
    // These four values are already stored together for this very visit; the remaining fields stay
    // as the dialog fills them.
    for (const char* field : {"umowa_nr", "kod_prod", "wyroznik", "kod_jedn"})
        dialog.Field(field) = position[field];
    Settle();
    shell.Press("F9");
    Settle();
    // Counted while the dialog is still open, so it is F9 that stores the position and not the
    // leaving.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE id_opi = :0", position["id_opi"]), before + 1);
    // The dialog stays with the stored position until it is left.
    shell.Press("Esc");
    ASSERT_EQ(shell.ActivityId(), 1530);
    // The lower list must have been read anew on the return, without another filter or locate.
    EXPECT_EQ(shell.Grid(1).RowCount(), before + 1);
}

// With service numbers of its own, a new visit from a booking takes the booking's times, doctor and cell, numbers
// itself at F9, realises the booking and ends the activity.
TEST_F(DemoTest, ANewVisitFromABookingRealisesItAndEndsTheActivity)
{
    // The setting is written before the shell starts, so the visit form finds it when it opens.
    WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', "3");
    const QString cell = db::Scalar<QString>("SELECT min(idk_jos) FROM jos");
    const int patient = db::Scalar<int>("SELECT min(id_pac) FROM pacjent");
    // The resource is tied to the current database user through zas_uzy; this is how the booking
    // leads to the doctor checked below.
    db::Execute("INSERT INTO zasob (idk_zas, nazwa, typ, zas_uzy) VALUES ('LEKJ1', 'Lekarz', 'OSO', get_dbap_user())");
    // The cell hangs on the kind of event, not on the booking, and the form has to fetch it from
    // there.
    db::Execute("INSERT INTO ter_r_wydarz (id_r_wyd, idk_jos, nazwa) VALUES ('WIZJ1', :0, 'Wizyta')", cell);
    const int booking = db::Scalar<int>(R"(
        INSERT INTO ter_wydarzenie (idk_zas, id_r_wyd, dt_pocz, dt_konc, id_pac)
        VALUES ('LEKJ1', 'WIZJ1', '2012-03-05 10:00', '2012-03-05 10:15', :0) RETURNING id_wydarzenia)",
                                        patient);
    RunningShell shell({TPF_RozlNFZ});
    shell.Start(1522, {{"ter_wydarzenie/id_wydarzenia", booking}, {"pacjent/id_pac", patient}});
    ASSERT_EQ(shell.ActivityId(), 1522);
    auto& form = shell.MainForm<TfRozlUzupelnianieSwiadczen>();
    EXPECT_EQ(form.Field("dt_od").AsDateTime(), QDateTime({2012, 3, 5}, {10, 0}));
    EXPECT_EQ(form.Field("idk_jos").AsString(), cell);
    EXPECT_EQ(form.Field("id_lek_prow").AsInt(), db::Scalar<int>("SELECT get_dbap_user()"));
    // The service code, the visit kind and the main diagnosis are not in the booking, so they are
    // entered by hand before the save.
    form.Field("kod_swiadcz") = "1234";
    form.Field("r_wizyty") = "A";
    // The patient is simply the lowest id in the data, so the message is allowed rather than
    // demanded.
    AllowMessage("Pacjent nie ma wprowadzonych deklaracji POZ");
    shell.Fill("Główne:", db::Scalar<QString>("SELECT min(kod_ch) FROM kod_choroby")).Press("F9");
    // Zero means that no activity is open any more: the save itself has ended it.
    EXPECT_EQ(shell.ActivityId(), 0);
    // The booking turns to R, the visit carries a number of 20 characters that nobody typed, and
    // its end is the booking's 10:15.
    EXPECT_EQ(RowsText("SELECT w.status, length(o.kupon_rum_nr), o.dt_do FROM ter_wydarzenie w"
                       " JOIN opieka o USING (id_opi) WHERE w.id_wydarzenia = :0",
                       booking),
              "R|20|2012-03-05 10:15:00");
}

// With two visits of the doctor on the day, the user attaches the coupon's data to the one chosen: no visit is added.
TEST_F(DemoTest, TheDataOfACouponGoToTheDoctorsVisitChosenAtTheSave)
{
    const QString cell = db::Scalar<QString>("SELECT min(idk_jos) FROM jos");
    const int patient = db::Scalar<int>("SELECT min(id_pac) FROM pacjent");
    const QString coupon = "07990000000000000077";
    // The coupon is registered for this patient beforehand, so that Enter can accept it.
    db::Execute("INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, status_pers) VALUES (:0, :1, 'P', 'V')", coupon,
                patient);
    // Start and end are the same moment, as :1 is used twice. The doctor is the current database
    // user, the same one entered on the form later.
    const auto visit = [&](const char* start) {
        return db::Scalar<int>("INSERT INTO opieka (id_pac, dt_od, dt_do, idk_jos, r_wizyty, id_lek_prow, czy_aktualna)"
                               " VALUES (:0, :1, :1, :2, 'A', get_dbap_user(), true) RETURNING id_opi",
                               patient, QString(start), cell);
    };
    // The earlier visit is only the rival. Choosing the later one shows that the pick counts and
    // not the order.
    visit("2011-11-07 07:00");
    const int chosen = visit("2011-11-07 07:30");
    RunningShell shell({TPF_RozlNFZ});
    shell.Start(1520);
    ASSERT_EQ(shell.ActivityId(), 1520);
    shell.Fill("Nr kuponu:", coupon).Press("Enter");
    Settle();
    auto& form = shell.MainForm<TfRozlUzupelnianieSwiadczen>();
    ASSERT_TRUE(form.IsCouponAccepted());
    form.Field("id_lek_prow") = db::Scalar<int>("SELECT get_dbap_user()");
    form.Field("idk_jos") = cell;
    form.Field("kod_swiadcz") = "1234";
    form.Field("r_wizyty") = "A";
    // 08:00 is the start of neither visit: they are offered for the day, not for the hour.
    shell.Fill("Data realizacji od:", "2011-11-07 08:00")
        .Fill("Główne:", db::Scalar<QString>("SELECT min(kod_ch) FROM kod_choroby"));
    ExpectMessage("W danym dniu pacjent ma zaewidencjonowaną wizytę u:", Answer::Yes);
    ExpectDialog([&](FormDriver& picker) {
        picker.Grid().Select(QString::number(chosen));
        picker.Click("Wybierz");
    });
    shell.Press("F9");
    // Ordered by start, the 07:00 visit is not the chosen one and has no coupon, the 07:30 visit
    // is and has. A third row would mean that a visit was added.
    EXPECT_EQ(RowsText("SELECT id_opi = :0, kupon_rum_nr IS NOT NULL FROM opieka WHERE id_pac = :1"
                       " AND dt_od::date = '2011-11-07' ORDER BY dt_od",
                       chosen, patient),
              "0|0; 1|1");
}

// Two visits of one place and month, both selected, get a position each from one filled dialog.
TEST_F(DemoTest, NewPositionsInBulkGiveEachSelectedVisitItsPosition)
{
    // The subquery for drugi and the EXISTS must keep the same conditions: the EXISTS guarantees
    // that drugi is not null. Comparing months by date_trunc includes the year, so visits of March
    // 2012 and March 2013 do not pair.
    const db::Row position = *db::FirstRow(R"(
        SELECT r.id_opi, o.dt_do, o.idk_jos, j.nazwa, r.umowa_nr, r.kod_prod, r.wyroznik, r.kod_jedn,
               (SELECT min(o2.id_opi) FROM opieka o2
                 WHERE o2.idk_jos = o.idk_jos AND o2.id_opi <> o.id_opi AND NOT o2.czy_komercyjna AND o2.czy_aktualna
                   AND o2.id_pac IS NOT NULL
                   AND date_trunc('month', o2.dt_do) = date_trunc('month', o.dt_do)) AS drugi
          FROM ps_rozliczenia r JOIN opieka o ON o.id_opi = r.id_opi JOIN jos j ON j.idk_jos = o.idk_jos
         WHERE NOT o.czy_komercyjna AND o.czy_aktualna AND o.dt_do IS NOT NULL AND r.czy_usuniete = '0'
           AND EXISTS (SELECT 1 FROM opieka o2 WHERE o2.idk_jos = o.idk_jos AND o2.id_opi <> o.id_opi
                          AND NOT o2.czy_komercyjna AND o2.czy_aktualna AND o2.id_pac IS NOT NULL
                          AND date_trunc('month', o2.dt_do) = date_trunc('month', o.dt_do))
         ORDER BY o.dt_do DESC LIMIT 1)");
    const QDate ended = position["dt_do"].AsDate();
    const QStringList chosen = {position["id_opi"].AsString(), position["drugi"].AsString()};
    // The first visit has a position already and the second may have some too, so only the growth
    // is checked.
    const auto count = [&] {
        return db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE id_opi IN (:0, :1)", chosen[0], chosen[1]);
    };
    const int before = count();
    RunningShell shell({TPF_RozlNFZ});
    // The logon opens this year, and early in January the visit ended in the last.
    AppCtxGeneral().SetWorkYear(ended.year());
    shell.Click("Wizyty");
    auto& visits = shell.MainForm<TfROZLWizyty>();
    visits.Conditions().Set("EXPR_VALUE_MIES", QString::number(ended.month()));
    shell.Fill("Mie&jsce realizacji:", position["nazwa"].AsString()).Click("Filtruj");
    Settle();
    // The rows are found by the ids shown, since the order of the grid is not taken for granted.
    const QStringList shown = shell.Grid().Column("Id.");
    ASSERT_TRUE(shown.contains(chosen[0]) && shown.contains(chosen[1])) << shown.join(',').toStdString();
    shell.Grid().SelectRow(int(shown.indexOf(chosen[0])));
    // Control adds the second row to the selection; a plain click would replace the first.
    shell.Grid().SelectRow(int(shown.indexOf(chosen[1])), Qt::ControlModifier);

    shell.Click("Nowe rozliczenia zbiorczo");
    ASSERT_EQ(shell.ActivityId(), 1537);
    auto& dialog = shell.MainForm<TfROZLRozliczenie_aux>();
    EXPECT_EQ(dialog.GetFormTitle(), "Pozycje rozliczeniowe zbiorczo (2 pozycji)");
    for (const char* field : {"umowa_nr", "kod_prod", "wyroznik", "kod_jedn"})
        dialog.Field(field) = position[field];
    Settle();
    shell.Press("F9");
    Settle();
    EXPECT_EQ(count(), before + 2);
    // Each visit must have a position dated by its own start. DISTINCT keeps two positions on one
    // visit from passing for one on each.
    EXPECT_EQ(db::Scalar<int>(R"(
        SELECT count(DISTINCT r.id_opi) FROM ps_rozliczenia r JOIN opieka o ON o.id_opi = r.id_opi
         WHERE r.id_opi IN (:0, :1) AND r.data_od = CAST(o.dt_od AS date) AND r.kod_jedn = :2)",
                              chosen[0], chosen[1], position["kod_jedn"]),
              2);
}

// A prescription coupon typed on a day when the issuing doctor saw the patient twice: the visit chosen issues it.
TEST_F(DemoTest, APrescriptionGoesToTheIssuingVisitChosenAtTheSave)
{
    const QString cell = db::Scalar<QString>("SELECT min(idk_jos) FROM jos");
    const int patient = db::Scalar<int>("SELECT min(id_pac) FROM pacjent");
    // Taken from lekarz instead of the session's user, so the inserted visits get the doctor as a
    // parameter and the form gets his number typed in.
    const int user = db::Scalar<int>("SELECT min(kod_uz_dbap) FROM lekarz");
    const QString coupon = "07990000000000000078";
    db::Execute("INSERT INTO rum_kupon (nr_kuponu, id_pac, status_real, status_pers) VALUES (:0, :1, 'P', 'V')", coupon,
                patient);
    const auto visit = [&](const char* start) {
        return db::Scalar<int>("INSERT INTO opieka (id_pac, dt_od, dt_do, idk_jos, r_wizyty, id_lek_prow, czy_aktualna)"
                               " VALUES (:0, :1, :1, :2, 'A', :3, true) RETURNING id_opi",
                               patient, QString(start), cell, user);
    };
    visit("2011-11-08 07:00");
    const int chosen = visit("2011-11-08 07:30");
    RunningShell shell({TPF_RozlNFZ});
    shell.Start(1520);
    shell.Fill("Nr kuponu:", coupon).Press("Enter");
    Settle();
    // Switching the kind of data brings up the prescription page, so it comes before the tab is
    // opened.
    shell.Click("recepta");
    shell.GoToTab("2.  Recepta")
        .Fill("Data zlecenia:", "2011-11-08")
        .Fill("Wystawiający:", QString::number(user))
        .Fill("Komórka zlecająca:", cell);
    ExpectMessage("W danym dniu pacjent ma zaewidencjonowaną wizytę u:", Answer::Yes);
    ExpectDialog([&](FormDriver& picker) {
        picker.Grid().Select(QString::number(chosen));
        picker.Click("Wybierz");
    });
    shell.Press("F9");
    // The prescription bears the coupon's number and hangs on the chosen visit; the count after it
    // shows that no third visit was made.
    EXPECT_EQ(RowsText("SELECT r.id_opi = :0 FROM recepta r WHERE r.nr_recepty = :1", chosen, coupon), "1");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka WHERE id_pac = :0 AND dt_od::date = '2011-11-08'", patient), "2");
}
