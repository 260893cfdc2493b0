// What every declaration printout shares: the paper forms' rows of character boxes and the texts written into them.
#pragma once

#include "platform/report/document.h"

#include <QDate>

namespace TDeklRapFun {

/// "2009/2010"; before 1998 the blank "200.../200...".
QString FormatSchoolYear(int year);
/// "12-345" from five characters or from six with the dash; anything else the blank "  -   ".
QString FormatPostalCode(const QString& text);
/// Day, month and year joined by the separator, or the blank mask of the separator for no date.
QString FormatDate(const QString& separator, QDate date);

/// A captioned row of boxes, one character each. `mask` keeps its non-"_" characters out of the boxes.
struct BoxRow {
    QString caption;
    int boxes = 1;
    QString value;
    QString mask{};
};

/// A box of the forms' rows: 18 screen pixels.
inline constexpr double kBoxWidth = 18 * report::kPixel;

/// Writes the rows side by side, as many as fit across the page, each under its caption. A value longer than its row
/// prints upper-cased as one smaller line over the empty boxes, so that it stays readable.
void FillBoxes(report::Document& page, const std::vector<BoxRow>& rows, double boxWidth = kBoxWidth);

BoxRow DateBoxes(const QString& caption, QDate date);
BoxRow PostalCodeBoxes(const QString& caption, const QString& code);
/// A telephone number as it is written into boxes by hand: its digits without the spaces that group them.
BoxRow PhoneBoxes(const QString& caption, int boxes, const QString& phone);

/// "X" in a square, or an empty square, and its caption.
void Mark(report::Band& band, report::At at, bool ticked, const QString& caption);

} // namespace TDeklRapFun
