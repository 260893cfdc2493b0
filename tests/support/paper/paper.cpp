/*
 * Reads a printout back as text, placed lines and codes, and checks its layout. LayoutFaults hands
 * each page to PageFaults, which narrows every text line and code to its ink with InkOf and
 * compares that with the paper and with the ink of the items before it. Page numbers given to or
 * returned from these functions start at 1, while the loops count from 0.
 */
#include "support/paper/paper.h"

#include "platform/report/export.h"
#include "platform/report/fonts.h"
#include "platform/values/error.h"

#include <QRectF>

#include <algorithm>

using namespace report;

namespace {

/// Where the letters are: a line's box has air above and below them, and may begin or end with blanks.
QRectF InkOf(const Item& item)
{
    const QRectF box(item.box.x, item.box.y, item.box.width, item.box.height);
    const auto* line = std::get_if<TextLine>(&item.content);
    if (!line)
        return box;
    // Trimmed off the ends of a line, so that neighbours which merely touch are not taken for
    // overlapping.
    constexpr double kTouch = 0.15;
    const double air = 0.22 * LineHeight(line->font);
    // A turned line runs down the page, so the air above and below its letters lies to its left
    // and right.
    if (line->turned)
        return box.adjusted(air, kTouch, -air, -kTouch);

    // With a pitch each character has a cell of that width. For "  AB " at pitch 2.5 in a box 12.5
    // wide, two leading blanks, cell air 0.5 and 0.15 make `left` 5.65, and the width left is 12.5
    // - 5.65 - 2.5 - 0.5 - 0.15 = 3.7, which lies within the cells of A and B.
    const double blank = line->pitch > 0 ? line->pitch : TextWidth(u" ", line->font);
    const double cellAir = line->pitch / 5;
    const qsizetype leading = line->text.indexOf(line->text.trimmed());
    // In a line of blanks only, `leading` is 0 and all of them count as trailing; the width may
    // then fall below zero, which max() stops.
    const qsizetype trailing = line->text.size() - leading - line->text.trimmed().size();
    const double left = leading * blank + cellAir + kTouch;
    const double width = box.width() - left - trailing * blank - cellAir - kTouch;
    return {box.x() + left, box.y() + air, std::max(width, 0.0), box.height() - 2 * air};
}

// Takes text lines and symbols only: std::get throws for other content, and PageFaults filters
// that out before it calls this.
QString Describe(const Item& item)
{
    const auto* line = std::get_if<TextLine>(&item.content);
    return QString("\"%1\" at %2, %3")
        .arg(line ? line->text : "code " + std::get<Symbol>(item.content).content.left(24),
             QString::number(item.box.x, 'f', 1), QString::number(item.box.y, 'f', 1));
}

QStringList PageFaults(const Page& page, const QRectF& paper)
{
    QStringList faults;
    std::vector<std::pair<QRectF, const Item*>> inked;
    for (const Item& item : page) {
        const auto* line = std::get_if<TextLine>(&item.content);
        if (line && line->cut)
            faults << Describe(item) + " is cut off";
        // Other content may lie under or across text, so it is not compared. The check for cut
        // text stands above this, so that a cut line without ink is still reported.
        if ((!line && !std::holds_alternative<Symbol>(item.content)) || InkOf(item).isEmpty())
            continue;
        const QRectF ink = InkOf(item);
        if (!paper.contains(ink))
            faults << Describe(item) + " leaves the paper";
        for (const auto& [otherInk, other] : inked) {
            if (ink.intersects(otherInk))
                faults << Describe(item) + " lies over " + Describe(*other);
        }
        // Added after the comparisons, so an item never meets itself and each overlapping pair is
        // reported once. The pointer stays good because `page` is not changed meanwhile.
        inked.emplace_back(ink, &item);
    }
    return faults;
}

} // namespace

std::string TextOf(const Printout& printout, int page)
{
    return (page > 0 ? ToText(printout.pages.at(page - 1)) : ToText(printout)).simplified().toStdString();
}

std::vector<PlacedText> FindAll(const Printout& printout, const QString& text)
{
    std::vector<PlacedText> found;
    for (int page = 0; page < printout.PageCount(); ++page) {
        for (const Item& item : printout.pages[page]) {
            const auto* line = std::get_if<TextLine>(&item.content);
            if (line && line->text.contains(text))
                found.push_back({item.box, page + 1, line->text, line->font});
        }
    }
    return found;
}

PlacedText Find(const Printout& printout, const QString& text)
{
    const std::vector<PlacedText> found = FindAll(printout, text);
    if (found.empty())
        throw Error("\"" + text + "\" is not printed in:\n" + ToText(printout));
    // A whole match wins over an earlier partial one: with "Suma brutto" printed before "Suma",
    // asking for "Suma" gives the second line.
    const auto whole = std::ranges::find(found, text, &PlacedText::text);
    return whole != found.end() ? *whole : found.front();
}

QStringList CodesOf(const Printout& printout)
{
    QStringList codes;
    for (const Page& page : printout.pages) {
        for (const Item& item : page) {
            if (const auto* symbol = std::get_if<Symbol>(&item.content))
                codes << symbol->content;
        }
    }
    return codes;
}

QStringList LayoutFaults(const Printout& printout)
{
    QStringList faults;
    for (int page = 0; page < printout.PageCount(); ++page) {
        for (const QString& fault :
             PageFaults(printout.pages[page], {0, 0, printout.paper.width, printout.paper.height}))
            faults << QString("page %1: ").arg(page + 1) + fault;
    }
    return faults;
}
