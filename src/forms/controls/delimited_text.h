// The lists that the check lists keep in one text field.
#pragma once

#include <QStringList>

/// Blanks also end a part, and double quotes hold one together.
QStringList ParseDelimitedText(const QString& text, QChar separator);
/// Quotes the parts that need it.
QString DelimitedText(const QStringList& parts, QChar separator);

/// Cuts at every delimiter and knows no quotes. Empty parts stay, except a last one.
QStringList SplitDelimited(const QString& text, const QString& delimiter);
