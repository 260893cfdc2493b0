// Counting the monthly primary-care reports from the visits, the declarations and the payer's bill lines.
#include "core/app_context.h"
#include "data/db.h"
#include "declarations/logic/reports/poz_reports.h"
#include "support/database.h"
#include "support/messages.h"

namespace {

using namespace TPF_Dekl_FunDod;

// Fixture around one small month of a clinic. The constructor seeds the line definitions, visits,
// performed services and bill lines; a test adds a report header with Report, has
// FillReportPositions write the lines and reads them back through Lines. The numbers that the
// tests expect are sums of the multiplicities seeded here, so a changed row changes them too.
class PozReports : public DatabaseTest {
protected:
    PozReports()
    {
        db::Execute(R"sql(
            INSERT INTO pacjent (id_pac, nazwisko, imie_1) VALUES (1, 'Nowak', 'Anna'), (2, 'Lis', 'Jan');
            INSERT INTO poz_sprawozdania_def (rodzaj_spraw, rok, kod, rok_wersja, kod_wlasciwy, sprecyz, czy_aktualny)
            VALUES ('3A', 2012, '1.1', 1, '100101', 'A', 'A'), ('3A', 2012, '1.1', 2, '100102', 'A', 'A'),
                   ('3A', 2012, '2.1', 2, '5.01.00.0000001', NULL, 'A'),
                   ('3B', 2012, '2.2', 2, '200101', 'B', 'A'), ('3B', 2012, '2.4', 2, '200101', 'B', 'A'),
                   ('5', 2010, '1.20', 1, '#1.20', NULL, 'A'), ('5', 2010, '1.10', 1, '100101', 'A', 'A');
            INSERT INTO badania_poz (kod_badania) VALUES ('MORF');
            INSERT INTO poz_sprawozdania_def (rodzaj_spraw, rok, kod, rok_wersja, kod_wlasciwy, czy_aktualny)
            VALUES ('B', 2012, '1', 1, 'MORF', 'A'), ('B', 2012, '1', 2, 'MORF', 'N'))sql");
        // Visits of March 2012 of the contract: with 100102 twice, a settled one, one of another contract, one withdrawn.
        const int plain = Visit("07/POZ", "2012-03-31 18:00", true);
        Extra(plain, "100102", "A", 2);
        Extra(plain, "200101", "B", 3);
        const int settled = Visit(nullptr, "2012-03-10 09:00", true);
        Extra(settled, "100102", "A", 1);
        Extra(settled, "200101", "B", 5);
        Position(settled, "5.01.00.0000001");
        // Starts at 23:00 on 31 March and ends at midnight on 1 April, so it tests the exclusive
        // end of the period. The visits that must be left out have multiplicity 10, which a wrong
        // total could not hide.
        Extra(Visit("07/POZ", "2012-04-01 00:00", true), "100102", "A", 10);
        Extra(Visit("08/POZ", "2012-03-15 10:00", true), "100102", "A", 10);
        Extra(Visit("07/POZ", "2012-03-15 10:00", false), "100102", "A", 10);
        // Has service 200101 seven times, but its bill line keeps it out of 2.4, which therefore
        // gives 3 + 5 = 8 and not 15.
        const int transport = Visit("07/POZ", "2012-03-12 10:00", true);
        Extra(transport, "200101", "B", 7);
        Position(transport, "5.01.00.0000089");
        db::Execute("INSERT INTO opieka_badania_poz (id_opi, kod_badania) VALUES (:0, 'MORF'), (:1, 'MORF')", plain,
                    settled);
    }

