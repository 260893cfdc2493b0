/*
 * Turns dates, postal codes, telephone numbers and school years into the texts of the paper forms
 * and draws them in rows of boxes. The helpers that return a BoxRow only prepare it; FillBoxes
 * places a list of them on the page.
 */
#include "declarations/prints/form_routines.h"

#include "platform/report/band.h"

using namespace report;

namespace TDeklRapFun {

QString FormatSchoolYear(int year)
{
    // 2009 gives "2009/2010"; a year of 0 gives the blank.
    return year < 1998 ? QStringLiteral("200.../200...") : QStringLiteral("%1/%2").arg(year).arg(year + 1);
}

QString FormatPostalCode(const QString& text)
{
    const QString code = text.trimmed();
    if (code.size() == 5)
        return code.left(2) + "-" + code.right(3);
    // Only the length and the dash are checked: "12-345" passes, "123456" gives the blank.
    if (code.size() == 6 && code[2] == u'-')
        return code;
    return QStringLiteral("  -   ");
}

QString FormatDate(const QString& separator, QDate date)
{
    if (!date.isValid())
        return QStringList{"  ", "  ", "    "}.join(separator);
    return date.toString(QStringList{"dd", "MM", "yyyy"}.join(separator));
}

BoxRow DateBoxes(const QString& caption, QDate date)
{
    // Ten boxes hold 2 + 1 + 2 + 1 + 4 characters; without a mask the dashes take boxes too.
    return {caption, 10, FormatDate("-", date)};
}

BoxRow PostalCodeBoxes(const QString& caption, const QString& code)
{
    return {caption, 6, FormatPostalCode(code)};
}

BoxRow PhoneBoxes(const QString& caption, int boxes, const QString& phone)
{
    QString digits = phone;
    digits.removeIf([](QChar c) { return c.isSpace(); });
    return {caption, boxes, digits};
}

void FillBoxes(Document& page, const std::vector<BoxRow>& rows, double boxWidth)
{
    constexpr double kGap = 3;
    constexpr double kCaption = 3.2;
    const double rowHeight = kCaption + boxWidth + 1.2;
    Band* band = nullptr;
    double x = 0;
    for (const BoxRow& row : rows) {
        const double width = row.boxes * boxWidth;
        // The small tolerance keeps a row that fits exactly from wrapping through rounding. A row
        // wider than the page still prints, from the left edge of its band.
        if (!band || x + width > page.Width() + 1e-6) {
            band = &page.Band(rowHeight);
            x = 0;
        }
        band->Text({x, 0, width, kCaption}, row.caption, Size(6));
        const QString text = row.value.toUpper();
        const At boxes{x, kCaption, width, boxWidth};
        const TQRDBTextExt cells{.boxWidth = boxWidth, .boxHeight = boxWidth, .mask = row.mask};
        // The length is measured after upper-casing, which can lengthen a text: "ß" becomes "SS".
        if (text.size() <= row.boxes) {
            band->Boxed(boxes, text, cells, Size(10));
        } else {
            band->Boxed(boxes, QString(), cells);
            band->Text({x + 0.5, kCaption, width - 1, boxWidth}, text, Size(8) | kMiddle | kShrink);
        }
        // Ten boxes of 5 with the gap of 3 put the next row at 53.
        x += width + kGap;
    }
}

void Mark(Band& band, At at, bool ticked, const QString& caption)
{
    band.CheckBox({at.x, at.y, 3.2}, ticked, caption, Size(7));
}

} // namespace TDeklRapFun
