/*
 * Measures how the drug choosers open and search over dictionaries of two sizes. The fixture fills
 * the own drugs, the Pharmindex tables and one patient's prescriptions before each test, and the
 * rows are removed afterwards. Most measurements must stay within 25 statements on either clinic,
 * so the number of statements may not grow with the dictionary. Searches are typed in the untimed
 * preparation and only the Enter that runs them is measured. BAZYL is searched in a dBASE file
 * written by its own test.
 */
#include "bench/support/kept_rows.h"
#include "bench/support/measure.h"
#include "bench/support/opening.h"
#include "data/settings/setting.h"
#include "prescriptions/forms/drugs/bazyl_chooser.h"
#include "prescriptions/forms/drugs/history_choosers.h"
#include "prescriptions/forms/drugs/own_drug_choosers.h"
#include "prescriptions/forms/drugs/pharmindex_chooser.h"
#include "prescriptions/package.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"
#include "support/screens/grid_driver.h"
#include "support/screens/logged_on.h"
#include "tests/prescriptions/dbase_file.h"

namespace {

constexpr Operations kChoosing{Op::Refresh, Op::Edit};

/// 50,000 own drugs on the large clinic and 500 on the small one, and as many Pharmindex products; on both the first 100
/// of each are a "Polopiryna", so that a search finds the same rows in a larger dictionary. A patient with 300 lines of
/// 12 drugs.
class DrugChoosers : public DemoTest {
protected:
    static constexpr int kPatient = 1;

    // The order matters: prescription lines pick from the own drugs, packages are made from the
    // products, and illness rows from the packages.
    void SetUp() override
    {
        BeginDriving();
        const int drugs = IsLargeRun() ? 50000 : 500;
        // The doses repeat every 50 drugs, from 0 to 490 mg: n = 7 gives 7 * 10 = 70 mg.
        db::Execute(R"sql(
            INSERT INTO lek (nazwa, postac, dawka, opakowanie, pojemnosc_opak, jednostka)
            SELECT CASE WHEN n <= 100 THEN 'Polopiryna ' ELSE 'Lek ' END || n, 'tabl.', n % 50 * 10 || ' mg',
                   '20 tabl.', 20, 'tabl.'
              FROM generate_series(1, CAST(:0 AS integer)) n)sql",
                    drugs);
        // 100 prescriptions, one for each of the last 100 days, take 3 lines each. The last digit
        // of the prescription's number shifts the choice: one ending in 4 skips four drugs and
        // takes the fifth to the seventh, so offsets 0 to 9 reach 12 drugs in all. The new
        // prescriptions are read through RETURNING, since the outer statement would not yet see
        // them in the table. Drugs with an even number are marked as chronic, which gives the
        // chronic list its rows.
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
        // Above the numbers of the drugs and packages that the clinic has already.
        const int first = db::Scalar<int>(R"sql(
            SELECT greatest((SELECT max(product_id) FROM pharm_drugs), (SELECT max(package_id) FROM pharm_package),
                            1000))sql");
        // New products are numbered from first + 1 to first + drugs. PostgreSQL's greatest passes
        // over the null that max gives for an empty table, so first is at least 1000.
        db::Execute(R"sql(
            INSERT INTO pharm_drugs (product_id, productline_id, product_name, producer_id, producer_name, form_dose,
                                     drug_sort)
            SELECT :1 + n, 1, CASE WHEN n <= 100 THEN 'Polopiryna<sub>' || n || '</sub>' ELSE 'Produkt ' || n END, 1,
                   'Przykład', 'tabl. 5 mg', 'P' || n
              FROM generate_series(1, CAST(:0 AS integer)) n)sql",
                    drugs, first);
        // The product's number serves as the package's number too, which is free because first is
        // not below the highest of either table. The condition leaves out the products that were
        // there before.
        db::Execute(R"sql(
            INSERT INTO pharm_package (package_id, product_id, package, id_presc, price_full)
            SELECT product_id, product_id, '30 tabl.', 1, 1000 FROM pharm_drugs WHERE product_id > :0)sql",
                    first);
        db::Execute(R"sql(
            INSERT INTO pharm_package_illness (package_id, id_illness, id_illness_payment, price_patient)
            SELECT package_id, 10, 2, 320 FROM pharm_package WHERE package_id > :0)sql",
                    first);
        // The tables have just grown, and autovacuum may not have looked at them yet. Fresh
        // statistics keep the planner from choosing plans for the old sizes, which would make the
        // timings vary.
        db::Execute("ANALYZE pharm_drugs");
        db::Execute("ANALYZE pharm_package");
        db::Execute("ANALYZE pharm_package_illness");
        db::Execute("ANALYZE lek");
        db::Execute("ANALYZE recepta_leki");
        db::Execute("ANALYZE recepta");
    }

