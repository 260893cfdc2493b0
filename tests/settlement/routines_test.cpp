/*
 * Checks the small rules that settlement relies on: period codes, codes that change with the date,
 * values read from messages, the insurance basis of a patient on a day, and lookups of age,
 * diagnoses and plan choices. The first group calls plain functions with fixed values. The rest
 * use a database with one patient, to which each test adds the documents or plan rows it needs.
 * Most are tables of cases, with days picked at the edges of validity so that a shifted boundary
 * shows.
 */
#include "data/settings/setting.h"
#include "settlement/logic/insurance_basis.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/message_values.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/periods.h"
#include "settlement/logic/plan_choices.h"
#include "settlement/logic/visit_reporting.h"
#include "support/database.h"
#include "support/expectations.h"

using namespace TRNFun;
using namespace TPF_RozlNfz_FunDod;

TEST(SettlementRules, PeriodsSpanTheirMonths)
{
    // P is a half-year and K a quarter: month 11 with K gives 10 to 12. Month 13 gives 0 and 0. A
    // blank before the code is ignored and 3|5 names the months outright, but an unreadable range
    // or a lower-case k falls back to the whole year.
    const std::tuple<const char*, int, int, int> cases[] = {
        {"P", 7, 7, 12}, {"K", 11, 10, 12}, {"K", 3, 1, 3},    {"K", 13, 0, 0},
        {" M", 4, 4, 4}, {"3|5", 1, 3, 5},  {"x|y", 1, 1, 12}, {"k", 5, 1, 12},
    };
    for (const auto& [code, month, first, last] : cases)
        EXPECT_EQ(std::pair(GetPeriodFirstMonth(code, month), GetPeriodLastMonth(code, month)), std::pair(first, last))
            << code;
}

TEST(SettlementRules, CodesDependOnTheDate)
{
    EXPECT_EQ(BuildPozReportTypeList(2010, 2).join(' '), "3 5 6 7");
    EXPECT_EQ(BuildPozReportTypeList(2011, 2).join(' '), "3A 3B 3A_NS 3B_TS");
    EXPECT_EQ(BuildPozReportTypeList(2012, 1).join(' '), "3A 3B 3B_T 4_NS");
    // The switch lies between 31 October and 1 November 2010: up to the first day mode 1 is
    // reported as 6, from the second it stays 1.
    EXPECT_EQ(MapAdmissionModeForDate("1", {2010, 10, 31}), "6");
    EXPECT_EQ(MapAdmissionModeForDate("1", {2010, 11, 1}), "1");
}

TEST(SettlementRules, MessageValuesAreReadOrRefused)
{
    // Reading accepts a blank between date and time; writing puts the T there.
    EXPECT_EQ(FormatXmlDateTime(XmlDateTimeToVariant("2011-03-15 08:30:00").AsDateTime()), "2011-03-15T08:30:00");
    EXPECT_EQ(XmlFloatToVariant("12.5"), 12.5_d);
    // The message shows a comma because the point is replaced before the conversion is tried. The
    // quiet variant gives an empty value for the same text instead of raising an error.
    EXPECT_EQ(ErrorOf([] { XmlFloatToVariant("1.x"); }), "Błąd konwersji (1,x)");
    EXPECT_EQ(XmlFloatToVariantQuiet("1.x"), "");
    // Empty text is a missing number and not an error, while a fraction is refused and not cut to
    // 1.
    EXPECT_TRUE(XmlIntToVariant("").IsNull());
    EXPECT_THROW(XmlIntToVariant("1.5"), ConversionError);
}

class InsuranceBasis : public DatabaseTest {
protected:
    InsuranceBasis()
    {
        // The branch, 05, differs from the patient's own 07, so a result tells which of the two it
        // was taken from.
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "05");
        db::Execute("INSERT INTO pacjent (id_pac, nazwisko, imiona, kod_kasa_ch) VALUES (1, 'Nowak', 'Jan', '07')");
    }
};

