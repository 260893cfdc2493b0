/*
 * Checks how hospital, rehabilitation and outpatient services are priced, and which specialties
 * are excluded. The day count is tested on plain numbers without a fixture. The other tests share
 * seeded tables: a date or a version name picks a row of jgp_gruper_wersja, and its id_gruper
 * leads to the catalogue or restriction rows that give the result. The expected amounts follow
 * from those rows, so a change to the seed must be carried into every test that reads it.
 */
#include "grouper/logic/request_builder.h"
#include "grouper/logic/tariffs.h"
#include "grouper/logic/versions.h"
#include "support/database.h"
#include "support/expectations.h"

using namespace TJGPAnalizaXML;

// Excluded days count from algorithm 4 on: with 10 - 4 = 6 and two excluded, algorithm 3 still
// gives 6 and algorithm 4 gives 4. Discharge "9" adds a day under algorithm 5 (7) but not under 6.
// The result never drops below 1 here, even for 6 - 9 or an end before the start.
TEST(GrouperTariffRules, PaidDaysFollowTheAlgorithm)
{
    // admission, discharge, algorithm, excluded, end, start -> days
    const std::tuple<const char*, const char*, int, int, int, int, int> cases[] = {
        {"1", "2", 3, 2, 10, 4, 6}, {"1", "2", 4, 2, 10, 4, 4}, {"1", "2", 6, 9, 10, 4, 1},
        {"1", "9", 5, 0, 10, 4, 7}, {"1", "9", 6, 0, 10, 4, 6}, {"1", "2", 6, 0, 4, 4, 1},
        {"1", "2", 5, 0, 3, 4, 1},
    };
    for (const auto& [admission, discharge, algorithm, excluded, end, start, days] : cases)
        EXPECT_EQ(TJGP_Zestaw::TariffDays(admission, discharge, algorithm, excluded, end, start), days)
            << algorithm << " " << discharge << " " << end - start;
}

class GrouperTariffs : public DatabaseTest {
protected:
    GrouperTariffs()
    {
        // The gaps matter as much as the amounts: the older SZP version has no planned tariff, one
        // rehabilitation product has no points, and 'x' is an algorithm that is no number. The
        // tests expect an error or a zero from them.
        db::Execute(R"(
            INSERT INTO jgp_gruper_wersja (id_gruper, wersja, data_od, typ_grupera, wersja_alg) VALUES
                (10050612, '5.6.12', '2012-01-01', 'SZP', '5'), (10050701, '5.7.1', '2012-07-01', 'SZP', '6'),
                (20010101, 'R1', '2012-01-01', 'REH', '1'), (30010101, 'A1', '2012-01-01', 'AOS', 'x');
            INSERT INTO jgp_pp_katalog (id_gruper, katalog, kod_jgp, kod_produktu, taryfa_hosp, taryfa_hosp_plan,
                                        taryfa_hosp_1d, taryfa_mniej_2d, taryfa_osobodzien, dni_do_jgp) VALUES
                (10050612, '1a', 'A01', '5.51.01.0001001', 120, NULL, 40, 30, 10, 3),
                (10050701, '1a', 'A01', '5.51.01.0001001', 150, 140, NULL, NULL, NULL, NULL);
            INSERT INTO jgp_pp_katalog (id_gruper, katalog, kod_produktu, reh_limit_dni, reh_pkt_osbdn) VALUES
                (20010101, '1r', '5.52.01.0001', 20, 7.5), (20010101, '1r', '5.52.01.0002', NULL, NULL);
            INSERT INTO jgp_pp_katalog (id_gruper, katalog, kod_produktu, aos_taryfa) VALUES
                (30010101, '1s', '5.53.01.0001', 88.25);
        )");
    }
};

TEST_F(GrouperTariffs, HospitalStaysArePricedByModeAndLength)
{
    const QDate admission(2012, 3, 1);
    const JgpTariff ordinary = HospitalTariff("5.51.01.0001001", "1", "2", admission, {2012, 3, 4}, 0);
    EXPECT_EQ(ordinary.version, "5.6.12");
    EXPECT_EQ(ordinary.tariff, 120);
    EXPECT_EQ(ordinary.additional, 0);

    // Beyond three days each further day is paid; a stay of a day has its own tariff; a one-day stay its own.
    const JgpTariff longer = HospitalTariff("5.51.01.0001001", "1", "2", admission, {2012, 3, 8}, 0);
    // Seven days less the three that the tariff covers leave four, at 10 each: 40 on top of 120.
    EXPECT_EQ(std::pair(longer.tariff, longer.additional), std::pair(Decimal(120), Decimal(40)));
    EXPECT_EQ(HospitalTariff("5.51.01.0001001", "1", "2", admission, admission, 0).tariff, 30);
    EXPECT_EQ(HospitalTariff("5.51.01.0001001", "3", "2", admission, admission, 0).tariff, 40);

    // By name the version holds whatever the date; a later date takes the later version.
    EXPECT_EQ(HospitalTariff("5.51.01.0001001", "2", "2", admission, {2012, 8, 1}, 0).tariff, 140);
    // The stay ends in August, when 5.7.1 is in force and would give 150; the name brings back the
    // 120 of 5.6.12.
    EXPECT_EQ(HospitalTariff("5.51.01.0001001", "1", "2", admission, {2012, 8, 1}, 0, "5.6.12").tariff, 120);

    // The stay ends under 5.6.12, whose planned tariff is NULL: that is an error, not a price of
    // zero or the ordinary tariff.
    EXPECT_EQ(ErrorOf([&] { HospitalTariff("5.51.01.0001001", "2", "2", admission, {2012, 3, 4}, 0); }),
              "Nie można wyznaczyć taryfy dla hospitalizacji w trybie hospitalizacji planowej");
    EXPECT_EQ(ErrorOf([&] { HospitalTariff("5.51.01.0001001", "7", "2", admission, {2012, 3, 4}, 0); }),
              "Nie można wyznaczyć taryfy dla hospitalizacji w trybie hospitalizacji o kodzie 7");
    EXPECT_EQ(ErrorOf([&] { HospitalTariff("5.51.01.0009", "1", "2", admission, {2012, 3, 4}, 0); }),
              "Nie można wyznaczyć katalogu dla świadczenia");
    // An unknown version name and a date before the first version end in the same message.
    const QString noVersion =
        "Nie można wyznaczyć identyfikatora grupera lokalnego dla daty zakończenia hospitalizacji";
    EXPECT_EQ(ErrorOf([&] { HospitalTariff("5.51.01.0001001", "1", "2", admission, {2012, 3, 4}, 0, "9.9"); }),
              noVersion);
    EXPECT_EQ(ErrorOf([&] { HospitalTariff("5.51.01.0001001", "1", "2", {2011, 3, 1}, {2011, 3, 4}, 0); }),
              noVersion);
}

