// Turns an XML document into another text with an XSLT style sheet. Nothing is loaded from outside: no external
// entities, no documents named by the style sheet, no files written, no network.
#pragma once

#include <QString>

/// Raises with the library's message when either text is not well formed or the transformation fails.
QString TransformXml(const QString& document, const QString& styleSheet);
