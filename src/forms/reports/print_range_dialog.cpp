/*
 * Two groups of the same make, one for pages and one for reports, each offer everything or a range
 * from one number to another. Describe creates a group's controls and stores their handles, so
 * IsLimited and Chosen work only after Build. FormCloseQuery checks both ranges before OK closes
 * the dialog, and the caller then reads them through Pages() and Reports().
 */
#include "forms/reports/print_range_dialog.h"

#include "core/message_box.h"
#include "forms/controls/words.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

constexpr auto kAll = "W";
constexpr auto kLimited = "Z";

} // namespace

TdlgRapPrint::TdlgRapPrint(int reportCount, const QString& printer) : reportCount_(reportCount), printer_(printer) {}

void TdlgRapPrint::Build()
{
    SetCaption("Ustawienie zakresu drukowania");
    SetContent(Column{
        pages_.Describe("Strony", 1, true),
        reports_.Describe("Raporty", reportCount_, reportCount_ > 1),
        Group{"Drukowanie do", Label{EscapeMarkup(printer_)}.Bold()},
    });
    SetButtons(Row{Spacer{}, Button{"Drukuj", ModalResult::Ok}, Button{"Anuluj", ModalResult::Cancel}});
}

bool TdlgRapPrint::FormCloseQuery(ModalResult result)
{
    if (result != ModalResult::Ok)
        return true;
    // "All pages" has no range, so 1 to 1 stands in for it and passes the checks below.
    const Range pages = Pages().value_or(Range{1, 1});
    const Range reports = Reports();
    QStringList faults;
    if (pages.last < pages.first || reports.last < reports.first)
        faults << "Wartość w polu OD nie może być większa od wartośći w polu DO";
    if (pages.first == 0 || reports.first == 0)
        faults << "Wartość w polu OD powinna być większa od zera";
    // Only reports have an upper limit here, as the dialog is not told how many pages each report
    // has.
    if (reports.last > reportCount_)
        faults << Format("Wartość w polu DO dla Raportów powinna być mniejsza lub równa od %d", reportCount_);
    // Each fault gets its own message: with 3 reports, a range from 0 to 4 brings two.
    for (const QString& fault : faults)
        TMessageBox::Warning(fault);
    return faults.isEmpty();
}

Element TdlgRapPrint::RangeGroup::Describe(const QString& title, int proposedLast, bool enabled)
{
    // The handle is taken by reference to the pointer, so that the control is stored in the
    // group's own member. The enabling rule keeps `this`, so the group must not be moved once
    // described.
    const auto edit = [&](const QString& end, int proposed, DataControl*& handle) {
        return Text{}
            .Digits()
            .MaxLength(5)
            .Width(5)
            .Initial(proposed)
            .Named(title + " " + end)
            .As(handle)
            .EnabledWhen([this] { return IsLimited(); });
    };
    return Group{title,
                 Row{
                     Radio{"", {{"Wszystkie", kAll}, {"Od", kLimited}}}.Initial(kAll).Named(title).As(mode).EnabledWhen(
                         [enabled] { return enabled; }),
                     edit("od", 1, first),
                     "Do",
                     edit("do", proposedLast, last),
                 }};
}

bool TdlgRapPrint::RangeGroup::IsLimited() const
{
    return mode->Value() == kLimited;
}

std::optional<TdlgRapPrint::Range> TdlgRapPrint::RangeGroup::Chosen() const
{
    // The numbers in the fields count only in the limited mode; otherwise they are ignored,
    // whatever they hold.
    if (!IsLimited())
        return std::nullopt;
    return Range{first->Value().AsInt(), last->Value().AsInt()};
}
