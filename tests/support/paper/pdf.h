// Reads a PDF back with other people's tools: Poppler and ZBar.
#pragma once

#include <QByteArray>
#include <QStringList>

/// What pdftotext finds; `options` are its own, such as "-bbox".
QString PdfText(const QByteArray& pdf, const QStringList& options = {"-layout"});

/// As pdffonts lists them.
QString PdfFonts(const QByteArray& pdf);

/// What a scanner reads from the first page printed at 300 dpi, sorted.
QStringList ScanCodes(const QByteArray& pdf);
