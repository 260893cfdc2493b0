/*
 * Opens office lists for a patient and compares their grids with rows inserted by SQL. Each test
 * writes its records first and opens the form afterwards, so the first load already shows them.
 * After a deletion or a changed filter the tests call Settle before they read the grid again.
 */
#include "records_fixture.h"

#include "office/forms/tests_list/tests_list.h"
#include "office/forms/vital_signs/chronic_drugs.h"
#include "platform/values/format.h"
#include "support/screens/form_driver.h"

namespace {

class OfficeLists : public OfficeRecords {
protected:
    // The dosage becomes the number of doses a day, with one tablet each, so "3" is stored as 3 x
    // 1 tabl. A drug of 0 stands for FirstDrug(), which lets repeated calls prescribe the same
    // drug.
    static int Prescribe(int daysAgo, const QString& dosage, bool chronic = true, int drug = 0)
    {
        const int prescription = db::Scalar<int>(
            "INSERT INTO recepta (id_pac, dt_wyst) VALUES (:0, localtimestamp - CAST(:1 AS integer) * interval '1 day') "
            "RETURNING id_recepty",
            kPatient, daysAgo);
        db::Execute(R"(INSERT INTO recepta_leki (id_recepty, id_leku, dawkowanie_czestosc, dawkowanie_ilosc,
                                                 dawkowanie_jednostka, czy_lek_staly, podanie_sposob)
                       VALUES (:0, :1, :2, 1, 'tabl.', :3, 'doustnie'))",
                    prescription, drug ? drug : FirstDrug(), dosage.toInt(), chronic);
        return prescription;
    }
    static int FirstDrug() { return db::Scalar<int>("SELECT min(id_leku) FROM lek WHERE czy_recepturowy = '0'"); }
};

} // namespace

TEST_F(OfficeLists, AChronicDrugIsListedOnceWithItsLatestDosageUntilRemoved)
{
    Prescribe(30, "1");
    Prescribe(20, "2");
    Prescribe(10, "3");
    // The newest line is not chronic, so neither its date nor its dosage may reach the list: the
    // last date stays 10 days ago and the dosage stays 3.
    Prescribe(5, "4", false);
    auto drugs = OpenForm<TfDaneMedLekiStale>({.keys = {kPatient}, .allow = Op::Refresh | Op::Delete});
    ASSERT_EQ(drugs.Grid().RowCount(), 1);
    EXPECT_EQ(drugs.Grid().Cell("Data pierwszej rec."), FormatDate(Today().addDays(-30)));
    EXPECT_EQ(drugs.Grid().Cell("Data ost. rec."), FormatDate(Today().addDays(-10)));
    EXPECT_EQ(drugs.Grid().Cell("Dawkowanie"), db::Scalar<QString>("SELECT dawkowanie_as_string(3, 1, 'tabl.')"));
    EXPECT_EQ(drugs.Grid().Cell("Podanie"), "doustnie");

    ExpectMessage("Na pewno skasować?", Answer::Ok);
    drugs.Click("Usuń lek stały");
    Settle();
    EXPECT_EQ(drugs.Grid().RowCount(), 0);
    // Counts the chronic lines of all the patient's prescriptions, since removing the one listed
    // row has to reach the three lines behind it.
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta_leki x JOIN recepta r USING (id_recepty) WHERE r.id_pac = :0 AND "
                    "x.czy_lek_staly",
                    kPatient),
              "0");
}

TEST_F(OfficeLists, TheVitalSignsOfVisitsThatHaveThem)
{
    const int onlyDiastolic = AddVisit(3);
    const int none = AddVisit(2);
    const int full = AddVisit(1);
    db::Execute("INSERT INTO wyniki_wizyta (id_opi, cisnienie_rozkurcz) VALUES (:0, 80)", onlyDiastolic);
    // This visit has a row in the results table but no measurement, so a list that only checked
    // for the row would wrongly show it.
    db::Execute("INSERT INTO wyniki_wizyta (id_opi, wywiad) VALUES (:0, 'bez badania')", none);
    db::Execute(
        "INSERT INTO wyniki_wizyta (id_opi, cisnienie_skurcz, cisnienie_rozkurcz, tetno) VALUES (:0, 130, 85, 70)",
        full);
    auto history = OpenForm<TfHistoriaBadanFiz>({.keys = {kPatient}, .allow = Op::Refresh});
    // The visit added last comes first, and a missing systolic value is shown as a dash.
    EXPECT_EQ(history.Grid().Column("Ciśnienie"), (QStringList{"130 / 85", "- / 80"}));
}

TEST_F(OfficeLists, TheTestsListShowsLiveResultsUnderTheirTestsNames)
{
    const int echo = db::Scalar<int>("SELECT id_badania FROM badania_diag WHERE nazwa = 'Echo serca'");
    // The first row has its own name and a test id, and the test's name wins; the second has no id
    // and keeps its own. The third is the newest but is marked as deleted, so it must not appear.
    db::Execute(R"(INSERT INTO wyniki_badania_diag (id_pac, id_badania, nazwa, data_wykonania, czy_usuniety) VALUES
                   (:0, :1, 'własna nazwa', '2031-01-03', false), (:0, NULL, 'Spirometria', '2031-01-02', false),
                   (:0, NULL, 'Usunięte', '2031-01-04', true))",
                kPatient, echo);
    auto list = OpenForm<TfListaBadan>();
    list.Fill("Data wykonania od - do:", "2031-01-01").Fill("Rodzaj:", "Badanie diagnostyczne").Press("Enter");
    Settle();
    EXPECT_EQ(list.Grid().Column("Nazwa"), (QStringList{"Echo serca", "Spirometria"}));
    // Lower-case "echo" finds "Echo serca", so the filter ignores case and accepts part of a name.
    list.Fill("Nazwa:", "echo").Press("Enter");
    Settle();
    EXPECT_EQ(list.Grid().Column("Nazwa"), QStringList{"Echo serca"});
}