    // Adds a visit of patient 1 that starts one hour before the given end, and returns its key. A
    // null contract is passed on as a null QString.
    static int Visit(const char* contract, const char* end, bool current)
    {
        return db::Scalar<int>(R"sql(
            INSERT INTO opieka (id_pac, dt_od, dt_do, umowa_nr_nfz, czy_aktualna)
            VALUES (1, CAST(:1 AS timestamp) - interval '1 hour', :1, :0, :2) RETURNING id_opi)sql",
                               contract ? QString(contract) : QString(), end, current);
    }
    static void Extra(int visit, const char* service, const char* group, int times)
    {
        db::Execute("INSERT INTO dane_dod_poz (id_opi, r_swiadcz_poz, gr_swiadcz_poz, krotnosc) VALUES (:0, :1, :2, :3)",
                    visit, service, group, times);
    }
    // Bills the visit in March 2012 under 07/POZ, whatever contract the visit itself names.
    static void Position(int visit, const char* product)
    {
        db::Execute(R"sql(
            INSERT INTO ps_rozliczenia (id_opi, umowa_rok, umowa_nr, miesiac, kod_jedn, data_do)
            VALUES (:0, 2012, '07/POZ', 3, :1, '2012-03-20'))sql",
                    visit, product);
    }
    // Adds a bare report header and returns its key; the lines come later from
    // FillReportPositions.
    static int Report(const char* kind, int month = 3, int year = 2012, const char* status = "A")
    {
        return db::Scalar<int>(R"sql(
            INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac, st_exp)
            VALUES (:0, :1, '07/POZ', :2, :3) RETURNING lid_sprawozdania)sql",
                               kind, year, month, status);
    }
    // Gives each line as code=value vVersion, for example 1.1=3 v2. The codes sort as text, so
    // 1.10 would come before 1.2.
    static QStringList Lines(int report)
    {
        const auto lines = db::Column<QString>(R"sql(
            SELECT kod || '=' || wartosc_1 || ' v' || rok_wersja FROM poz_sprawozdania_poz
             WHERE lid_sprawozdania = :0 ORDER BY kod)sql",
                                               report);
        return {lines.begin(), lines.end()};
    }
};

TEST_F(PozReports, ThePeriodIsTheMonthOrForTestsTheHalfYear)
{
    AppCtxGeneral().SetWorkYear(2012);
    // The end is the first day after the period, so December ends in January of the next year.
    EXPECT_EQ(GetReportPeriod("Z", 2012, 12, false).start, QDate(2012, 12, 1));
    EXPECT_EQ(GetReportPeriod("Z", 2012, 12, false).end, QDate(2013, 1, 1));
    EXPECT_EQ(GetReportPeriod("B", 2012, 3, false).end, QDate(2012, 4, 1));
    // With the last argument true, March widens to its half year, which starts on 1 January.
    EXPECT_EQ(GetReportPeriod("B", 2012, 3, true).start, QDate(2012, 1, 1));
    // In 2010 kind B takes the half year even without the flag: July runs to 1 January 2011. The
    // work year and the year argument change together here.
    AppCtxGeneral().SetWorkYear(2010);
    EXPECT_EQ(GetReportPeriod("B", 2010, 7, false).start, QDate(2010, 7, 1));
    EXPECT_EQ(GetReportPeriod("B", 2010, 7, false).end, QDate(2011, 1, 1));
}

TEST_F(PozReports, EachLineCountsItsKindOfDataInOnePass)
{
    const int report = Report("3A");
    FillReportPositions("3A", report, 2012, 3, false);
    // 100102 of the contract's or no contract's current visits that ended in March; the product once.
    EXPECT_EQ(Lines(report), QStringList({"1.1=3 v2", "2.1=1 v2"}));

    const int later = Report("3B");
    FillReportPositions("3B", later, 2012, 3, false);
    // 2.2: only the unsettled visit; 2.4 also the settled one, but not the one billed as transport.
    EXPECT_EQ(Lines(later), QStringList({"2.2=3 v2", "2.4=8 v2"}));

    const int tests = Report("B");
    // The plain and the settled visit have one MORF test each, hence 2. Version 2 of the
    // definition is not current, so the line carries version 1.
    FillReportPositions("B", tests, 2012, 3, true);
    EXPECT_EQ(Lines(tests), QStringList({"1=2 v1"})) << "the newest current definition";

    const int fifth = Report("5", 3, 2010);
    FillReportPositions("5", fifth, 2010, 3, false);
    EXPECT_EQ(Lines(fifth), QStringList({"1.10=0 v1"})) << "the payer sums line 1.20 itself";

    FillReportPositions("3A", report, 2012, 3, false);
    EXPECT_EQ(Lines(report).size(), 2) << "a recount replaces the lines";
    // Counting a single line must agree with the pass that filled the report; the result comes
    // back as text.
    EXPECT_EQ(CountReportPosition("3B", later, "2.4", "200101", 2, {2012, 3, 1}, {2012, 4, 1}), "8");
}

