#include "support/workbooks.h"

#include "support/messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

constexpr auto kWriter = R"(
import json, sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
for sheet in json.load(sys.stdin):
    page = book.add_sheet(sheet['name'])
    for row, column, value in sheet['cells']:
        page.write(row - 1, column - 1, value)
book.save(sys.argv[1])
)";

} // namespace

TestSheet& TestSheet::Row(int row, const std::vector<QVariant>& values, int first)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].isValid())
            cells[{row, first + int(i)}] = values[i];
    return *this;
}

QString WriteWorkbook(const QString& fileName, const std::vector<TestSheet>& sheets)
{
    QJsonArray book;
    for (const TestSheet& sheet : sheets) {
        QJsonArray cells;
        for (const auto& [place, value] : sheet.cells)
            cells.append(QJsonArray{place.first, place.second, QJsonValue::fromVariant(value)});
        book.append(QJsonObject{{"name", sheet.name}, {"cells", cells}});
    }
    const QString path = ScratchFolder() + "/" + fileName;
    QProcess python;
    // Debian's interpreter, for which python3-xlwt is installed, whatever else stands first on the path.
    python.start("/usr/bin/python3", {"-c", kWriter, path});
    python.write(QJsonDocument(book).toJson());
    python.closeWriteChannel();
    python.waitForFinished(30000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return path;
}
