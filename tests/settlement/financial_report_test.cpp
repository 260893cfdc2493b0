/*
 * Checks the financial report below the screen: statements are built from a report choice, read
 * into rows and month rows, and laid out as printouts. The base data is January of contract U1
 * worth 90, and the tests add or change rows to move particular figures. The same statements serve
 * reading and printing, so results are checked both as numbers and as text taken from the finished
 * pages. The last test covers the choice of templates for a month.
 */
#include "contract_u1.h"
#include "core/app_context.h"
#include "core/structured_data.h"
#include "data/db.h"
#include "settlement/logic/reports/financial_report.h"
#include "settlement/prints/financial_printouts.h"
#include "support/database.h"
#include "support/paper/paper.h"

#include <gmock/gmock.h>

using namespace financial_report;

namespace {

/// January of contract U1 with the report closed: two confirmed positions of 6 and 3 units at 10,00 in it, and an
/// exported one of 5 units left out.
class FinancialReport : public DatabaseTest {
protected:
    FinancialReport()
    {
        AppCtxGeneral().SetWorkYear(2010);
        contract.Add({.month = 1, .markedInto = 1, .quantity = 6, .correction = 0});
        contract.Add({.month = 1, .markedInto = 1, .quantity = 3, .correction = 0});
        contract.Add({.month = 1, .status = "Z", .quantity = 5});
        Report(1, 0, "Z");
    }

    // Writes the report row alone. Positions meant to belong to it must be added with the same
    // correction number.
    static void Report(int month, int correction, const QString& status)
    {
        db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, status_potw)"
                    " VALUES (2010, 'U1', :0, :1, :2)",
                    month, correction, status);
    }

    // The functions object that built the statements is also handed to the reading, so both steps
    // share it.
    std::vector<Row> Rows(ReportChoice choice, RowOptions options = {})
    {
        TRozlRapFun functions;
        const Statements statements = BuildStatements(functions, choice);
        return ReadRows(functions, statements, options);
    }

    static ReportChoice January(int correction = 0) { return {.contract = "U1", .correction = correction, .month = 1}; }

    ContractU1 contract;
};

// Gives an optional, like the figures of a Row, so that a missing figure and a zero stay different
// in comparisons.
std::optional<Decimal> D(const char* text)
{
    return Decimal::Parse(text);
}

} // namespace

TEST_F(FinancialReport, SetsTheMonthAgainstTheYearsPlan)
{
    const std::vector<Row> rows = Rows(January());
    ASSERT_EQ(rows.size(), 1u);
    const Row& row = rows.front();
    EXPECT_EQ(row.lp, 1);
    EXPECT_EQ(row.product, "02.1100.001.02");
    EXPECT_EQ(row.name, "Świadczenia w zakresie kardiologii");
    EXPECT_EQ(row.period, "R");
    // 12 months of 10 units at 10,00 give 120 and 1200 for the year. The month has 6 + 3 units;
    // the exported 5 are not in it.
    EXPECT_EQ(row.yearCount, D("120"));
    EXPECT_EQ(row.yearValue, D("1200"));
    EXPECT_EQ(row.plannedCount, D("10"));
    EXPECT_EQ(row.monthCount, D("9"));
    EXPECT_EQ(row.monthValue, D("90"));
    EXPECT_EQ(row.realisedCount, D("9"));
    EXPECT_EQ(row.realisedValue, D("90"));

    // The closed reports of the month hold the same; without the contracted columns they are not read.
    ReportChoice closed = January(-1);
    closed.closed = true;
    const Row collective = Rows(closed, {.contracted = false}).front();
    EXPECT_EQ(collective.monthValue, D("90"));
    EXPECT_FALSE(collective.yearCount);
    EXPECT_FALSE(collective.plannedCount);
}

