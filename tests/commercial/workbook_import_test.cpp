/*
 * Runs the workbook importers on small files written by the tests, then checks the stored rows and
 * the report's exact Polish lines. An import verifies the sheet's name and headings first and then
 * takes the rows in order, writing either to the database or to a dataset given by the caller. The
 * tests separate mistakes that cost one row from those that end the import, and check that a
 * failed or cancelled run leaves neither rows nor an open transaction. The last test goes through
 * the dialog.
 */
#include "commercial/forms/imports/workbook_import_dialog.h"
#include "commercial/logic/workbook_import/workbook_import.h"
#include "data/db.h"
#include "platform/dataset/dataset.h"
#include "platform/files/workbook.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/screens/form_driver.h"
#include "support/workbooks.h"

#include <QFile>

using komimport::Kind;
using komimport::ValueType;

namespace {

// Headings stand in row 4 and data follows from row 5; the package sheet below has both one row
// lower.
TestSheet RangesSheet()
{
    TestSheet sheet{"Zakresy usług"};
    sheet.Row(4, {"Kod zakresu", "Nazwa zakresu", "*Miejsce realizacji"});
    return sheet;
}

TestSheet PackageSheet()
{
    TestSheet sheet{"Usługi w pakiecie"};
    sheet.Row(5, {"Kod Usługi", "Cena usługi", "PTU", "%", "Kwota", "Wartość", "Okres", "Skierowanie"});
    return sheet;
}

class WorkbookImport : public DemoTest {
protected:
    /// Runs one import of `kind` and keeps its report.
    bool Run(Kind kind, const QString& path, Dataset* target = nullptr)
    {
        // The workbook is declared before the importer that reads it, so it is destroyed after it.
        // A wrong structure ends the run before `Import`, so false can mean either step; the
        // report tells which. A null `target` asks for writing straight to the database.
        Workbook workbook(path);
        auto importer =
            komimport::CreateImporter(kind, workbook, {.line = [this](const QString& line) { report << line; }});
        return importer->VerifyStructure() && importer->Import(target);
    }

    // Grows with each run, so a test that runs more than one import clears it in between. The
    // closing summary is its last line.
    QStringList report;
    // Read while the fixture is being built, after its `DemoTest` base. Tests use [0] and [1]
    // without a check, so `jos` must hold at least two units.
    const QStringList units = [] {
        QStringList codes;
        for (const QString& code : db::Column<QString>("SELECT idk_jos FROM jos ORDER BY idk_jos LIMIT 2"))
            codes << code;
        return codes;
    }();
};

} // namespace

TEST(WorkbookImportValues, AreReadAsTheirTypeOrNotAtAll)
{
    // An empty `Variant` marks text that must be refused. Numbers may be zero but not negative,
    // yes and no are just T and N, and a date has to exist in the calendar. The PESEL 12345678901
    // fails on its checksum: the weighted sum 217 asks for the final digit 3, not 1. A list may be
    // separated by semicolons or commas, with quotes and outer commas dropped.
    const struct {
        ValueType type;
        const char* text;
        Variant value;
    } cases[] = {
        {ValueType::Text, " kod ", "kod"},
        {ValueType::Integer, "12", 12},
        {ValueType::Integer, "-1", {}},
        {ValueType::Integer, "1,5", {}},
        {ValueType::Number, "12,5", *Decimal::Parse("12.5")},
        {ValueType::Number, "0", 0},
        {ValueType::Number, "-1", {}},
        {ValueType::YesNo, "T", true},
        {ValueType::YesNo, "N", false},
        {ValueType::YesNo, "tak", {}},
        {ValueType::Date, "31.12.2005", QDate(2005, 12, 31)},
        {ValueType::Date, "2005-02-30", {}},
        {ValueType::VatLetter, "B", "B"},
        {ValueType::VatLetter, "H", {}},
        {ValueType::Pesel, "00000000000", "00000000000"},
        {ValueType::Pesel, "12345678901", {}},
        {ValueType::List, "01;02", QStringList{"01", "02"}},
        {ValueType::List, ",'01','02',", QStringList{"01", "02"}},
        {ValueType::Text, "", {}},
    };
    for (const auto& [type, text, value] : cases) {
        const Variant parsed = komimport::ParseValue(type, text);
        EXPECT_EQ(parsed.IsUnassigned(), value.IsUnassigned()) << text;
        if (!value.IsUnassigned()) {
            EXPECT_EQ(parsed, value) << text;
        }
    }
}

