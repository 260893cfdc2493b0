// Excel workbooks for the tests of imports, written by python3-xlwt as a spreadsheet program would write them.
#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <utility>
#include <vector>

/// A formula cell with the result that the spreadsheet program stored with it: a number, a text or a date (in a cell
/// formatted as a date), or an error code of the file format (7 is division by zero); a workbook with any such result
/// is marked as calculated. With neither, the cell holds the formula alone, as a library writes it that leaves the
/// results to be calculated by whoever opens the file.
struct TestFormula {
    QString formula;
    QVariant result;
    std::optional<int> error;
};

struct TestSheet {
    QString name;
    /// By row and column, both from 1. A number stays a number in the sheet, a text a text, a QDate a date cell
    /// (formatted "YYYY-MM-DD"), and a TestFormula a formula.
    std::map<std::pair<int, int>, QVariant> cells;

    /// Fills `row` from column `first` on.
    TestSheet& Row(int row, const std::vector<QVariant>& values, int first = 2);
};

/// Writes the workbook and returns its path in the scratch folder.
QString WriteWorkbook(const QString& fileName, const std::vector<TestSheet>& sheets);

/// The same workbook with its code page made one that the library reading workbooks does not know, so that it opens
/// but finds no sheet to select. The tests' workbooks are xlwt's own for formulas without results: such a file is
/// how an import learns to name the first of them as the likely cause.
QString WriteWorkbookWithoutSheets(const QString& fileName, const std::vector<TestSheet>& sheets);