TEST_F(GrouperTariffs, RehabilitationAndVisitsHaveTheirOwnCatalogues)
{
    const QDate day(2012, 5, 2);
    EXPECT_EQ(RehabilitationTariff("5.52.01.0001", 0, day, day).tariff, 7.5_d);
    // Ten days at 7.5 points; the stay within one day above counts as one day.
    EXPECT_EQ(RehabilitationTariff("5.52.01.0001", 0, day, {2012, 5, 12}).tariff, 75);
    // The stay lasts 71 days, but the limit pays for 20: 20 * 7.5 = 150.
    EXPECT_EQ(RehabilitationTariff("5.52.01.0001", 0, day, {2012, 7, 12}).tariff, 150);
    EXPECT_EQ(ErrorOf([&] { RehabilitationTariff("5.52.01.0002", 0, day, day); }),
              "Nie można wyznaczyć taryfy dla hospitalizacji");
    EXPECT_EQ(ErrorOf([&] { RehabilitationTariff("5.52.01.0001", 0, {2011, 5, 1}, {2011, 5, 2}); }),
              "Nie można wyznaczyć identyfikatora grupera lokalnego dla daty zakończenia pobytu");

    const JgpTariff visit = TJGPHalvent::ComputeOutpatientTariff("C1", "5.53.01.0001", day, day);
    EXPECT_EQ(std::tuple(visit.version, visit.tariff, visit.additional), std::tuple(QString("A1"), 88.25_d, 0_d));
    EXPECT_EQ(ErrorOf([&] { OutpatientTariff("5.53.01.0001", {2011, 1, 1}); }),
              "Nie można wyznaczyć identyfikatora grupera lokalnego dla daty zakończenia wizyty");
    // The algorithm 'x' cannot be read as a number and gives 0 without an error.
    EXPECT_EQ(TJGP_Zestaw::GetAlgorithmVersion("A1"), 0);
    EXPECT_EQ(TJGP_Zestaw::GetAlgorithmVersion("5.7.1"), 6);

    EXPECT_TRUE(TJGPHalvent::IsJgpProduct("5.52.01.0001"));
    EXPECT_FALSE(TJGPHalvent::IsJgpProduct("5.01.00.0000001"));
    EXPECT_FALSE(TJGPHalvent::IsJgpProduct(""));
}

// A restriction without kod_ogr shuts out the whole specialty, one with it only that service. Rows
// with ogr_dod add diagnoses to a list instead.
TEST_F(GrouperTariffs, SpecialtiesAndTheirServicesMayBeLeftOut)
{
    db::Execute(R"(
        INSERT INTO jgp_pp_ogr_slow (id_gruper, rodzaj, kod, kod_ogr, ogr_dod) VALUES
            (10050612, 'SPEC_JOS', '4000', NULL, NULL), (10050612, 'SPEC_JOS', '4100', 'S1', NULL),
            (10050612, 'SPEC_JOS', '4200', NULL, 'A01'), (10050612, 'SPEC_JOS', '4200', NULL, 'B02'),
            (10050612, 'SPEC_JOS', '4300', 'S1', 'C03'))");
    const QDate day(2012, 3, 1);
    EXPECT_FALSE(StayNotExcluded(day, "4000", "", ""));
    // The version name suffices, so the date may be null.
    EXPECT_FALSE(StayNotExcluded({}, "4100", "S1", "5.6.12"));
    EXPECT_TRUE(StayNotExcluded(day, "4100", "S2", ""));
    // No version is in force on this date, so nothing is excluded; unlike the tariffs, this raises
    // no error.
    EXPECT_TRUE(StayNotExcluded({2011, 1, 1}, "4000", "", ""));
    EXPECT_EQ(ExclusionDiagnoses("4200", "", day, ""), "^A01^B02^");
    EXPECT_EQ(ExclusionDiagnoses("4300", "", day, "S1"), "^C03^");
    // The row of 4300 applies only to service S1, so without a service the list is empty, and an
    // empty list is a single "^".
    EXPECT_EQ(ExclusionDiagnoses("4300", "", day, ""), "^");
}
