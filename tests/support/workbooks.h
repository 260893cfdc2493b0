// Excel workbooks for the tests of imports, written by python3-xlwt as a spreadsheet program would write them.
#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <utility>
#include <vector>

struct TestSheet {
    QString name;
    /// By row and column, both from 1. A number stays a number in the sheet; a text stays a text.
    std::map<std::pair<int, int>, QVariant> cells;

    /// Fills `row` from column `first` on.
    TestSheet& Row(int row, const std::vector<QVariant>& values, int first = 2);
};

/// Writes the workbook and returns its path in the scratch folder.
QString WriteWorkbook(const QString& fileName, const std::vector<TestSheet>& sheets);
