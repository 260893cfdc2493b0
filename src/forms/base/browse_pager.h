// Shows a long list page by page, for users who have asked for that in their settings.
#pragma once

#include "platform/ui/element.h"

class DataGrid;
class QKeyEvent;
class TfBFDSetsBrw;
struct TBryDataSetPaging;

class BrowsePager {
public:
    /// Null when paging is switched off, or the form has no grid.
    static std::unique_ptr<BrowsePager> Create(TfBFDSetsBrw& form);

    BrowsePager(TfBFDSetsBrw& form, DataGrid& grid);

    ui::Element Buttons();

private:
    bool HandleKey(const QKeyEvent& key);
    bool HasNext() const;
    bool HasPrevious() const;
    /// Page 0 shows all rows and ends the paging.
    void ShowPage(int page);

    TfBFDSetsBrw& form_;
    DataGrid& grid_;
    TBryDataSetPaging& paging_;
};
