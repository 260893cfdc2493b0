#include "platform/report/document.h"

#include "platform/report/paginator.h"

#include <utility>

namespace report {

Band& Document::Band(double height)
{
    report::Band& band = bands_.emplace_back(setup_, height);
    band.startsPage_ = std::exchange(newPage_, false);
    return band;
}

Band& Document::Sheet()
{
    NewPage();
    report::Band& sheet = Band(Height());
    sheet.fixed_ = true;
    NewPage();
    return sheet;
}

void Document::Section(const QString& heading, const Value& text)
{
    if (!text.text.trimmed().isEmpty())
        Band().Heading(heading).Wrapped(text);
}

Band& Document::Header(double height, Pages pages)
{
    return headers_.emplace_back(PageHeader{{setup_, height}, pages}).band;
}

Band& Document::Footer(double height)
{
    return footers_.emplace_back(setup_, height);
}

Printout Document::LayOut(const QString& title) const
{
    return {title, setup_.paper, Paginator(*this).Run()};
}

} // namespace report
