/*
 * Drives the schedule screens through a running shell and bounds how many SQL statements each
 * action costs. The tests open their activity first and measure just the click or key press that
 * follows, so start-up is not counted. The fixed bounds catch a query issued per doctor, day or
 * slot, which timings alone could hide. The generation test also builds its own staff and
 * templates, then works the modal dialog from a callback.
 */
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/package.h"
#include "support/screens/shell.h"

namespace {

class Schedules : public DemoTest {
protected:
    RunningShell shell{{TPF_Rezerwacje}};
};

} // namespace

TEST_F(Schedules, FreeSlotsOfAllStaff)
{
    shell.Start(2445);
    EXPECT_LE(Measure("schedules: free slots of all staff for a week", [&] { shell.Press("F3"); }).statements, 25);
}

TEST_F(Schedules, FreeSlotsAndMonthOfOneDoctor)
{
    // The start value presets the doctor, so the measured click begins with one person's slots
    // already chosen.
    shell.Start(2445, {{"ter_wydarzenie/idk_zas", "LEKARZ1"}});
    EXPECT_LE(Measure("schedules: free slots of a doctor, next month with its colours", [&] { shell.Click(">>"); })
                  .statements,
              25);
}

TEST_F(Schedules, WeekOfADoctor)
{
    shell.Start(2415, {{"ter_sz_grafik/idk_zas", "LEKARZ1"}});
    EXPECT_LE(Measure("schedules: the next week of a doctor", [&] { shell.Click(">>"); }).statements, 25);
}

TEST_F(Schedules, GenerateHalfAYearFor50Staff)
{
    // The staff, their templates and what the generator makes of them are committed as at a desk; they go again when
    // the benchmark ends, each table's rows before those that they refer to, so that the benchmarks after it find the
    // clinic as it was. The templates and entries take their kinds of event with them.
    const KeptRows staff("zasob", {"idk_zas"}, "idk_zas LIKE 'GEN%'");
    // Locals are destroyed in reverse order: entries, then templates, then staff. Declaring these
    // guards in another order would delete rows that others still refer to.
    const KeptRows templates = KeptAdditions("ter_sz_grafik", "id_sz_grafiku");
    const KeptRows entries = KeptAdditions("ter_wpis_grafik", "id_wpisu_grafiku");
    db::Execute("INSERT INTO zasob (idk_zas, nazwa, typ) SELECT 'GEN' || n, 'Generowany ' || n, 'OSO' "
                "FROM generate_series(1, 50) n");
    // One template each, valid for 400 days, which covers the half year generated from today. The
    // selection in the dialog relies on the "Szablon " prefix.
    db::Execute("INSERT INTO ter_sz_grafik (idk_zas, nazwa, d_pocz_obow, d_konc_obow) "
                "SELECT 'GEN' || n, 'Szablon ' || to_char(n, 'FM00'), current_date, current_date + 400 "
                "FROM generate_series(1, 50) n");
    // Five weekdays for 50 templates make 250 rows. 08:00 to 14:00 is 360 minutes, which at 15
    // minutes a visit gives the 24 events allowed.
    db::Execute("INSERT INTO ter_sz_grafwpis (id_sz_grafiku, r_szablonu_dnia, g_start, g_stop, idk_zas_miejsca, "
                "czy_platnik_nfz, sredni_czas_wyd, maks_il_wydarzen, status_dost) "
                "SELECT id_sz_grafiku, day, '08:00', '14:00', 'PRZYCH', '1', 15, 24, 'A' FROM ter_sz_grafik, "
                "unnest('{PO,WT,SR,CZ,PI}'::text[]) day WHERE idk_zas LIKE 'GEN%'");
    db::Execute("INSERT INTO ter_szgrwp_rwyd (id_sz_wpisu_graf, id_r_wyd) SELECT id_sz_wpisu_graf, '1' "
                "FROM ter_sz_grafwpis JOIN ter_sz_grafik USING (id_sz_grafiku) WHERE idk_zas LIKE 'GEN%'");

    // Set up before the click at the end, because that click opens the dialog this callback works.
    ExpectDialog([&](FormDriver& dialog) {
        dialog.Fill("Komórka org.:", "1").Fill("Okres:", "pół roku").Fill("data_od", FormatDate(Today()));
        const QStringList names = dialog.Grid().Column("Nazwa");
        // Control adds each row to the selection; without it a later row would replace the earlier
        // ones.
        for (int row = 0; row < names.size(); ++row)
            if (names[row].startsWith("Szablon "))
                dialog.Grid().SelectRow(row, Qt::ControlModifier);
        // Each run starts with no generated entries. Those of the last run stay for the count
        // after the dialog closes.
        const Runs runs{.count = 3, .before = [] {
                            db::Execute("DELETE FROM ter_wpis_grafik WHERE idk_zas LIKE 'GEN%'");
                        }};
        const Measurement generated = Measure(
            "schedules: generate half a year for 50 staff",
            [&] {
                ExpectMessage("Harmonogram został pomyślnie wygenerowany.");
                dialog.Click("Generuj");
            },
            runs);
        EXPECT_LE(generated.statements, 10);
        dialog.Click("Wyjście");
    });
    shell.Click("Generowanie harmonogramu");
    // Counting distinct staff shows that every one of the 50 got entries, not merely that some
    // rows were written.
    EXPECT_EQ(db::Scalar<int>("SELECT count(DISTINCT idk_zas) FROM ter_wpis_grafik WHERE idk_zas LIKE 'GEN%'"), 50);
}
