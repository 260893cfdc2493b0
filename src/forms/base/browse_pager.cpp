/*
 * Pages a list by changing the paging state of the form's main query builder, which it shares by
 * reference, and then refreshing the form. Buttons and grid keys both lead to ShowPage, so the
 * page number, the page size and the rows on screen change together. The settings are read once,
 * when the pager is made. Showing all rows ends the paging, after which the buttons hide and the
 * keys go back to the grid.
 */
#include "forms/base/browse_pager.h"

#include "data/settings/setting.h"
#include "forms/base/browse_form.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/layout.h"
#include "platform/values/scoped.h"

#include <QKeyEvent>

namespace {

constexpr Switch IsPagingOn{"ORGANIZACJA.PODZIAL_STRON", "UX"};
constexpr NumberSetting PageSize{"ORGANIZACJA.PODZIAL_STRON_ILOSC", "UX", 100, 1};
constexpr Switch PageFitsGrid{"ORGANIZACJA.PODZIAL_STRON_AUTO", "UX", true};
constexpr int kAllRows = 0;

} // namespace

std::unique_ptr<BrowsePager> BrowsePager::Create(TfBFDSetsBrw& form)
{
    DataGrid* grid = FindFirstGrid(&form);
    if (!grid || !IsPagingOn())
        return nullptr;
    return std::make_unique<BrowsePager>(form, *grid);
}

BrowsePager::BrowsePager(TfBFDSetsBrw& form, DataGrid& grid)
    : form_(form), grid_(grid), paging_(form.qbldrMain.Paging())
{
    paging_.enabled = true;
    paging_.pageNo = 1;
    paging_.defaultPageSize = PageSize();
    paging_.pageSize = paging_.defaultPageSize;
    paging_.autoPageSize = PageFitsGrid();
    // The grid's former handler is copied and still gets whatever key HandleKey declines, such as
    // PageDown on the last page. The new one keeps a bare pointer to this pager, which must live
    // as long as the grid can send keys.
    grid.onKey = [this, own = grid.onKey](QKeyEvent& key) { return HandleKey(key) || own(key); };
}

ui::Element BrowsePager::Buttons()
{
    using namespace ui;
    // The page number is read at the click, not when the buttons are built.
    const auto turn = [this](int step) { return [this, step] { ShowPage(paging_.pageNo + step); }; };
    return Row{
        Spacer{},
        Button{"Poprzednia strona", turn(-1)}.Icon("go-previous").IconOnly().EnabledWhen([this] {
            return HasPrevious();
        }),
        Label{[this] { return QString("Strona %1").arg(paging_.pageNo); }},
        Button{"Następna strona", turn(+1)}.Icon("go-next").IconOnly().EnabledWhen([this] { return HasNext(); }),
        Button{"Wszystkie", [this] { ShowPage(kAllRows); }},
    }
        .VisibleWhen([this] { return paging_.enabled; });
}

bool BrowsePager::HasNext() const
{
    // The total is unknown, so a nearly full page counts as having a successor: with a page size
    // of 100, 99 rows offer a next page and 98 do not.
    return form_.Master().RecordCount() + 1 >= paging_.pageSize;
}

bool BrowsePager::HasPrevious() const
{
    return paging_.pageNo > 1;
}

bool BrowsePager::HandleKey(const QKeyEvent& key)
{
    if (!paging_.enabled)
        return false;
    if (key.key() == Qt::Key_PageDown && HasNext())
        ShowPage(paging_.pageNo + 1);
    else if (key.key() == Qt::Key_PageUp && HasPrevious())
        ShowPage(paging_.pageNo - 1);
    else if (key.key() == Qt::Key_Home || key.key() == Qt::Key_End)
        ShowPage(kAllRows);
    else
        return false;
    // ShowPage has loaded all rows by now, so this goes to the end of the whole list, not of one
    // page.
    if (key.key() == Qt::Key_End)
        form_.Master().Last();
    return true;
}

void BrowsePager::ShowPage(int page)
{
    grid_.ClearSelection();
    // Page 1 keeps the size in force. Later pages are measured from the grid, and a grid with no
    // visible row still gives a size of 1.
    if (page > 1 && paging_.autoPageSize)
        paging_.pageSize = std::max(1, grid_.VisibleRowCount());
    const ScopedValue moving(paging_.allowPaging, true);
    form_.qbldrMain.SetPageNo(page);
    if (page == kAllRows)
        paging_.Reset();
    form_.RefreshData(TfBFDSets::Position::Reset);
}