TEST_F(FinancialReport, CumulativeFiguresCountEarlierCorrectionsOnce)
{
    // The basic report has 9 units, correction 1 has 2 and correction 2 has 1. Read for correction
    // 2, the month shows its own 1 and the cumulative figure 9 + 2 + 1 = 12.
    contract.Add({.month = 1, .markedInto = 1, .quantity = 2, .correction = 1});
    contract.Add({.month = 1, .markedInto = 1, .quantity = 1, .correction = 2});
    Report(1, 1, "Z");
    Report(1, 2, "Z");
    const Row row = Rows(January(2)).front();
    EXPECT_EQ(row.monthCount, D("1"));
    EXPECT_EQ(row.realisedCount, D("12"));
    EXPECT_EQ(row.realisedValue, D("120"));

    // The statement of the earlier corrections is still built for the printout.
    TRozlRapFun functions;
    db::Statement earlier(BuildStatements(functions, January(2)).earlierCorrections);
    // The positions are a parameter that the caller binds before running the statement. The sum is
    // 9 + 2 = 11, without the 1 of the chosen correction.
    earlier.params.Set("kod_pozycji", Variant(QStringList{"P1"}));
    EXPECT_EQ(db::FirstRow(earlier)->operator[]("sumaLICZBA").AsDecimal(), 11_d);
}

TEST_F(FinancialReport, KindsOfPatientsPickTheirPositions)
{
    // Runs before the next two positions are added, so it gives the basis U to the first ones and
    // leaves the later ones to be set apart.
    db::Execute("UPDATE ps_rozliczenia SET podst_ubezp = 'U'");
    const int liability = contract.Add({.month = 1, .markedInto = 1, .quantity = 4, .correction = 0});
    db::Execute("UPDATE ps_rozliczenia SET nfz_oc_status = 'Z' WHERE id_rozliczenia = :0", liability);
    const int entitled = contract.Add({.month = 1, .markedInto = 1, .quantity = 2, .correction = 0});
    db::Execute("UPDATE ps_rozliczenia SET podst_ubezp = 'AL' WHERE id_rozliczenia = :0", entitled);
    const struct {
        const char* code;
        const char* count;
    } cases[] = {{"P", "15"}, {"U", "9"}, {"AL", "2"}, {"OC", "4"}, {"NA", nullptr}};
    // P takes all of 9 + 4 + 2 = 15, and the others their own share. NA finds no position, yet the
    // plan row remains, with an empty count instead of 0.
    for (const auto& kind : cases) {
        ReportChoice choice = January();
        choice.typeCode = kind.code;
        EXPECT_EQ(Rows(choice).front().monthCount, kind.count ? D(kind.count) : std::nullopt) << kind.code;
    }
}

TEST_F(FinancialReport, TheOpeningBalanceOfTheMonthRaisesTheMonthOnlyWhereAsked)
{
    // An opening balance of 2 units worth 20 on P1, which lifts the month from 90 to 110 unless
    // external is off.
    db::Execute("INSERT INTO ps_real_wyk_zewn VALUES (2010, 'U1', 1, 'P1', 2, 20)");
    EXPECT_EQ(Rows(January()).front().monthValue, D("110"));
    EXPECT_EQ(Rows(January(), {.external = false}).front().monthValue, D("90"));

    // A plan position with nothing settled shows the balance alone, and takes it as the cumulative figure too.
    db::Execute("UPDATE ps_rozliczenia SET kod_pozycji = 'P9'");
    // P9 has no row in the plan, so moving the positions there empties P1 without deleting them.
    const Row row = Rows(January()).front();
    EXPECT_EQ(row.monthCount, D("2"));
    EXPECT_EQ(row.realisedValue, D("20"));
}