private:
    // The drugs and prescriptions that the set-up commits, and the settings, go again when the benchmark ends, so that
    // the benchmarks after it find the clinic as it was.
    const KeptRows settings_ = KeptSettings();
    // These members are built before SetUp runs, so they start from the clinic without the added
    // rows. They are destroyed in reverse order: illnesses go before packages and packages before
    // products, and drug lines before the prescriptions and drugs that they name.
    const KeptRows drugs_ = KeptAdditions("lek", "id_leku", KeptRows::Triggers::Skip);
    const KeptRows prescriptions_ = KeptAdditions("recepta", "id_recepty", KeptRows::Triggers::Skip);
    const KeptRows drugLines_ = KeptAdditions("recepta_leki", "id_wpisu", KeptRows::Triggers::Skip);
    const KeptRows products_ = KeptAdditions("pharm_drugs", "product_id", KeptRows::Triggers::Skip);
    const KeptRows packages_ = KeptAdditions("pharm_package", "package_id", KeptRows::Triggers::Skip);
    const KeptRows illnesses_ = KeptAdditions("pharm_package_illness", "package_id", KeptRows::Triggers::Skip);

protected:
    // The logon is complete before SetUp, whose prescriptions are issued by get_dbap_user().
    LoggedOnUser user{{TPF_Recepty}, "lekarz1"};
};

} // namespace

TEST_F(DrugChoosers, Opening)
{
    EXPECT_LE(
        MeasureOpening<TfLekiWlasne>("prescriptions: open the own drugs", {.keys = {kPatient}, .allow = kChoosing})
            .statements,
        25);
    EXPECT_LE(MeasureOpening<TfLekiPreferowane>("prescriptions: open the preferred drugs",
                                                {.keys = {kPatient}, .allow = kChoosing})
                  .statements,
              25);
    EXPECT_LE(
        MeasureOpening<TfLekiPharmindex>("prescriptions: open Pharmindex", {.keys = {kPatient}, .allow = kChoosing})
            .statements,
        25);
}

TEST_F(DrugChoosers, Searching)
{
    auto own = OpenForm<TfLekiWlasne>({.keys = {kPatient}, .allow = kChoosing});
    // Makes the preparation step for a given search. The inner lambda outlives this call, so it
    // holds the text by value, while the form may be held by reference because it lives to the end
    // of the test.
    const auto typed = [&own](const QString& text) { return [&own, text] { own.Fill("Szukaj:", text); }; };
    EXPECT_LE(Measure("prescriptions: search own drugs for Pol", [&] { own.Press("Enter"); }, {.before = typed("Pol")})
                  .statements,
              25);
    // Unlike "Pol", this text matches more names in the larger dictionary: numbers 400 to 499 on
    // the small clinic, and also 4,000 to 4,999 and 40,000 to 49,999 on the large one, 11,100 in
    // all. No limit on statements is set here.
    Measure("prescriptions: search own drugs for Lek 4", [&] { own.Press("Enter"); }, {.before = typed("Lek 4")});

    auto pharmindex = OpenForm<TfLekiPharmindex>({.keys = {kPatient}, .allow = kChoosing});
    // The clinic's own dictionary has names that begin with "Pol": 625 on the large clinic, 6 on the small one.
    EXPECT_LE(Measure("prescriptions: search Pharmindex for Polo", [&] { pharmindex.Press("Enter"); },
                      {.before = [&] { pharmindex.Fill("Szukaj:", "Polo"); }})
                  .statements,
              25);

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
    // An empty list would also need few statements, so the limit above means something only if
    // rows were found.
    EXPECT_GT(chronic.Grid().RowCount(), 0);
}

TEST_F(DrugChoosers, SearchingBazyl)
{
    // The BAZYL file of 50,000 packages, every hundredth a "POLOPIRYNA".
    const int count = IsLargeRun() ? 50000 : 500;
    std::vector<std::vector<QString>> records;
    records.reserve(size_t(count));
    for (int n = 1; n <= count; ++n)
        records.push_back({QString::number(n).rightJustified(6, '0'),
                           (n % 100 == 0 ? "POLOPIRYNA " : "LEK ") + QString::number(n), "TABL.", "300 MG",
                           "20 TABL."});
    // The values of a record stand in the order of these fields. The first is padded to six
    // digits, the width of its field.
    WriteDbase(ScratchFolder() + "/PODSTAW.DBF",
               {{"BAZYL", 6}, {"NAZWA", 120}, {"POSTAC", 32}, {"DAWKA", 42}, {"OPAKOWANIE", 42}}, records);
    // The settings lead the chooser to the scratch file, so they are written before it opens.
    WriteSetting("SYSTEM.BAZYL", 'S', ScratchFolder());
    WriteSetting("SYSTEM.BAZYL_WLACZ", 'S', "1");

    auto bazyl = OpenForm<TfLekiBazyl>({.allow = kChoosing});
    const auto typed = [&](const QString& text) { return [&bazyl, text] { bazyl.Fill("Szukaj:", text); }; };
    EXPECT_LE(Measure("prescriptions: search BAZYL for Pol", [&] { bazyl.Press("Enter"); }, {.before = typed("Pol")})
                  .statements,
              25);
    // 50,000 / 100 = 500 rows on the large clinic and 500 / 100 = 5 on the small one. The names
    // are in capitals, so "Pol" has to match without regard to case.
    EXPECT_EQ(bazyl.Grid().RowCount(), count / 100);
}
