// The fonts of printouts and their measures, which are the same on every device.
#pragma once

#include "platform/report/printout.h"

#include <QStringList>

class QFont;

namespace report {

/// Text is measured and drawn in a font of this many pixels and then scaled, so that no device rounds it.
inline constexpr int kReferencePixels = 256;

Font FontOf(const Style& style);
const QFont& ReferenceFont(const Font& font);
/// The free Tahoma Bold has a bold font's widths but a regular one's strokes: whoever draws it must thicken them.
bool HasThinStrokes(const Font& font);
/// The font's own name, then that of its substitute with the same widths.
QStringList FamilyNames(Face face);

double TextWidth(QStringView line, const Font& font);
double LineHeight(const Font& font);
double Ascent(const Font& font);

/// How many characters from the start of `line` fit into `width`.
qsizetype FittingLength(QStringView line, const Font& font, double width);

/// CR, LF, CR LF and LF CR are each one break; breaks at the very end add no line.
QStringList SplitLines(const QString& text);

/// Breaks between words, and inside a word only when it is wider than a line. The first line is `indent` shorter.
QStringList WrapLines(const QString& text, const Font& font, double width, double indent = 0);

} // namespace report
