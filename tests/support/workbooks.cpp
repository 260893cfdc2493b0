/*
 * Turns sheets described in C++ into an .xls file by way of a Python script. The cells travel as
 * JSON on the script's standard input, and the path to save to is its one argument. CellValue
 * encodes what JSON has no type for, dates and formulas, as objects whose keys the script tests,
 * so the two must change together. WriteWorkbookWithoutSheets first writes an ordinary workbook,
 * then alters two bytes of it in place.
 */
#include "support/workbooks.h"

#include "support/messages.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Rows and columns arrive counted from 1 and xlwt counts from 0, hence each "- 1". A formula with
// a result is first written as usual, so that xlwt parses it and assigns its style, and then its
// cell is replaced by a Stored one that wraps it. A text result takes two records: the formula's
// own, which only marks the result as text, and a 0x0207 record after it with the characters. This
// reaches into xlwt's private, name-mangled members and so depends on its internals.
constexpr auto kWriter = R"(
import datetime, json, struct, sys, xlwt

class Stored(object):
    """A formula cell with the result that a spreadsheet program stores beside it, which xlwt leaves out."""
    def __init__(self, cell, result):
        self.cell, self.result = cell, result
    def get_biff_data(self):
        cell = self.cell
        head = struct.pack('<3H', cell.rowx, cell.colx, cell.xf_idx)
        tail = struct.pack('<HL', 0, 0) + cell.frmla.rpn()
        if 'error' in self.result:
            return record(0x0006, head + struct.pack('<8B', 2, 0, self.result['error'], 0, 0, 0, 0xFF, 0xFF) + tail)
        value = self.result['result']
        if value == '':
            return record(0x0006, head + struct.pack('<8B', 3, 0, 0, 0, 0, 0, 0xFF, 0xFF) + tail)
        if isinstance(value, str):
            text = struct.pack('<HB', len(value), 1) + value.encode('utf-16-le')
            return (record(0x0006, head + struct.pack('<8B', 0, 0, 0, 0, 0, 0, 0xFF, 0xFF) + tail) +
                    record(0x0207, text))
        return record(0x0006, head + struct.pack('<d', value) + tail)

def record(kind, data):
    return struct.pack('<2H', kind, len(data)) + data

book = xlwt.Workbook(encoding='utf-8')
dates = xlwt.easyxf(num_format_str='YYYY-MM-DD')
sheets = json.load(sys.stdin)
# A program that stored the results of the formulas marks the workbook as calculated.
if any(isinstance(value, dict) and ('result' in value or 'error' in value) for sheet in sheets
       for _, _, value in sheet['cells']):
    own = book._Workbook__useselfs_rec
    book._Workbook__useselfs_rec = lambda: own() + record(0x01C1, struct.pack('<2HL', 0x01C1, 0, 0x00018D54))
for sheet in sheets:
    page = book.add_sheet(sheet['name'])
    for row, column, value in sheet['cells']:
        if isinstance(value, dict) and 'formula' in value:
            page.write(row - 1, column - 1, xlwt.Formula(value['formula']), dates if value.get('date') else xlwt.Style.default_style)
            if 'result' in value or 'error' in value:
                cells = page.row(row - 1)._Row__cells
                cells[column - 1] = Stored(cells[column - 1], value)
        elif isinstance(value, dict):
            page.write(row - 1, column - 1, datetime.date.fromisoformat(value['date']), dates)
        else:
            page.write(row - 1, column - 1, value)
book.save(sys.argv[1])
)";

/// How the writer takes a cell.
QJsonValue CellValue(const QVariant& value)
{
    // A bare QDate would become a plain JSON string, which the script would write as text.
    if (value.metaType() == QMetaType::fromType<QDate>())
        return QJsonObject{{"date", value.toDate().toString(Qt::ISODate)}};
    if (value.metaType() != QMetaType::fromType<TestFormula>())
        return QJsonValue::fromVariant(value);
    const TestFormula formula = value.value<TestFormula>();
    QJsonObject cell{{"formula", formula.formula}};
    // An error takes precedence over a result. A date result is stored as its day number, so
    // 2011-05-01 gives 40664, and "date" is then only a flag that picks the date format.
    if (formula.error)
        cell["error"] = *formula.error;
    else if (formula.result.metaType() == QMetaType::fromType<QDate>())
        cell["result"] = double(QDate(1899, 12, 30).daysTo(formula.result.toDate())), cell["date"] = true;
    else if (formula.result.isValid())
        cell["result"] = QJsonValue::fromVariant(formula.result);
    return cell;
}

} // namespace

TestSheet& TestSheet::Row(int row, const std::vector<QVariant>& values, int first)
{
    // An invalid QVariant skips its column: {"a", QVariant(), 5} from column 2 fills columns 2 and
    // 4, and leaves column 3 as it was.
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
            cells.append(QJsonArray{place.first, place.second, CellValue(value)});
        book.append(QJsonObject{{"name", sheet.name}, {"cells", cells}});
    }
    const QString path = ScratchFolder() + "/" + fileName;
    QProcess python;
    // Debian's interpreter, for which python3-xlwt is installed, whatever else stands first on the path.
    python.start("/usr/bin/python3", {"-c", kWriter, path});
    python.write(QJsonDocument(book).toJson());
    // The script's json.load reads to the end of its input, so it would wait on without this.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return path;
}

QString WriteWorkbookWithoutSheets(const QString& fileName, const std::vector<TestSheet>& sheets)
{
    const QString path = WriteWorkbook(fileName, sheets);
    // ReadWrite keeps the file's contents, where WriteOnly alone would empty it.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return path;
    }
    // The CODEPAGE record (0x0042, two bytes long) that xlwt writes for UTF-16 (1200), given 0x1234 in its place.
    const qsizetype codePage = file.readAll().indexOf(QByteArray::fromHex("42000200b004"));
    EXPECT_GT(codePage, 0) << "no code page in " << path.toStdString();
    // Skips the record's type and length, two bytes each, to overwrite the value alone, low byte
    // first. The file keeps its size, so nothing after it moves.
    if (codePage > 0 && file.seek(codePage + 4))
        file.write(QByteArray::fromHex("3412"));
    return path;
}