TEST_F(FinancialReport, EachRowReadsItsOwnPeriodUnlessTheScreenTakesTheFirst)
{
    // P2 has 4 units a month. Its own period K takes in three months, 4 x 3 = 12; with
    // firstRowPeriod it follows the R of P1 and counts the year, 4 x 12 = 48.
    db::Execute(R"(
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, umowa_liczba,
                                  umowa_cena, schemat_rozl, okres_rozl)
        SELECT 2010, 'U1', 'P2', '02.1100.001.02', 2, m, 4, 5, 'PLNR', 'K' FROM generate_series(1, 12) m)");
    const std::vector<Row> own = Rows(January());
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1].yearCount, D("12"));
    EXPECT_EQ(Rows(January(), {.firstRowPeriod = true})[1].yearCount, D("48"));
}

TEST_F(FinancialReport, DataFromThePayerNeverChangesTheStatements)
{
    // A contract number from the payer's files with a percent sign and a quote.
    db::Execute(R"(
        INSERT INTO ps_umowy (umowa_rok, umowa_nr, rodzaj_swiadcz, data_od, data_do) VALUES (2010, 'U%1''x', '02',
               '2010-01-01', '2010-12-31');
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, umowa_liczba,
                                  umowa_cena, okres_rozl)
        SELECT 2010, 'U%1''x', '%s''1', '02.1100.001.02', 1, m, 3, 10, 'R' FROM generate_series(1, 12) m)");
    const int position = contract.Add({.month = 1, .markedInto = 1, .quantity = 2, .contract = "U%1'x"});
    db::Execute("UPDATE ps_rozliczenia SET kod_pozycji = '%s''1' WHERE id_rozliczenia = :0", position);
    ReportChoice choice = January(-1);
    choice.contract = "U%1'x";
    // %1 is what QString::arg would replace, and a bare quote would end an SQL literal. Twelve
    // months of 3 units still give 36 and the row keeps its own code, so neither was taken for
    // part of the statement.
    const Row row = Rows(choice).front();
    EXPECT_EQ(row.position, "%s'1");
    EXPECT_EQ(row.yearCount, D("36"));
    EXPECT_EQ(row.monthCount, D("2"));
}

TEST_F(FinancialReport, OnlyNonZeroPlanPositionsWhenAsked)
{
    // P2 is planned for January and has nothing settled, so the filter has a row to drop while P1
    // stays.
    db::Execute(R"(
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, umowa_liczba,
                                  umowa_cena, okres_rozl)
        VALUES (2010, 'U1', 'P2', '02.1100.001.02', 2, 1, 4, 5, 'R'))");
    ReportChoice choice = January();
    EXPECT_EQ(Rows(choice).size(), 2u);
    choice.nonZeroOnly = true;
    const std::vector<Row> rows = Rows(choice);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().position, "P1");
}

TEST_F(FinancialReport, MonthRowsAndTheirTotals)
{
    // March counts the positions not yet marked: the one of January and a new one of March.
    contract.Add({.month = 3, .quantity = 2});
    TRozlRapFun functions;
    ReportChoice choice = January(-1);
    choice.month = 3;
    // January's 50 is the exported 5 units at 10,00, not marked into a report; the 6 and 3 marked
    // into January are left out.
    const std::vector<MonthRow> months = ReadMonthRows(BuildStatements(functions, choice), {"P1"});
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0].month, 1);
    EXPECT_EQ(months[0].value, D("50"));
    EXPECT_EQ(months[1].month, 3);
    EXPECT_EQ(months[1].count, D("2"));

    MonthSums sums;
    // Amounts of one month are added up, 20 + 5 = 25 for March, and the keys come back sorted. 13
    // is no month and leaves no key.
    sums.AddMonthSum(5, 10_d, 1_d);
    sums.AddMonthSum(3, 20_d, 2_d);
    sums.AddMonthSum(3, 5_d, 1_d);
    sums.AddMonthSum(13, 7_d, 1_d);
    EXPECT_EQ(sums.Sums().keys(), (QList<int>{3, 5}));
    EXPECT_EQ(sums.Sums()[3].value, 25_d);
    // The month is read from the end of the band's name: 03 has a sum, 04 has none, and XX is no
    // number.
    EXPECT_TRUE(sums.HasMonthSum("ChildBand03"));
    EXPECT_FALSE(sums.HasMonthSum("ChildBand04"));
    EXPECT_FALSE(sums.HasMonthSum("ChildBandXX"));
}

