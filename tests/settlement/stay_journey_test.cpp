/*
 * Drives the settlement screens over a stay already in the demo database and checks the tables
 * between steps. The position entered in the dialog first lives in the stay form's dataset; F9 on
 * the stay form then stores it together with a new pass. That stored position is what makes the
 * final attempt to delete the stay fail.
 */
#include "data/db.h"
#include "settlement/forms/positions/position_dialog.h"
#include "settlement/forms/stay/stay_form.h"
#include "settlement/package.h"
#include "support/messages.h"
#include "support/screens/shell.h"

// The ward settles a stay of the demo clinic: a position through the position dialog and a pass, and then the stay
// can no longer be deleted.
TEST_F(DemoTest, AStaySettledThroughThePositionDialogKeepsItsPositionsAndRefusesToBeDeleted)
{
    // Taking the lowest id_opi keeps the choice the same from run to run. The demo data must hold
    // at least one 'H' stay with an end date.
    const db::Row stay = *db::FirstRow(R"(
        SELECT o.id_opi, o.id_pac, o.dt_od, o.dt_do FROM opieka o JOIN hospitalizacja h USING (id_opi)
         WHERE o.r_wizyty = 'H' AND o.dt_do IS NOT NULL ORDER BY o.id_opi LIMIT 1)");
    const int id = stay["id_opi"].AsInt();
    const QDate from = stay["dt_od"].AsDate();
    RunningShell shell({TPF_RozlNFZ});
    shell.Start(1512, {{"OPIEKA/ID_OPI", id}, {"PACJENT/ID_PAC", stay["id_pac"]}});
    ASSERT_EQ(shell.ActivityId(), 1512);
    auto& form = shell.MainForm<TfRozlHospitalizacja>();
    shell.Press("F6");

    shell.ExpectCalledScreen([&] {
        ASSERT_EQ(shell.ActivityId(), 1536);
        auto& dialog = shell.MainForm<TfROZLRozliczenie_aux>();
        EXPECT_TRUE(dialog.IsInserting());
        // The year is cut to two digits and padded with a zero, so a stay begun in 2009 gives
        // 07R-02-1234-09.
        dialog.Field("umowa_nr") = QString("07R-02-1234-%1").arg(from.year() % 100, 2, 10, QChar('0'));
        dialog.Field("kod_prod") = "02.1100.001.02";
        dialog.Field("wyroznik") = 1;
        dialog.Field("kod_jedn") = "5.30.00.0000011";
        dialog.Field("data_od") = from;
        dialog.Field("data_do") = from;
        Settle();
        shell.Press("F9");
        Settle();
        shell.Press("Esc");
    });
    shell.GoToTab("5. Rozliczanie świadczeń");
    shell.Click("Nowa");
    ASSERT_EQ(shell.ActivityId(), 1512);
    ASSERT_EQ(form.PositionsDataset().RowCount(), 1);
    // The dialog worked on the stay's own positions, which wait for the stay's accept.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE id_opi = :0", id), 0);

    Dataset& passes = form.PassesDataset();
    passes.Append();
    passes.Set({{"nr_przepustki", 2},
                {"data_od", QDateTime(from.addDays(4), {10, 0})},
                {"data_do", QDateTime(from.addDays(4), {12, 0})}});
    passes.Post();
    shell.Press("F9");
    Settle();
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE id_opi = :0 AND czy_usuniete = '0'", id), 1);
    // One pass is added above, as number 2, so the expected two include one the stay already had.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM przepustka WHERE id_opi = :0", id), 2);

    // The message is registered before the click that raises it; the count afterwards shows that
    // the row survived.
    ExpectMessage("Nie można usunąć hospitalizacji posiadającej aktywne pozycje rozliczeniowe.");
    shell.Click("Usuń hospitalizację");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM hospitalizacja WHERE id_opi = :0", id), 1);
}