TEST_F(WorkbookImport, RangesGoStraightIntoTheDatabaseUntilTheFirstIncompleteRow)
{
    TestSheet sheet = RangesSheet();
    // Rows 5 and 6 give their units in the two list styles, row 7 repeats a code and row 8 names
    // an unknown unit. Row 9 is left blank and ends the import, so row 10 is never reached.
    sheet.Row(5, {"USG", "Ultrasonografia", units[0] + ";" + units[1]})
        .Row(6, {"RTG", "Rentgen", "," + units[0] + ","})
        .Row(7, {"USG", "Jeszcze raz", units[0]})
        .Row(8, {"LAB", "Laboratorium", "XX"})
        .Row(10, {"POZA", "Po pustym wierszu", units[0]});
    ASSERT_TRUE(Run(Kind::ServiceRanges, WriteWorkbook("ranges.xls", {sheet})));

    // The left join keeps LAB with a count of 0: the range is stored although its unit was not
    // found. The repeated USG leaves the first one's two units as they were.
    EXPECT_EQ(RowsText(R"(SELECT z.kod, count(k.idk_jos) FROM kom_zakresy_uslug z
                           LEFT JOIN kom_zakres_uslug_komorki k USING (id_zakresu)
                          WHERE z.kod IN ('USG', 'RTG', 'LAB', 'POZA') GROUP BY z.kod ORDER BY z.kod)"),
              "LAB|0; RTG|1; USG|2");
    EXPECT_TRUE(report.contains("Weryfikacja struktury pliku: OK"));
    EXPECT_TRUE(report.contains("Zakres usług o kodzie USG zdefiniowany w wierszu: 7 już istnieje"));
    EXPECT_TRUE(
        report.contains("Błędnie zdefiniowane miejsce realizacji dla zakresu usług zdefiniowanego w wierszu: 8"));
    // Rows 7 and 8 both get a line in the report, yet only one of them counts as an error.
    EXPECT_EQ(report.back(), "Przetworzono wierszy: 4, w tym poprawnie: 3, błędnie: 1");
    EXPECT_FALSE(db::IsTransactionOpen());
}

TEST_F(WorkbookImport, ServicesTakeTheUnitsOfTheirRangeAndTheirComponents)
{
    TestSheet sheet{"Katalog usług"};
    // PAKIET-X names KONS-X as a component, so the row that defines KONS-X has to come first. Row
    // 7 has an unknown range and row 8 an unknown component.
    sheet
        .Row(4,
             {"Kod zakresu", "Kod usługi", "Nazwa usługi", "Nazwa na paragonie", "*Miejsce realizacji", "**Subusługi"})
        .Row(5, {"PORADY", "KONS-X", "Konsultacja", "KONSULTACJA", units[0]})
        .Row(6, {"PORADY", "PAKIET-X", "Pakiet badań", QVariant(), QVariant(), "KONS-X;EKG"})
        .Row(7, {"NIEMA", "ZLY", "Zakres, którego nie ma"})
        .Row(8, {"PORADY", "PAKIET-Y", "Bez składników", QVariant(), QVariant(), "NIEMA"});
    ASSERT_TRUE(Run(Kind::Services, WriteWorkbook("services.xls", {sheet})));
    // Without units of its own a service takes those of its range.
    const int rangeUnits = db::Scalar<int>(R"(SELECT count(*) FROM kom_zakres_uslug_komorki
                                                JOIN kom_zakresy_uslug USING (id_zakresu) WHERE kod = 'PORADY')");

    // The pattern finds codes with a hyphen before their last character. Joining units and
    // components multiplies the rows, 3 units and 2 components giving 6, so both counts need
    // DISTINCT. PAKIET-Y is stored as a complex service without components, though its row counts
    // as an error.
    EXPECT_EQ(RowsText(R"(SELECT u.kod, u.nazwa_paragon, u.czy_kompleksowa, count(DISTINCT k.idk_jos),
                                 count(DISTINCT s.id_uslugi_skl)
                            FROM kom_uslugi u LEFT JOIN kom_usluga_komorki k USING (id_uslugi)
                            LEFT JOIN kom_usluga_skladniki s USING (id_uslugi)
                           WHERE u.kod LIKE '%-_' GROUP BY u.kod, u.nazwa_paragon, u.czy_kompleksowa ORDER BY u.kod)"),
              QString("KONS-X|KONSULTACJA|0|1|0; PAKIET-X||1|%1|2; PAKIET-Y||1|%1|0").arg(rangeUnits));
    EXPECT_TRUE(report.contains("Nie udało się dodać usługi zdefiniowanej w wierszu: 7"));
    EXPECT_TRUE(report.contains("Błędnie zdefiniowane subusługi dla usługi kompleksowej w wierszu: 8"));
    EXPECT_EQ(report.back(), "Przetworzono wierszy: 4, w tym poprawnie: 2, błędnie: 2");
}