TEST_F(FinancialReport, TheParametersOfThePrintoutComeBackAsTheyWent)
{
    ReportChoice choice = January();
    choice.typeCode = "U";
    choice.columns = 7;
    choice.templateId = "12";
    TRozlRapFun functions;
    const Statements statements = BuildStatements(functions, choice);
    TStructuredData record = TStructuredData::CreateRecord("PS_ROZL_RAP_FINAN_PARAM");
    // The choice and the finished statements travel in one record together with the report code,
    // which is p513 for kind U in seven columns.
    WriteParams(record, choice, statements);
    EXPECT_EQ(record.ValueAt("ReportCode").AsString(), "p513");
    const auto [read, back] = ReadParams(record);
    EXPECT_EQ(read.typeCode, "U");
    EXPECT_EQ(read.columns, 7);
    EXPECT_EQ(read.templateId, "12");
    EXPECT_EQ(back.realisedToMonth, statements.realisedToMonth);
    EXPECT_EQ(back.monthRows, statements.monthRows);
}

TEST_F(FinancialReport, PrintsTheMonthWithItsTotals)
{
    // The months of the position under it: January, and March of a position not yet marked.
    contract.Add({.month = 3, .status = "P", .quantity = 2});
    ReportChoice choice = January();
    TRozlRapFun functions;
    Statements statements = BuildStatements(functions, choice);
    const std::string full = TextOf(TqrRozlRap501(TqrRozlRap501::Layout::Full, choice, statements).Prepare());
    const auto times = [](const std::string& text, const std::string& word) {
        std::size_t count = 0;
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(times(full, "p501"), 1u) << "the code stands once at the top";
    // The payer's numbering of the columns, the distinguisher's between the code and the name.
    EXPECT_THAT(full, testing::HasSubstr(" 1 2 2a 3 4 5 6 7 8 9 10 11 "));
    EXPECT_THAT(full, testing::HasSubstr("Sprawozdanie podstawowe zamknięte"));
    // The year's 120 units and 1200 come first, then January's 9 and 90; the 2 units of March are
    // not in the month.
    EXPECT_THAT(full, testing::HasSubstr("RAZEM 120,00 1 200,0000 9,00 90,0000 10,00 9,00 90,0000"));
    EXPECT_THAT(full, testing::HasSubstr("styczeń 9,00 90,0000"));

    // 513 in seven columns leaves out the contracted figures and the month's opening balance.
    db::Execute("INSERT INTO ps_real_wyk_zewn VALUES (2010, 'U1', 1, 'P1', 2, 20)");
    choice.typeCode = "U";
    choice.columns = 7;
    db::Execute("UPDATE ps_rozliczenia SET podst_ubezp = 'U'");
    // The statements carry the choice they were built from, so a change of kind or columns calls
    // for building them again.
    statements = BuildStatements(functions, choice);
    const std::string month = TextOf(TqrRozlRap501(TqrRozlRap501::Layout::Month513, choice, statements).Prepare());
    EXPECT_EQ(times(month, "p513"), 1u);
    EXPECT_THAT(month, testing::HasSubstr("Pominięto pozycje rozliczane na podstawie poświadczenia druku E109/E121"));
    // Had the balance of 2 units and 20 been counted, the month would read 11,00 and 110,0000.
    EXPECT_THAT(month, testing::HasSubstr("RAZEM 9,00 90,0000 9,00 90,0000"));
    EXPECT_THAT(month, testing::HasSubstr(" 1 2 2a 3 4 5 6 7 "));
    EXPECT_THAT(month, testing::Not(testing::HasSubstr("obowiązywania umowy Stawka")));
}

TEST_F(FinancialReport, TheCollectiveListOfUnitProductsSumsEachProduct)
{
    // The query has no condition, so all positions are summed: 6 + 3 + 5 = 14. Grouping by
    // status_potw splits the product into two rows, 9 and 5, which gives the product's total
    // something to add. confirmedOnly shows in the heading here and does not filter the rows.
    const std::string text = TextOf(TqrRozlRap502({.selectMain = R"(
        SELECT kod_prod, wyroznik, kod_jedn, 'Porada' AS nazwa_1, waga_efekt, umowa_cena, sum(krotnosc) AS sum,
               sum(krotnosc * waga_efekt) AS liczba_pkt
          FROM ps_rozliczenia GROUP BY kod_prod, wyroznik, kod_jedn, waga_efekt, umowa_cena, status_potw)",
                                                   .contract = "U1",
                                                   .month = 1,
                                                   .correction = 0,
                                                   .confirmedOnly = true})
                                        .Prepare());
    // First and last hit are equal also when the code is absent, which the next check rules out.
    EXPECT_EQ(text.find("p502"), text.rfind("p502")) << "one page, and its code once, in the page's header";
    EXPECT_NE(text.find("p502"), std::string::npos);
    EXPECT_THAT(text, testing::HasSubstr("Wydruk na podstawie potwierdzonych danych rozliczeniowych"));
    EXPECT_THAT(text, testing::HasSubstr("02.1100.001.02 Razem dla produktu 14,00 14,0000"));
    EXPECT_THAT(text, testing::HasSubstr("RAZEM 14,00 14,0000"));
}

