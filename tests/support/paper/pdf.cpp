/*
 * Pipes the PDF through Poppler's command line tools, which must be installed, and parses what
 * they print; codes are read by ZBar from the rendered first page. Nothing is written to disk
 * here, as each tool reads standard input and answers on standard output.
 */
#include "support/paper/pdf.h"

#include "platform/values/error.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <zbar.h>

namespace {

QByteArray Pipe(const QString& tool, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(tool, arguments);
    process.write(input);
    // Marks the end of the input. Without it a tool reading to the end would wait for more, and
    // the wait below has no time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw Error(tool + " failed: " + process.errorString() + " " + process.readAllStandardError());
    return process.readAllStandardOutput();
}

} // namespace

QString PdfText(const QByteArray& pdf, const QStringList& options)
{
    return Pipe("pdftotext", options + QStringList{"-enc", "UTF-8", "-", "-"}, pdf);
}

std::vector<PdfWord> PdfWords(const QByteArray& pdf)
{
    // Matches a page's opening tag or a whole word. The tag leaves the groups empty, which is how
    // the loop knows to count a page, so matches must be taken in document order.
    static const QRegularExpression kItem(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // A point is 1/72 inch: 144 points give 50.8 mm.
    constexpr double kMillimetresInPoint = 25.4 / 72;
    std::vector<PdfWord> words;
    int page = 0;
    for (const QRegularExpressionMatch& item : kItem.globalMatch(PdfText(pdf, {"-bbox"}))) {
        if (item.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        const auto mm = [&](int group) { return item.captured(group).toDouble() * kMillimetresInPoint; };
        QString text = item.captured(5);
        // The ampersand comes last: "&amp;lt;" stands for the text "&lt;", and replacing it first
        // would turn that into "<".
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
        words.push_back({page, text, mm(1), mm(2), mm(3), mm(4)});
    }
    return words;
}

QString PdfFonts(const QByteArray& pdf)
{
    return Pipe("pdffonts", {"-"}, pdf);
}

QImage PdfPageImage(const QByteArray& pdf, int dpi)
{
    return QImage::fromData(Pipe("pdftoppm", {"-r", QString::number(dpi), "-gray", "-l", "1", "-"}, pdf))
        .convertToFormat(QImage::Format_Grayscale8);
}

QStringList ScanCodes(const QByteArray& pdf)
{
    const QImage page = PdfPageImage(pdf);
    // The row length in bytes is passed as the width, because QImage pads rows to four bytes: 2481
    // pixels take 2484. `page` must outlive `image`, which reads its pixels in place.
    zbar::Image image(page.bytesPerLine(), page.height(), "Y800", page.constBits(), page.sizeInBytes());
    zbar::ImageScanner scanner;
    scanner.scan(image);

    QStringList codes;
    for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol)
        codes << QString::fromStdString(symbol->get_data());
    codes.sort();
    return codes;
}
