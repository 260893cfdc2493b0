// The bases of the lists: a query whose conditions come from a filter panel.
#pragma once

#include "forms/base/filter_controls.h"
#include "forms/base/opening.h"

class BrowsePager;

class TfBFDSetsBrw : public TfBFDSets {
public:
    TfBFDSetsBrw();
    ~TfBFDSetsBrw() override;

    bool IsFilterSet() override;
    /// Switches the filter on, and refreshes. Called before the data open, it makes them open filtered.
    void ApplyFilter() override;
    void ClearFilter() override;

    /// A field of the filter record; writing it takes effect at the next apply or refresh.
    ::Field& Filter(const QString& name);
    /// Still closed, until the user first applies the filter or refreshes.
    bool WaitsForFilter() const { return waitsForFilter && !dsetMain.Active(); }

    TBrySQLQryBuilder qbldrMain{&dsetMain};
    Action& ActFilterApply;
    Action& ActFilterClear;

protected:
    /// The filter panel. Its controls name the fields of the filter record, which need no other declaration:
    /// `Text{"_U_nazwa__LIKE"}`, `Check{"aktualne", "Tylko aktualne"}.Where("st_aktual = 'A'")`.
    void SetFilter(const ui::Element& controls);
    /// A second builder, for controls above the grid whose every change applies at once: `.Source(SecondFilter())`.
    /// The query then marks the places of both: /*@FILTER_COND_BEG0*/ /*@FILTER_COND_END0*/, and the same with 1.
    TBrySQLQryBuilder& SecondFilter();

    /// A list that can be huge starts closed, and shows rows only after the first apply or refresh.
    bool waitsForFilter = false;
    /// The filter is a strip above the list, not a panel at its right.
    bool filterOnTop = false;

    /// Before the filter record is turned into conditions. Overriding ones call it last.
    virtual void qbldrMainApply();
    virtual void ActFilterClearExecute();
    /// The default of datamgrMain.onOpenData.
    virtual void datamgrMainOpenData();
    /// The user has changed a control of the filter panel.
    virtual void FilterEdited() {}

    ui::BuildContext Context() override;
    ui::Element StandardButtons() override;
    void AddWindowParts() override;

private:
    void RefreshUnlessOpening();

    std::unique_ptr<TBrySQLQryBuilder> qbldrSecond_;
    FilterConditions conditions_;
    QWidget* filterPanel_ = nullptr;
};

/// The list of an activity. Its filter is off until first applied; F3 and F6 to F8 are left to the main window.
class TfABFDSetsBrw : public TfBFDSetsBrw {
public:
    TfABFDSetsBrw();
    ~TfABFDSetsBrw() override;

    /// Applies the filter half a second after the last call.
    void RestartAutoFilterTimer() { autoFilter_.Restart(); }

protected:
    void datamgrMainOpenData() override;
    void FilterEdited() override;
    /// A list is not edited by typing into it, so changes of state are not turned into operations.
    void dsMainStateChange() override {}
    void AfterBuild() override;
    void AddWindowParts() override;

private:
    Timer autoFilter_;
    std::unique_ptr<BrowsePager> pager_;
};

/// A list to choose from or keep, in a window of its own, with its filter on from the start.
class TfABFDSetsDict : public TfBFDSetsBrw {
public:
    TfABFDSetsDict();
};
