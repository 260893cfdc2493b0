#include "platform/report/export.h"

#include <QStringList>

#include <algorithm>

namespace report {
namespace {

constexpr double kMillimetresPerColumn = 1.5;

double Middle(const Item* item)
{
    return item->box.y + item->box.height / 2;
}

QString JoinLine(std::vector<const Item*> items)
{
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->box.x < b->box.x; });
    QString line;
    double right = -1;
    for (const Item* item : items) {
        const double gap = item->box.x - right;
        if (gap > 0.1 && !line.isEmpty())
            line += u' ';
        if (gap > 2 * kMillimetresPerColumn)
            line = line.leftJustified(qRound(item->box.x / kMillimetresPerColumn));
        line += std::get<TextLine>(item->content).text;
        right = item->box.Right();
    }
    return line;
}

} // namespace

QString ToText(const Page& page)
{
    std::vector<const Item*> texts;
    for (const Item& item : page) {
        if (std::holds_alternative<TextLine>(item.content))
            texts.push_back(&item);
    }
    std::stable_sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return Middle(a) < Middle(b); });

    constexpr double kSameLine = 1;
    QString text;
    for (auto first = texts.begin(); first != texts.end();) {
        const auto next =
            std::find_if(first, texts.end(), [&](auto* item) { return Middle(item) > Middle(*first) + kSameLine; });
        text += JoinLine({first, next}) + u'\n';
        first = next;
    }
    return text;
}

QString ToText(const Printout& printout)
{
    QStringList pages;
    for (const Page& page : printout.pages)
        pages << ToText(page);
    return pages.join(u'\f');
}

} // namespace report
