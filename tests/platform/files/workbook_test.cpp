/*
 * Checks how .xls workbooks are read: cell texts, formula results, row ranges and the messages for
 * what cannot be read. Most tests build a TestSheet in memory, have WriteWorkbook write it to a
 * file, open that file as a Workbook and select a sheet before asking for its cells. SheetRows and
 * SheetRow work on top of an open Workbook and use its selected sheet. The functions of
 * workbook_formulas take a path instead and read the file by themselves, so they are also tried on
 * damaged bytes and on a file written by a Python program.
 */
#include "platform/files/workbook.h"

#include "platform/files/files.h"
#include "platform/files/sheet_rows.h"
#include "platform/files/workbook_formulas.h"

#include "platform/values/error.h"
#include "support/messages.h"
#include "support/workbooks.h"

#include <QDate>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

TEST(Workbook, CellsReadAsTheyWereTypedAndFormulasAsTheirStoredResults)
{
    // A case that leaves out `why` expects it empty, so it also demands that a readable cell gives
    // no reason.
    const struct {
        QVariant cell;
        std::optional<QString> text;
        QString why = {};
    } cases[] = {
        {"Kowalski", "Kowalski"},
        {12.5, "12,5"},
        {-0.25, "-0,25"},
        {12345678901234.0, "12345678901234"},
        // A sheet keeps 15 significant digits.
        {1234567890123456789.0, "1234567890123460000"},
        {0.0000001, "0,0000001"},
        {QDate(2020, 5, 17), "2020-05-17"},
        {QVariant::fromValue(TestFormula{"1+2", 3}), "3"},
        {QVariant::fromValue(TestFormula{"12345678901234*1", 12345678901234.0}), "12345678901234"},
        {QVariant::fromValue(TestFormula{R"("Łódź"&"")", "Łódź"}), "Łódź"},
        {QVariant::fromValue(TestFormula{"DATE(2020,5,17)", QDate(2020, 5, 17)}), "2020-05-17"},
        {QVariant::fromValue(TestFormula{"1/0", {}, 7}), std::nullopt, "formuła daje błąd #DZIEL/0!"},
        {QVariant::fromValue(TestFormula{R"("")", ""}), ""},
    };
    TestSheet sheet{"Arkusz"};
    // Case i goes to row i + 1 of column A, so the number printed on a failure is the row in the
    // file.
    for (int row = 0; row < int(std::size(cases)); ++row)
        sheet.Row(row + 1, {cases[row].cell}, 1);
    Workbook workbook(WriteWorkbook("komorki.xls", {sheet, TestSheet{"Drugi", {{{1, 1}, "x"}}}}));

    ASSERT_TRUE(workbook.SelectSheet("Arkusz"));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const CellReading reading = workbook.ReadCell(row + 1, 1);
        EXPECT_EQ(reading.text, cases[row].text) << row + 1;
        EXPECT_EQ(reading.why, cases[row].why) << row + 1;
    }
    // Nothing was written to B1, and row 100 lies past the sheet's end: both read as empty text
    // and not as an error.
    EXPECT_EQ(workbook.CellText(1, 2), QString());
    EXPECT_EQ(workbook.CellText(100, 1), QString());

    // The formulas of one sheet are not another's.
    ASSERT_TRUE(workbook.SelectSheet("Drugi"));
    // Row 8 of "Arkusz" holds the formula 1+2 with the result 3. Results looked up by position
    // alone, without the sheet, would give "3" here.
    EXPECT_EQ(workbook.CellText(8, 1), QString());
}

