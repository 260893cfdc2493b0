// Reads a PDF back with other people's tools: Poppler and ZBar.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

/// What pdftotext finds; `options` are its own, such as "-bbox".
QString PdfText(const QByteArray& pdf, const QStringList& options = {"-layout"});

/// A word as Poppler finds it, in millimetres from the top left corner of its page (from 1).
struct PdfWord {
    int page = 0;
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;
    double Centre() const { return (left + right) / 2; }
};

/// Every word of the PDF, in Poppler's reading order.
std::vector<PdfWord> PdfWords(const QByteArray& pdf);

/// As pdffonts lists them.
QString PdfFonts(const QByteArray& pdf);

/// The first page, printed in shades of grey.
QImage PdfPageImage(const QByteArray& pdf, int dpi = 300);

/// What a scanner reads from the first page printed at 300 dpi, sorted.
QStringList ScanCodes(const QByteArray& pdf);