TEST_F(FinancialReport, TheTemplatesOfAMonthHoldPositionsOfTheChosenReport)
{
    // The first position added has the lowest id and is stamped with report number 0; the exported
    // one is the sole unmarked row.
    const int closed = db::Scalar<int>("SELECT min(id_rozliczenia) FROM ps_rozliczenia");
    const int unmarked = db::Scalar<int>("SELECT id_rozliczenia FROM ps_rozliczenia WHERE status_rozl = '0'");
    // Marked into January but without a report number, as in a report still open.
    const int open = contract.Add({.month = 1, .status = "Z", .markedInto = 1});
    const auto on = [](int id, const QString& kind, int month, std::initializer_list<int> positions) {
        db::Execute("INSERT INTO ps_szablon_rach (id_szablonu, umowa_nr, okres_rok, okres_nr, typ_rach)"
                    " VALUES (:0, 'U1', 2010, :1, :2)",
                    id, month, kind);
        for (const int position : positions)
            db::Execute("INSERT INTO ps_szablon_rach_poz (id_szablonu, id_rozliczenia, nr_wersji) VALUES (:0, :1, 1)",
                        id, position);
    };
    on(1, "2", 1, {closed});
    on(2, "5", 1, {unmarked});
    on(3, "2", 2, {closed});
    on(4, "2", 1, {open});
    on(5, "7", 1, {closed, unmarked});

    // Template 2 is in no result, as its one position is unmarked, while 5 gets in through the
    // closed one of its two. Template 3 is of month 2 but its position was settled in January, so
    // neither month finds it. An empty list of kinds accepts every kind, and a correction of -1
    // asks for no report in particular.
    const struct {
        const char* name;
        TemplateQuery query;
        std::vector<int> ids;
    } cases[] = {
        {"any report takes any position settled in the month", {2010, "U1", 1, -1, false, {}}, {1, 4, 5}},
        {"the closed report takes those it stamped", {2010, "U1", 1, 0, true, {"2"}}, {1}},
        {"an open report takes those without a number", {2010, "U1", 1, 0, false, {"2"}}, {4}},
        {"the kinds of a statement", {2010, "U1", 1, -1, false, {"4", "5", "6", "7", "8", "9"}}, {5}},
        {"another month", {2010, "U1", 2, -1, false, {}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemplateIds(c.query), c.ids) << c.name;
}
