// Colours as the database and the markup spell them: blue-green-red numbers and names such as "clGray".
#pragma once

#include <QColor>

QColor ColorFromBgr(int bgr);
int ColorToBgr(const QColor& color);

/// Reads "clGray", "$00BBGGRR", "#RRGGBB" or a web name; the colour is invalid for anything else.
QColor ColorFromName(const QString& name);

/// "clRed" where the colour has a name, else "$00BBGGRR".
QString ColorToName(const QColor& color);
