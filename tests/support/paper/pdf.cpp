#include "support/paper/pdf.h"

#include "platform/values/error.h"

#include <QImage>
#include <QProcess>

#include <zbar.h>

namespace {

QByteArray Pipe(const QString& tool, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(tool, arguments);
    process.write(input);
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

QString PdfFonts(const QByteArray& pdf)
{
    return Pipe("pdffonts", {"-"}, pdf);
}

QStringList ScanCodes(const QByteArray& pdf)
{
    const QImage page = QImage::fromData(Pipe("pdftoppm", {"-r", "300", "-gray", "-l", "1", "-"}, pdf))
                            .convertToFormat(QImage::Format_Grayscale8);
    zbar::Image image(page.bytesPerLine(), page.height(), "Y800", page.constBits(), page.sizeInBytes());
    zbar::ImageScanner scanner;
    scanner.scan(image);

    QStringList codes;
    for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol)
        codes << QString::fromStdString(symbol->get_data());
    codes.sort();
    return codes;
}
