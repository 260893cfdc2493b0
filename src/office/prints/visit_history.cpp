/*
 * Turns a visit history held as HTML into report bands. Build parses the text into a QTextDocument
 * and walks its blocks in order: a table gives one band per row, and other blocks are cut at their
 * line breaks into lines with one style each. The constructor only stores the two texts, so the
 * parsing waits until the report is built.
 */
#include "office/prints/visit_history.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

TrHistoriaWizyt::TrHistoriaWizyt(QString header, QString html)
    : TqrRapBaseClear("Historia wizyt", {.font = report::Tahoma(9)}), header_(std::move(header)), html_(std::move(html))
{
}

void TrHistoriaWizyt::Build(report::Document& page)
{
    QTextDocument document;
    document.setHtml(html_);
    page.Header(6).Text({}, header_, report::Size(8));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A table goes row by row, its cells on one line.
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            for (int row = 0; row < table->rows(); ++row) {
                QStringList cells;
                for (int column = 0; column < table->columns(); ++column)
                    cells << table->cellAt(row, column).firstCursorPosition().block().text().trimmed();
                page.Band().Wrapped({}, cells.join("   "), row == 0 ? report::kItalic : report::Style{});
            }
            // Jumps to the block at the table's last position, so that block.next() in the loop
            // header leaves the table. Without this the next cell's block would print the whole
            // table again.
            block = document.findBlock(table->lastPosition());
            continue;
        }
        // Each line keeps the look that all of its text has: the headings bold, the captions italic.
        struct Line {
            QString text;
            // Both start true and can only be cleared, so a single visible plain fragment makes
            // the whole line plain. Blank pieces are passed over and change nothing.
            bool bold = true, italic = true;
            double size = 0;
        };
        std::vector<Line> lines(1);
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextCharFormat format = part.fragment().charFormat();
            const QStringList pieces = part.fragment().text().split(QChar::LineSeparator);
            for (qsizetype index = 0; index < pieces.size(); ++index) {
                // A fragment with two line separators gives three pieces: the first continues the
                // current line, the other two open new ones.
                if (index > 0)
                    lines.emplace_back();
                Line& line = lines.back();
                line.text += pieces[index];
                if (pieces[index].trimmed().isEmpty())
                    continue;
                line.bold = line.bold && format.fontWeight() >= QFont::DemiBold;
                line.italic = line.italic && format.fontItalic();
                line.size = std::max(line.size, format.fontPointSize());
            }
        }
        for (const Line& line : lines) {
            const QString text = line.text.simplified();
            if (text.isEmpty())
                continue;
            report::Style style = line.size > 10 ? report::Size(11) : report::Style{};
            if (line.bold) {
                style = style | report::kBold;
                page.Band(2);
            }
            if (line.italic)
                style = style | report::kItalic;
            // A heading or caption asks to stay with the band after it, so that it does not end a
            // page alone.
            report::Band& band = page.Band().Wrapped({}, text, style);
            if (line.bold || line.italic)
                band.KeepWithNext();
        }
    }
    page.Footer(5).PageNumber({}, "Strona %1/%2", report::Size(8) | report::kRight);
}