TEST_F(PozReports, TheAttachmentsCountOnlyThePayersNewestLines)
{
    // Version 1 replaces version 0 of 07/POZ, the rows with wlasne T or status U drop out, and
    // 08/POZ still counts by its own newest version 0: 120 + 30 + 5 = 155.
    db::Execute(R"sql(
        INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, wersja, prod_jedn, lb_dekl, status, wlasne)
        VALUES (2012, '07/POZ', 3, 0, 'A', 100, 'A', NULL), (2012, '07/POZ', 3, 1, 'A', 120, 'A', NULL),
               (2012, '07/POZ', 3, 1, 'B', 30, 'A', NULL), (2012, '07/POZ', 3, 1, 'C', 99, 'A', 'T'),
               (2012, '07/POZ', 3, 1, 'D', 99, 'U', NULL), (2012, '08/POZ', 3, 0, 'A', 5, 'A', NULL))sql");
    EXPECT_EQ(CountReportDeclarations("3A", 2012, 3, {2012, 3, 1}, {2012, 4, 1}), 155);
    EXPECT_EQ(CountReportDeclarations("Z", 2012, 3, {2012, 3, 1}, {2012, 4, 1}), 0);

    // Kind 4 counts the declarations themselves. One of the three rows is of type P and one is
    // signed on 1 April, the exclusive end, which leaves 1.
    db::Execute(R"sql(
        INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, d_podpisania, d_wycof, st_deklar, id_pac_podop, nazwisko, imie)
        VALUES ('1', 'L', '2011-01-01', NULL, '0', 1, 'Nowak', 'Anna'), ('1', 'P', '2011-01-01', NULL, '0', 1, 'Nowak', 'Anna'),
               ('1', 'L', '2012-04-01', NULL, '0', 2, 'Lis', 'Jan'))sql");
    EXPECT_EQ(CountReportDeclarations("4", 2012, 3, {2012, 3, 1}, {2012, 4, 1}), 1);
}

TEST_F(PozReports, TheMainReportClosesOnlyAfterItsAttachments)
{
    const int main = Report("Z");
    // This open attachment of the same month blocks the main report. The open one of April does
    // not, as the last closing shows.
    const int attachment = Report("3A", 3, 2012, "O");
    const int elsewhere = Report("3B", 4);
    // The question comes even when the closing is then refused, so this attempt needs an answer as
    // well.
    ExpectMessage("Czy napewno chcesz zamknąć sprawozdanie?", Answer::Yes);
    EXPECT_THROW(CloseReport("Z", "07/POZ", main, 2012, 3), Error);
    ExpectMessage("Czy napewno chcesz zamknąć sprawozdanie?", Answer::No);
    EXPECT_FALSE(CloseReport("3A", "07/POZ", attachment, 2012, 3));
    ExpectMessage("Czy napewno chcesz zamknąć sprawozdanie?", Answer::Yes);
    EXPECT_TRUE(CloseReport("3A", "07/POZ", attachment, 2012, 3));
    ExpectMessage("Czy napewno chcesz zamknąć sprawozdanie?", Answer::Yes);
    EXPECT_TRUE(CloseReport("Z", "07/POZ", main, 2012, 3));
    // Ordered by key, which is the order of creation: the two reports of March are closed and the
    // one of April is untouched.
    EXPECT_EQ(db::Column<QString>("SELECT st_exp FROM poz_sprawozdania ORDER BY lid_sprawozdania"),
              std::vector<QString>({"E", "E", "A"}));

    FillReportPositions("3B", elsewhere, 2012, 4, false);
    // Removes the March attachment although it is already closed, and keeps the main report of the
    // month.
    DeletePeriodAttachments("07/POZ", 2012, 3);
    EXPECT_EQ(db::Column<int>("SELECT lid_sprawozdania FROM poz_sprawozdania ORDER BY 1"),
              std::vector<int>({main, elsewhere}));
}

} // namespace