TEST_F(WorkbookImport, AWrongTemplateStopsBeforeAnyRow)
{
    // The sheet's name must match in case as well: "cennik" is not "Cennik".
    TestSheet lower{"cennik"};
    lower.Row(4, {"Kod usługi", "Cena", "PTU"}).Row(5, {"PORADA", "100", "A"});
    EXPECT_FALSE(Run(Kind::PriceList, WriteWorkbook("lower.xls", {lower})));
    EXPECT_TRUE(report.contains("Weryfikacja struktury pliku: błędna struktura pliku (nie znaleziono arkusza "
                                "\"Cennik\")"));

    report.clear();
    TestSheet ranges = RangesSheet();
    // Replaces the heading row set by `RangesSheet`. Headings are compared without regard to case
    // or outer spaces, so "kod ZAKRESU " passes and the first complaint is about column 3, which
    // is C, as column A stays empty.
    ranges.Row(4, {"kod ZAKRESU ", "Nazwa", "*Miejsce realizacji"}).Row(5, {"USG", "Ultrasonografia", units[0]});
    EXPECT_FALSE(Run(Kind::ServiceRanges, WriteWorkbook("header.xls", {ranges})));
    EXPECT_TRUE(report.contains(
        "Weryfikacja struktury pliku: błędna struktura pliku (kolumna 3: oczekiwano: Nazwa zakresu napotkano: Nazwa)"));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM kom_zakresy_uslug WHERE kod = 'USG'"));
}

TEST_F(WorkbookImport, PackageServicesFillTheFormsRowsAndAMistakeSaysWhereItStopped)
{
    Dataset positions;
    // The condition lets no row through; the query only gives the dataset its columns.
    positions.Open(R"(SELECT p.*, u.kod, u.nazwa FROM kom_pakiet_pozycje p JOIN kom_uslugi u USING (id_uslugi)
                       WHERE false)");
    // Row 6 finds PORADA despite the lower case and shortens "Kwartał" to K. The unknown service
    // in row 7 is reported and skipped. Row 8 keeps its zero price and loses only its unknown
    // period. In row 9 "tak" is neither T nor N, which ends the import, so row 10 is not read.
    TestSheet sheet = PackageSheet();
    // The price as a formula: its stored result is read.
    sheet.Row(6, {"porada", QVariant::fromValue(TestFormula{"100+0.5", 100.5}), "A", 20, QVariant(), 2, "Kwartał", "T"})
        .Row(7, {"NIEMA", 10, "A", 0, QVariant(), QVariant(), QVariant(), "N"})
        .Row(8, {"EKG", 0, "B", 0, 5, QVariant(), "co tydzień", "N"})
        .Row(9, {"ZASW", 30, "A", 0, QVariant(), QVariant(), QVariant(), "tak"})
        .Row(10, {"INIEKCJA", 30, "A", 0, QVariant(), QVariant(), QVariant(), "N"});
    // True even though row 9 stops the import: the rows taken before it stay in the dataset.
    ASSERT_TRUE(Run(Kind::PackageServices, WriteWorkbook("package.xls", {sheet}), &positions));

    QStringList rows;
    for (const DataRow row : positions)
        rows << row["kod"].AsString() + "|" + row["nazwa"].AsString() + "|" + row["cena"].AsString() + "|" +
                    row["limit_okres"].AsString() + "|" + row["czy_wymaga_skier"].AsString();
    EXPECT_EQ(rows,
              (QStringList{"porada|" + db::Scalar<QString>("SELECT nazwa FROM kom_uslugi WHERE kod = 'PORADA'") +
                               "|100,5|K|1",
                           "EKG|" + db::Scalar<QString>("SELECT nazwa FROM kom_uslugi WHERE kod = 'EKG'") + "|0||0"}));
    EXPECT_TRUE(report.contains("Nie udało się dodać odnaleźć usługi o kodzie \"NIEMA\" zdefiniowanej w wierszu: 7"));
    EXPECT_TRUE(report.contains("Wiersz 9: brak poprawnej wartości w kolumnie \"Skierowanie\"; import zakończono na "
                                "tym wierszu."));
    // The row that stopped the import is not counted, only rows 6 to 8.
    EXPECT_EQ(report.back(), "Przetworzono wierszy: 3, w tym poprawnie: 2, błędnie: 1");
}