TEST_F(InsuranceBasis, TheBestDocumentOfTheDayDecides)
{
    // Document 1 has no start date, only a day of issue and no end; document 2 has only an end.
    // Document 3, with status U, would cover several of the days if it counted, but no case
    // expects it.
    db::Execute(R"(
        INSERT INTO dokument_ue (id_dok_ue, os_nr_ewid, form_data_wyst, form_data_do, status)
        VALUES (1, 'bez dat', '2015-01-01', NULL, 'A'), (2, 'do', NULL, '2009-12-31', 'E'), (3, 'x', NULL, '2030-01-01', 'U');
        INSERT INTO pac_dok_ue VALUES (1, 1), (1, 2), (1, 3);
        INSERT INTO decyzja (id_dec, id_pac, dt_od, dt_do) VALUES (4, 1, '2009-01-01', '2010-12-31');
        INSERT INTO pac_dokum_upraw (id_dok, id_pac, r_upraw, dt_wyst, dt_wazn) VALUES (5, 1, 'RP', '2010-06-01', '2011-05-31'))");

    // Each day tests an order or an edge. On 31 December 2009 document 2 beats decision 4, valid
    // on the same day; a year later the decision beats entitlement 5. Last days still count: 31
    // May 2011 gives RP, 1 June falls back to the register. On 1 January 2015 the day of issue
    // serves as the start.
    const std::pair<QDate, TPodstUbezpRozl> cases[] = {
        {{2009, 12, 31}, {"UE", "099", 2, "do"}},
        {{2010, 12, 31}, {.podst_ubezp = "N", .kod_kasa_ch = "05", .id_dec = 4}},
        {{2011, 5, 31}, {.podst_ubezp = "RP", .kod_kasa_ch = "00", .id_dok = 5}},
        {{2011, 6, 1}, {"U", "07"}},
        {{2015, 1, 1}, {"UE", "099", 1, "bez dat"}},
    };
    for (const auto& [date, expected] : cases) {
        EXPECT_EQ(DetermineInsuranceBasis(1, date), expected) << date.toString(Qt::ISODate);
        // Naming a decision and an entitlement must not change the order of the kinds: on 31
        // December 2009 the EU document still wins although decision 4 is named and valid.
        EXPECT_EQ(DetermineInsuranceBasis(1, date, {.id_dec = 4, .id_dok = 5}), expected) << date.toString(Qt::ISODate);
    }
}

// A document that the position names wins over the others of its kind for as long as it is valid, whoever holds it;
// once it is not, the day's documents decide. A set of patients on their days is asked the same in one statement.
TEST_F(InsuranceBasis, ANamedDocumentWinsWhileItIsValid)
{
    // For each kind there is a longer and a shorter document, so the named one differs from the
    // day's own choice. Entitlement 7 belongs to patient 1 and has no r_upraw.
    db::Execute(R"(
        INSERT INTO pacjent (id_pac, nazwisko, imiona, kod_kasa_ch) VALUES (2, 'Kowal', 'Ewa', '07');
        INSERT INTO dokument_ue (id_dok_ue, os_nr_ewid, form_data_od, form_data_do, status)
        VALUES (1, 'rok', '2010-01-01', '2010-12-31', 'A'), (2, 'pół', '2010-06-01', '2010-12-31', 'A');
        INSERT INTO pac_dok_ue VALUES (1, 1), (1, 2);
        INSERT INTO decyzja (id_dec, id_pac, dt_od, dt_do) VALUES (3, 2, '2011-01-01', '2011-12-31'),
                                                                  (4, 2, '2011-01-01', '2011-06-30');
        INSERT INTO pac_dokum_upraw (id_dok, id_pac, r_upraw, dt_wyst, dt_wazn)
        VALUES (5, 2, 'RP', NULL, '2012-12-31'), (6, 2, 'RP', NULL, '2012-06-30'), (7, 1, NULL, '2012-01-01', NULL))");
    struct Case {
        int patient;
        QDate day;
        TPodstUbezpRozl preferred;
        TPodstUbezpRozl expected;
    };
    // Document 2 starts in June, so it wins on 1 July and gives way to document 1 on 1 March.
    // Decision 4 ends on 30 June 2011 and yields to 3 by September. Entitlement 7 is taken for
    // patient 2 although patient 1 holds it, and its missing r_upraw comes out as an empty basis.
    const Case cases[] = {
        {1, {2010, 7, 1}, {.id_dok_ue = 2}, {"UE", "099", 2, ""}},
        {1, {2010, 3, 1}, {.id_dok_ue = 2}, {"UE", "099", 1, "rok"}},
        {2, {2011, 3, 1}, {.id_dec = 4}, {.podst_ubezp = "N", .kod_kasa_ch = "05", .id_dec = 4}},
        {2, {2011, 9, 1}, {.id_dec = 4}, {.podst_ubezp = "N", .kod_kasa_ch = "05", .id_dec = 3}},
        {2, {2012, 3, 1}, {.id_dok = 6}, {.podst_ubezp = "RP", .kod_kasa_ch = "00", .id_dok = 6}},
        {2, {2012, 9, 1}, {.id_dok = 6}, {.podst_ubezp = "RP", .kod_kasa_ch = "00", .id_dok = 5}},
        {2, {2012, 9, 1}, {.id_dok = 7}, {.podst_ubezp = "", .kod_kasa_ch = "00", .id_dok = 7}},
        {2, {2012, 9, 1}, {}, {.podst_ubezp = "RP", .kod_kasa_ch = "00", .id_dok = 5}},
    };
    // The two lists run in parallel: entry i of one belongs to entry i of the other, and the
    // answers come back in that order.
    std::vector<std::pair<int, QDate>> patientsOnDays;
    std::vector<TPodstUbezpRozl> preferred;
    for (const Case& one : cases) {
        EXPECT_EQ(DetermineInsuranceBasis(one.patient, one.day, one.preferred), one.expected)
            << one.patient << " " << one.day.toString(Qt::ISODate).toStdString();
        patientsOnDays.emplace_back(one.patient, one.day);
        preferred.push_back(one.preferred);
    }
    // Counting starts after the single calls above, so the one statement expected is that of the
    // whole set.
    const StatementCounter counter;
    const auto found = DetermineInsuranceBasesAndScores(patientsOnDays, preferred);
    EXPECT_EQ(counter.Count(), 1);
    // Ends the test on a wrong size, before cases is indexed by the length of the answer.
    ASSERT_EQ(found.size(), std::size(cases));
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i].first, cases[i].expected) << i;
}

