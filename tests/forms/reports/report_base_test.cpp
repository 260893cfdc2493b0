/*
 * Checks what reports share: the choice between preview and printer, the printer settings for each
 * kind of paper, tables with groups and sums, and the institution's stamp. Tests write settings or
 * data first, then run a report and read the text of its pages. The fake printers record the jobs,
 * so their settings can be compared too.
 */
#include "data/settings/setting.h"
#include "sample_reports.h"
#include "support/expectations.h"
#include "support/screens/printouts.h"

namespace {

using namespace report;
using testing::HasSubstr;

class ReportBase : public DemoTest {
protected:
    static void Set(const QString& key, const QString& value) { WriteSetting(key, u'X', value); }

    FakePrinters printers;
};

TEST_F(ReportBase, PreviewsUnlessTheSettingsSayOtherwise)
{
    NumberedPages report("A", 1);
    EXPECT_EQ(TextOf(PreviewOf([&] { report.Execute(); })), "A-1");
    EXPECT_TRUE(printers.jobs.empty());

    Set("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", "0");
    report.Execute();
    EXPECT_EQ(TextOf(printers.Last()), "A-1");

    // The very first job fails now. Without a preview the error reaches the caller of Execute()
    // instead of being shown in a window.
    printers.FailAfter(0);
    EXPECT_EQ(ErrorOf([&] { report.Execute(); }), "Brak papieru.");
}

TEST_F(ReportBase, EachKindHasItsOwnPrinter)
{
    Set("SYSTEM.DRUKARKA\\RAPORTY", "Laserowa");
    Set("SYSTEM.DRUKARKA_ZAS\\RAPORTY", "4");
    Set("SYSTEM.DRUKARKA_DUPLEX\\RAPORTY", "3");
    // Landscape A5 reads its own RAPORTY_A5 keys. Only the duplex is set there, so that job falls
    // back to the default printer and to 0 for the second value.
    Set("SYSTEM.DRUKARKA_DUPLEX\\RAPORTY_A5", "1");

    NumberedPages a4("A", 1);
    a4.copies = 2;
    a4.Print();
    NumberedPages("B", 1, Landscape(kA5)).Print();

    EXPECT_EQ(printers.jobs.at(0).settings, (PrinterSettings{"Laserowa", 4, Duplex::NotSet, 2}));
    EXPECT_EQ(printers.jobs.at(1).settings, (PrinterSettings{"Domyślna", 0, Duplex::LongEdge, 1}));
}

TEST_F(ReportBase, ATableReadsTheRowsOfAQueryByField)
{
    // Integer division gives the groups 0, 0 and 1. The first sums 1.50 and 3.00 to 4.50 and the
    // second holds 4.50 alone, while the ordinal runs on to 3. "Uwagi" names no field and stays
    // blank.
    const db::Result rows = db::Rows("SELECT n / 3 AS grupa, n * 1.5 AS kwota FROM generate_series(1, 3) n");
    Document page;
    Table table(page, {Column("Lp.", 10).Ordinal(), Column("Uwagi"), Column("Kwota", 20, "kwota").Money().Summed()});
    for (const auto& group : Groups(rows, [](const db::Row& row) { return row["grupa"]; }))
        table.BeginGroup().Rows(group).EndGroup("Suma");
    EXPECT_EQ(TextOf(page.LayOut()), "Lp. Uwagi Kwota 1 1,50 2 3,00 Suma 4,50 3 4,50 Suma 4,50");
}

TEST_F(ReportBase, StampsTheInstitution)
{
    database.AtAnotherStation([] {
        db::Execute("UPDATE instytucja SET nazwa = 'NZOZ Źródło', adr_kod_poczt = '00950', adr_miejsc = 'Łódź',"
                    " adr_ulica_nr = 'Długa 1', ofic_tel = NULL WHERE id_inst = -1");
    });
    const Printout printout = SampleList().Prepare();

    EXPECT_TRUE(Find(printout, "NZOZ Źródło").font.bold);
    // The stored 00950 is printed as 00-950, and the street gets its "ul.".
    EXPECT_THAT(TextOf(printout, 1), HasSubstr("00-950 Łódź ul. Długa 1 REGON: "));
    // The telephone is null, so its label stands with nothing behind it and the title follows at
    // once.
    EXPECT_THAT(TextOf(printout, 1), HasSubstr("Tel.: Zestawienie usług"));
    EXPECT_THAT(TextOf(printout, 2), HasSubstr("Strona: 2 Tavrel wersja "));
    // The second page has a page number but no stamp, hence a single REGON in the whole printout.
    EXPECT_EQ(FindAll(printout, "REGON").size(), 1u);
}

} // namespace