TEST_F(WorkbookImport, TheImportsThatFillAFormRefuseToWriteStraightIntoTheDatabase)
{
    TestSheet prices{"Cennik"};
    prices.Row(4, {"Kod usługi", "Cena", "PTU"}).Row(5, {"PORADA", 100, "A"});
    // The sheets need correct headings, or the structure check would fail first and the refusal
    // would never be reached.
    TestSheet package = PackageSheet();
    package.Row(6, {"PORADA", 100, "A", 20, QVariant(), QVariant(), QVariant(), "N"});
    TestSheet beneficiaries{"Beneficjenci"};
    beneficiaries.Row(4, {"Nazwa pakietu", "PESEL", "Imię", "Nazwisko", "Data ur.", "*PESEL beneficjenta nadrzędnego"})
        .Row(5, {"Pakiet pracowniczy", "44051401359"});
    const struct {
        Kind kind;
        TestSheet sheet;
        const char* what;
    } cases[] = {
        {Kind::PriceList, prices, "cenników"},
        {Kind::PackageServices, package, "usług pakietu"},
        {Kind::Beneficiaries, beneficiaries, "beneficjentów"},
    };
    for (const auto& [kind, sheet, what] : cases) {
        report.clear();
        EXPECT_FALSE(Run(kind, WriteWorkbook(QString("kind%1.xls").arg(int(kind)), {sheet})));
        EXPECT_TRUE(
            report.contains(QString("Import %1 nie obsługuje trybu bezpośredniego zapisu do bazy danych").arg(what)))
            << report.join('\n').toStdString();
    }
}

TEST_F(WorkbookImport, AFormulaThatGivesAnErrorStopsTheImportSayingWhere)
{
    TestSheet sheet = RangesSheet();
    // Row 5 is a good row whose code comes from a formula's stored result; the next row's formula
    // holds an error instead.
    sheet.Row(5, {QVariant::fromValue(TestFormula{R"("U"&"SG")", "USG"}), "Ultrasonografia", units[0]})
        .Row(6, {"RTG", QVariant::fromValue(TestFormula{"1/0", {}, 7}), units[0]});
    EXPECT_FALSE(Run(Kind::ServiceRanges, WriteWorkbook("formulas.xls", {sheet})));
    EXPECT_TRUE(report.contains("Błąd podczas odczytu kolumny \"Nazwa zakresu\" w 6 wierszu pliku XLS\n"
                                "Wiersz 6, kolumna C: formuła daje błąd #DZIEL/0!."))
        << report.join('\n').toStdString();
    // USG was read without trouble, yet it must be gone too: an error in a formula undoes the
    // whole import.
    EXPECT_FALSE(db::Exists("SELECT 1 FROM kom_zakresy_uslug WHERE kod IN ('USG', 'RTG')"));
}

