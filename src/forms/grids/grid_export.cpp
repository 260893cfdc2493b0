/*
 * Turns a grid into a SYLK, HTML or CSV file. ExportGrid checks that it may run and asks for a
 * path, ReadSheet copies the titles and rows into a Sheet, and WriteSheet picks a converter by the
 * extension. The converters see only the Sheet, so a new format needs no knowledge of grids or
 * datasets.
 */
#include "forms/grids/grid_export.h"

#include "core/file_utils.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "platform/files/files.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/outside/desktop.h"
#include "platform/ui/window.h"
#include "platform/values/clock.h"
#include "platform/values/code_page.h"
#include "platform/values/format.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr char kCaption[] = "Eksport tabeli";

// CSV and SYLK write the number in place of the text when there is one; HTML writes the text and
// uses the number only to align it.
struct Cell {
    QString text;
    /// Set where a spreadsheet should be able to add the column up.
    std::optional<Decimal> number = {};
};

struct Sheet {
    QString title;
    /// The first holds the titles of the columns.
    std::vector<std::vector<Cell>> rows;
};

Cell ReadCell(const DataGrid& grid, const DataRow& row, const GridColumn& column)
{
    Cell cell{grid.CellText(row, column)};
    const Field* field = grid.GetDataset()->FindField(column.field);
    // Parsed from the text that the grid shows, not from the field's value. A column with a
    // dictionary stays text even over a numeric field.
    if (field && field->IsNumeric() && column.dictionary.isEmpty())
        cell.number = Decimal::Parse(cell.text);
    return cell;
}

Sheet ReadSheet(const DataGrid& grid, const QString& title)
{
    Dataset& dataset = *grid.GetDataset();
    const std::vector<GridColumn> columns = grid.VisibleColumns();
    Sheet sheet{title, {{}}};
    // Group "Data" and title "od~do" give "Data od do"; simplified() also drops the leading space
    // when there is no group.
    for (const GridColumn& column : columns)
        sheet.rows[0].push_back({QString(column.group + ' ' + column.title).replace('~', ' ').simplified()});
    for (const DataRow row : dataset) {
        std::vector<Cell>& cells = sheet.rows.emplace_back();
        for (const GridColumn& column : columns)
            cells.push_back(ReadCell(grid, row, column));
    }
    return sheet;
}

/// A spreadsheet would run a stored text that looks like a formula.
QString CsvField(const Cell& cell)
{
    // A sign alone is not enough, so "-5,20" stays as it is, while "-2+SUM(A1)" and "=A1" match.
    // The option lets the bracket stand on a later line.
    static const QRegularExpression formula(R"(^\s*(=|@|[-+].*[(|!]))", QRegularExpression::DotMatchesEverythingOption);
    QString text = cell.number ? cell.number->ToPlainString().replace('.', ',') : cell.text;
    if (formula.match(text).hasMatch())
        text.prepend('\'');
    // Quoting comes last, so the apostrophe lands inside: =A1 becomes "'=A1". The quotes also let
    // a text contain semicolons and line breaks.
    return '"' + text.replace('"', "\"\"") + '"';
}

/// The byte-order mark is what tells a spreadsheet that the text is UTF-8.
QByteArray ToCsv(const Sheet& sheet)
{
    QString text = QChar(QChar::ByteOrderMark) + CsvField({sheet.title}) + "\r\n";
    for (const auto& row : sheet.rows) {
        QStringList fields;
        for (const Cell& cell : row)
            fields << CsvField(cell);
        text += fields.join(';') + "\r\n";
    }
    return text.toUtf8();
}

QByteArray ToHtml(const Sheet& sheet)
{
    QString html = QString("<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\"><title>%1</title>\n"
                           "<style>body{font:10pt sans-serif} table{border-collapse:collapse} .number{text-align:right}"
                           " th,td{border:1px solid silver;padding:3px 6px;white-space:pre-wrap}"
                           " tr:nth-child(odd){background:whitesmoke}</style></head>\n<body><h3>%1</h3>\n<table>\n")
                       .arg(sheet.title.toHtmlEscaped());
    for (const auto& row : sheet.rows) {
        const QString tag = &row == &sheet.rows.front() ? "th" : "td";
        html += "<tr>";
        // One arg call fills all three places in a single pass, so a "%1" inside a cell's text is
        // not taken for a placeholder.
        for (const Cell& cell : row)
            html +=
                QString("<%1%2>%3</%1>").arg(tag, cell.number ? " class=\"number\"" : "", cell.text.toHtmlEscaped());
        html += "</tr>\n";
    }
    return (html + "</table></body></html>\n").toUtf8();
}

QString SylkCell(int row, int column, const Cell& cell)
{
    // A record is one line and ";" separates its parts, so line breaks become spaces and
    // semicolons are doubled: "a;b" in row 3, column 2 gives C;Y3;X2;K"a;;b".
    const QString value =
        cell.number ? cell.number->ToPlainString() : '"' + cell.text.simplified().replace(';', ";;") + '"';
    return QString("C;Y%1;X%2;K").arg(row).arg(column) + value + "\r\n";
}

/// The format knows no Unicode: spreadsheets read it in the system's code page.
QByteArray ToSylk(const Sheet& sheet)
{
    QString text = "ID;PTavrel\r\n" + SylkCell(1, 1, {sheet.title});
    for (int row = 0; row < std::ssize(sheet.rows); ++row) {
        // SYLK counts from 1 and the title has row 1, so the column titles land in row 2 and the
        // first data in row 3.
        for (int column = 0; column < std::ssize(sheet.rows[row]); ++column)
            text += SylkCell(row + 2, column + 1, sheet.rows[row][column]);
    }
    return Encode(text + "E\r\n");
}

void WriteSheet(const Sheet& sheet, const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toUpper();
    WriteFile(path, extension == "XLS" ? ToSylk(sheet) : extension == "HTM" ? ToHtml(sheet) : ToCsv(sheet));
}

} // namespace

void ExportGrid(DataGrid& grid)
{
    // The dataset is tested first, so a grid without one returns before the right is asked about.
    if (!grid.GetDataset() || !Rights().HasRight(Right::ExportGrids, Refusal::Shown))
        return;
    const Window* form = WindowOf(&grid);
    const QString caption = form ? form->windowTitle() : QString();
    const auto path = Outside<Desktop>::Get().ChooseFileToSave({
        .caption = kCaption,
        .path = MakeSafeFileName(caption + '_' + Now().toString("yyyy-MM-dd_HH-mm-ss")),
        .filters = "Format XLS (*.XLS);;Format CSV (*.CSV);;Format HTML (*.HTM)",
    });
    if (!path)
        return;

    WriteSheet(ReadSheet(grid, caption + ' ' + FormatDateTime(Now(), "yyyy-mm-dd hh:nn")), *path);
    // Announces success, so it has to stay after the write; an exception there skips it.
    if (TMessageBox::Question("Eksport danych przebiegł pomyślnie.\r\nCzy chcesz otworzyć utworzony plik?", kCaption))
        ShellOpenFile(*path);
}

QString MakeSafeFileName(QString text)
{
    // Dots go too, because WriteSheet takes what follows the last one for the extension: "Wizyty
    // 1.5" becomes "Wizyty_1_5".
    static const QRegularExpression unsafe(R"([ .\\/:*<>?"])");
    return text.replace(unsafe, "_");
}