TEST_F(InsuranceBasis, WithoutDocumentsTheRegisterDecides)
{
    // The changes add up, since each updates the same patient and resets nothing. The last case
    // relies on this: czy_nieubezp_upraw and uprawnienie still stand from the case before, so 07
    // gives an empty basis here, where a patient without them gets U. 16 is still accepted and 17
    // is not.
    const std::pair<QString, TPodstUbezpRozl> cases[] = {
        {"kod_kasa_ch = NULL", {"UM", ""}},
        {"kod_kasa_ch = '099'", {"", "099"}},
        {"kod_kasa_ch = '16'", {"U", "16"}},
        {"kod_kasa_ch = '17'", {"", "17"}},
        {"kod_kasa_ch = '-3'", {"", "-3"}},
        {"kod_kasa_ch = '00', czy_nieubezp_upraw = '1', uprawnienie = 'CH'", {"CH", "00"}},
        {"kod_kasa_ch = '07'", {"", "07"}},
    };
    for (const auto& [change, expected] : cases) {
        db::Execute("UPDATE pacjent SET " + change);
        EXPECT_EQ(DetermineInsuranceBasis(1, {2024, 1, 1}), expected) << change;
    }
}

class SettlementLookups : public InsuranceBasis {};

TEST_F(SettlementLookups, TheAgeFallsBackOnThePesel)
{
    // The PESEL begins with the birth date, 14 May 1944, so on 13 May 2024 the patient is 79, one
    // day short of 80. The second call asks for a patient who does not exist and gets 0.
    db::Execute("UPDATE pacjent SET pesel = '44051401359'");
    EXPECT_EQ(GetPatientAge(1, {2024, 5, 13}), 79);
    EXPECT_EQ(GetPatientAge(2), 0);
}

TEST_F(SettlementLookups, DiagnosesTakeTheirPlaces)
{
    // In PostgreSQL the replica role keeps foreign-key triggers from firing, so diagnoses can be
    // stored without their visit.
    db::Execute(R"(
        SET session_replication_role = replica;
        INSERT INTO chor_rozp (id_opi, id_elecz, znacz_chor, kod_ch)
        VALUES (1, 'ROKON', 'DOD', 'A'), (1, 'ROKON', 'DOD', 'B'), (1, 'ROKON', 'WS1', 'C'), (1, 'ROSKI', 'ZAS', 'D'),
               (1, 'ROSKI', 'DOD', 'E'))");
    const TRozpoznania found = TRozpoznania::LoadForVisit(1);
    // The ZAS row gives the main diagnosis, and WS1 goes ahead of DOD although it was inserted
    // later. Of the DOD rows only B gets a place; the third stays empty.
    EXPECT_EQ(QStringList({found.RozpGlowne, found.RozpDod1, found.RozpDod2, found.RozpDod3}),
              QStringList({"D", "C", "B", ""}));
}

TEST_F(SettlementLookups, ThePlanOffersItsContracts)
{
    db::Execute(R"(
        SET session_replication_role = replica;
        INSERT INTO ps_plan_miejsca (umowa_rok, umowa_nr, kod_pozycji, miesiac, kod_nfz, wyroznik)
        VALUES (2024, 'A', '1', 1, 'K', 1), (2024, 'B', '1', 1, 'K', 1), (2024, 'B', '2', 2, 'K', 2))");
    // An optional choice starts with an empty entry, which moves B to index 2. B has two plan rows
    // but is listed once.
    const PlanChoices optional = ListPlanContracts("B", {2024}, {}, Choice::Optional);
    EXPECT_EQ(optional.entries, QStringList({"", "A", "B"}));
    EXPECT_EQ(optional.selected, 2);
    // X is in no plan row and January offers two contracts, so nothing is selected. Contract A has
    // a single distinguisher, and that one is selected although 9 was asked for.
    EXPECT_EQ(ListPlanContracts("X", {2024, 1}, {}, Choice::Required).selected, -1);
    EXPECT_EQ(ListPlanDistinguishers("9", {2024}, "A", Choice::Required).selected, 0);
}