// When the library that reads workbooks finds no sheet in a file, the report names the formula that may be why.
TEST_F(WorkbookImport, ASheetThatCannotBeSelectedNamesTheFirstFormulaWithoutAResult)
{
    TestSheet sheet = RangesSheet();
    // This formula is given no stored result, unlike those in the test above.
    sheet.Row(5, {"USG", QVariant::fromValue(TestFormula{R"("Ultra"&"sonografia")"}), units[0]});
    EXPECT_FALSE(Run(Kind::ServiceRanges, WriteWorkbookWithoutSheets("bez_arkusza.xls", {sheet})));
    // Everything after the report's first line must match in full, so an extra line would fail as
    // well.
    EXPECT_EQ(report.mid(1), QStringList({"Weryfikacja struktury pliku: błędna struktura pliku (nie znaleziono "
                                          "arkusza \"Zakresy usług\")",
                                          "Arkusz \"Zakresy usług\", komórka C5: formuła nie ma zapisanego wyniku "
                                          "(plik zapisano bez przeliczenia formuł). Proszę otworzyć plik w arkuszu "
                                          "kalkulacyjnym i zapisać go ponownie."}));
    EXPECT_FALSE(db::Exists("SELECT 1 FROM kom_zakresy_uslug WHERE kod = 'USG'"));
}

TEST_F(WorkbookImport, ACancelledImportIntoTheDatabaseKeepsNothingAndEndsItsTransaction)
{
    TestSheet sheet = RangesSheet();
    sheet.Row(5, {"USG", "Ultrasonografia", units[0]}).Row(6, {"RTG", "Rentgen", units[0]});
    Workbook workbook(WriteWorkbook("cancel.xls", {sheet}));
    // Declared ahead of its creation because the status callback refers to it; the callback needs
    // it only once `Import` is running.
    std::unique_ptr<komimport::TKomImportXLS> importer;
    int rows = 0;
    importer = komimport::CreateImporter(Kind::ServiceRanges, workbook,
                                         {.line = [this](const QString& line) { report << line; },
                                          .status =
                                              [&](const QString& status) {
                                                  // Empty statuses are not counted, as the
                                                  // short-circuit skips the increment. The second
                                                  // non-empty one cancels.
                                                  if (!status.isEmpty() && ++rows == 2)
                                                      importer->Cancel();
                                              }});
    // Cancelling is not a failure: the result is true although nothing is stored.
    EXPECT_TRUE(importer->Import(nullptr));
    EXPECT_TRUE(report.back().endsWith("Import przerwany przez użytkownika"));
    EXPECT_FALSE(db::IsTransactionOpen());
    EXPECT_FALSE(db::Exists("SELECT 1 FROM kom_zakresy_uslug WHERE kod IN ('USG', 'RTG')"));
}

TEST_F(WorkbookImport, TheDialogReportsTheRunAndSavesTheReport)
{
    TestSheet sheet = RangesSheet();
    sheet.Row(5, {"USG", "Ultrasonografia", units[0]});
    const QString path = WriteWorkbook("dialog.xls", {sheet});

    TfKomImportXLS dialog(int(Kind::ServiceRanges), nullptr, true);
    FormDriver driver(dialog);
    EXPECT_EQ(dialog.Caption(), "Import zakresów usług z pliku XLS");
    // The answer has to be prepared before the click that brings the message up.
    ExpectMessage("Brak nazwy pliku do zaimportowania");
    driver.Click("Importuj");
    driver.Fill("Ścieżka pliku importu:", path + ".nie");
    ExpectMessage("Plik o podanej nazwie nie istnieje");
    driver.Click("Importuj");

    driver.Fill("Ścieżka pliku importu:", path);
    driver.Click("Importuj");
    EXPECT_TRUE(db::Exists("SELECT 1 FROM kom_zakresy_uslug WHERE kod = 'USG'"));
    EXPECT_TRUE(dialog.Report().contains("Rozpoczęcie importu pliku: dialog.xls"));
    EXPECT_TRUE(dialog.Report().contains("Zakończenie importu pliku: dialog.xls"));

    const QString saved = ScratchFolder() + "/raport.txt";
    ChooseFile(saved);
    ExpectMessage("Zapis raportu zakończony pomyślnie.");
    driver.Click("Zapisz raport");
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), dialog.Report());

    // Made without a dataset and without the third argument given above, so the import has nowhere
    // to write and says so in the report.
    TfKomImportXLS withoutTarget(int(Kind::PriceList));
    FormDriver second(withoutTarget);
    second.Fill("Ścieżka pliku importu:", path);
    second.Click("Importuj");
    EXPECT_TRUE(withoutTarget.Report().contains("Nie przekazano zbioru danych, do którego ma być wykonany import"));
    EXPECT_TRUE(withoutTarget.Report().endsWith("Podczas importu danych z plików wystąpiły błędy"));
}
