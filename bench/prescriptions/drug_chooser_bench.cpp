#include "bench/support/measure.h"
#include "prescriptions/forms/drugs/history_choosers.h"
#include "prescriptions/forms/drugs/own_drug_choosers.h"
#include "prescriptions/package.h"
#include "support/database.h"
#include "support/screens/form_driver.h"
#include "support/screens/grid_driver.h"
#include "support/screens/logged_on.h"

namespace {

constexpr Operations kChoosing{Op::Refresh, Op::Edit};

/// 50,000 own drugs, one in a hundred of them a "Polopiryna", and a patient with 300 lines of 30 drugs.
class DrugChoosers : public DemoTest {
protected:
    static constexpr int kPatient = 1;

    void SetUp() override
    {
        BeginDriving();
        const int drugs = IsLargeRun() ? 50000 : 500;
        db::Execute(R"sql(
            INSERT INTO lek (nazwa, postac, dawka, opakowanie, pojemnosc_opak, jednostka)
            SELECT CASE WHEN n % 100 = 0 THEN 'Polopiryna ' ELSE 'Lek ' END || n, 'tabl.', n % 50 * 10 || ' mg',
                   '20 tabl.', 20, 'tabl.'
              FROM generate_series(1, CAST(:0 AS integer)) n)sql",
                    drugs);
        db::Execute(R"sql(
            WITH prescription AS (
                INSERT INTO recepta (id_pac, dt_wyst, uzy_wyst, idk_jos_wyst, id_plat)
                SELECT :0, localtimestamp - make_interval(days => n), get_dbap_user(), '1', '07'
                  FROM generate_series(1, 100) n RETURNING id_recepty)
            INSERT INTO recepta_leki (id_recepty, id_leku, dawkowanie_czestosc, dawkowanie_ilosc, czy_lek_staly)
            SELECT p.id_recepty, l.id_leku, 2, 1, l.id_leku % 2 = 0
              FROM prescription p
              CROSS JOIN LATERAL (SELECT id_leku FROM lek WHERE nazwa LIKE 'Polopiryna%'
                                   ORDER BY id_leku OFFSET p.id_recepty % 10 LIMIT 3) l)sql",
                    kPatient);
        db::Execute("ANALYZE lek");
        db::Execute("ANALYZE recepta_leki");
        db::Execute("ANALYZE recepta");
    }

    LoggedOnUser user{{TPF_Recepty}, "lekarz1"};
};

} // namespace

TEST_F(DrugChoosers, Searching)
{
    auto own = OpenForm<TfLekiWlasne>({.keys = {kPatient}, .allow = kChoosing});
    const auto typed = [&own](const QString& text) { return [&own, text] { own.Fill("Szukaj:", text); }; };
    EXPECT_LE(Measure("prescriptions: search own drugs for Pol", [&] { own.Press("Enter"); }, {.before = typed("Pol")})
                  .statements,
              25);
    Measure("prescriptions: search own drugs for Lek 4", [&] { own.Press("Enter"); }, {.before = typed("Lek 4")});

    auto preferred = OpenForm<TfLekiPreferowane>({.keys = {kPatient}, .allow = kChoosing});
    EXPECT_LE(Measure("prescriptions: search preferred drugs for Pol", [&] { preferred.Press("Enter"); },
                      {.before = [&] { preferred.Fill("Szukaj:", "Pol"); }})
                  .statements,
              25);

    auto history = OpenForm<TfLekiHistoria>({.keys = {kPatient}, .allow = kChoosing});
    EXPECT_LE(Measure("prescriptions: search the drug history for Pol", [&] { history.Press("Enter"); },
                      {.before = [&] { history.Fill("Szukaj:", "Pol"); }})
                  .statements,
              25);

    auto chronic = OpenForm<TfLekiStale>({.keys = {kPatient}, .allow = kChoosing});
    EXPECT_LE(Measure("prescriptions: list the chronic drugs", [&] { chronic->RefreshData(); }).statements, 25);
    EXPECT_GT(chronic.Grid().RowCount(), 0);
}