TEST(SheetRows, EndAtTheFirstRowWithoutKeysOrAtTheSheetsEnd)
{
    TestSheet sheet{"Arkusz"};
    sheet.Row(1, {"nagłówek"}, 1)
        .Row(2, {"a", 1}, 1)
        .Row(3, {QVariant(), 2}, 1)
        .Row(4, {QVariant(), QVariant(), "x"}, 1);
    // Row 5 is filled again in column 1, so a walk that skipped rows without keys, instead of
    // ending at them, would show up as an extra 5.
    sheet.Row(5, {"po przerwie"}, 1);
    Workbook workbook(WriteWorkbook("wiersze.xls", {sheet}));
    ASSERT_TRUE(workbook.SelectSheet("Arkusz"));

    const auto numbers = [&](const SheetRows& rows) {
        std::vector<int> given;
        // The comma expression records the row and then yields true, which lets the walk go on to
        // the next row.
        rows.ForEach(workbook, [&](const SheetRow& row) { return given.push_back(row.Number()), true; });
        EXPECT_EQ(rows.Count(workbook), int(given.size()));
        return given;
    };
    // One filled key is enough: row 3 has nothing in column 1 but a 2 in column 2. Row 4 has
    // neither and ends the walk, though its column 3 is filled.
    EXPECT_EQ(numbers({2, {1, 2}}), (std::vector{2, 3}));
    EXPECT_EQ(numbers({2, {1}}), (std::vector{2}));
    // Without key columns an empty cell ends nothing, and the walk goes to the sheet's last row,
    // 5.
    EXPECT_EQ(numbers({2}), (std::vector{2, 3, 4, 5}));
    // The third value is the number of the last row to give, itself included, and not a count of
    // rows.
    EXPECT_EQ(numbers({2, {}, 3}), (std::vector{2, 3}));
    // Column names have no zero digit: 26 is Z, 27 is AA, and 57 = 2 * 26 + 5 is BE.
    EXPECT_EQ(ColumnName(1) + ColumnName(26) + ColumnName(27) + ColumnName(57), "AZAABE");
}

TEST(Workbook, AFormulaThatNoProgramCalculatedHasNoResultAndEndsNoRows)
{
    // A TestFormula given its text alone is written without a stored result.
    const auto formula = [](const char* text) { return QVariant::fromValue(TestFormula{text}); };
    TestSheet sheet{"Arkusz"};
    sheet.Row(1, {"Kowalski", formula("1+2"), formula(R"("")")}, 1).Row(2, {"Nowak", formula(R"("a"&"b")")}, 1);
    sheet.Row(3, {"Lis", "Ewa"}, 1);
    Workbook workbook(WriteWorkbook("bez_wynikow.xls", {sheet}));
    ASSERT_TRUE(workbook.SelectSheet("Arkusz"));

    EXPECT_EQ(workbook.CellText(1, 1), "Kowalski");
    for (const auto& [row, column] : {std::pair{1, 2}, {1, 3}, {2, 2}}) {
        const CellReading reading = workbook.ReadCell(row, column);
        // The text is absent and not empty, which keeps this apart from a formula whose stored
        // result is an empty string.
        EXPECT_EQ(reading.text, std::nullopt) << row << "," << column;
        EXPECT_EQ(reading.why, "formuła nie ma zapisanego wyniku (plik zapisano bez przeliczenia formuł)");
    }
    // Column A of the row reads well, so the message names column B alone.
    EXPECT_EQ(SheetRow(workbook, 2).Unreadable({1, 2}),
              "Wiersz 2, kolumna B: formuła nie ma zapisanego wyniku (plik zapisano bez przeliczenia formuł). Proszę "
              "otworzyć plik w arkuszu kalkulacyjnym i zapisać go ponownie.");
    // Nothing is known of such a key: the row is given, to be refused with its reason, and the rows after it follow.
    EXPECT_EQ(SheetRows({1, {2}}).Count(workbook), 3);
}

// A workbook as a school's own program writes it with xlwt, formulas left for whoever opens the file: the first of
// them is found in the order of the sheets, not of their names, and in a sheet by rows.
TEST(Workbook, TheFirstFormulaWithoutAResultIsNamedByItsSheetAndCell)
{
    // D5 is written before C5, and "Arkusz" sorts before "Uczniowie", so neither the order of
    // writing nor that of names leads to C5.
    constexpr auto kProgram = R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
pupils = book.add_sheet('Uczniowie')
pupils.write(0, 0, 'Nazwisko')
pupils.write(4, 1, 5)
pupils.write(4, 3, xlwt.Formula('B5+1'))
pupils.write(4, 2, xlwt.Formula('B5*2'))
pupils.write(6, 0, xlwt.Formula('"a"&"b"'))
other = book.add_sheet('Arkusz')
other.write(0, 0, xlwt.Formula('1+1'))
book.save(sys.argv[1])
)";
    const QString path = ScratchFolder() + "/szkola_xlwt.xls";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", kProgram, path});
    // This also fails when Python could not be started; the checks below need the file that it
    // writes.
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    const std::optional<workbook_formulas::Place> first = workbook_formulas::FirstUncalculated(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sheet, "Uczniowie");
    // Place counts rows and columns from 0, so (4, 2) is the cell that the message calls C5 and
    // ReadCell takes as (5, 3).
    EXPECT_EQ(std::pair(first->row, first->column), std::pair(4u, 2u));
    Workbook workbook(path);
    EXPECT_EQ(workbook.UncalculatedFormula(),
              "Arkusz \"Uczniowie\", komórka C5: formuła nie ma zapisanego wyniku (plik zapisano bez przeliczenia "
              "formuł). Proszę otworzyć plik w arkuszu kalkulacyjnym i zapisać go ponownie.");
    ASSERT_TRUE(workbook.SelectSheet("Uczniowie"));
    EXPECT_EQ(workbook.CellText(5, 2), "5");
    EXPECT_TRUE(workbook.ReadCell(5, 3).uncalculated);

    TestSheet calculated{"Arkusz"};
    calculated.Row(1, {QVariant::fromValue(TestFormula{"1+2", 3})}, 1);
    EXPECT_EQ(Workbook(WriteWorkbook("przeliczony.xls", {calculated})).UncalculatedFormula(), std::nullopt);
}

// Damage is FreeXL's to refuse; the formulas' own reading must only come through it unharmed.
TEST(Workbook, TheFormulasOfADamagedFileAreReadWithoutHarm)
{
    TestSheet sheet{"Arkusz"};
    for (int row = 1; row <= 40; ++row)
        sheet.Row(row, {QVariant::fromValue(TestFormula{R"("a"&"b")", "ab"}), row}, 1);
    const QByteArray whole = ReadFile(WriteWorkbook("cale.xls", {sheet}));
    // The fixed seed repeats the same damage in each run, so a failing attempt can be found again
    // by its number.
    QRandomGenerator random(44);
    const QString damaged = MakeTempFileName("xls");
    for (int attempt = 0; attempt < 300; ++attempt) {
        // Odd attempts cut the file at a random length, perhaps 0. Even ones ask for at least the
        // whole length, so left() returns all of it and only the bytes overwritten below differ.
        QByteArray bytes = whole.left(random.bounded(whole.size()) + (attempt % 2 ? 0 : whole.size()));
        for (int flip = 0; flip < 8 && !bytes.isEmpty(); ++flip)
            bytes[random.bounded(bytes.size())] = char(random.bounded(256));
        WriteFile(damaged, bytes);
        size_t cells = 0;
        for (const auto& [name, results] : workbook_formulas::Read(damaged))
            cells += results.size();
        // Damaged lengths or counts must not make the reader give results without limit: one for
        // every 20 bytes of the whole file is the most allowed.
        EXPECT_LE(cells, whole.size() / 20) << attempt;
    }
    // The undamaged file gives all 40 results, so the loop above did not pass merely because
    // nothing is ever found.
    EXPECT_EQ(workbook_formulas::Read(WriteWorkbook("cale.xls", {sheet})).at("Arkusz").size(), 40);
}

TEST(Workbook, AFileThatIsNoWorkbookIsRefused)
{
    // The path of this C++ source serves as the input, and the constructor itself has to throw,
    // before a sheet is selected.
    EXPECT_THROW(Workbook(__FILE__), Error);
}

} // namespace
