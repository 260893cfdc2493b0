// The positions of one plan position that a report month counts: marked one by one or automatically up to the limit
// and by category, with the plan's limits against what is realised. Nothing is stored until the user accepts. Keys:
// 0 the contract year, 1 the contract, 2 the month, 3 the plan position, 4 the report's status, 5 its correction.
#pragma once

#include "forms/base/browse_form.h"
#include "platform/ui/element.h"
#include "settlement/forms/reports/category_boxes.h"
#include "settlement/logic/reports/month_marking.h"

#include <QHash>

class DataGrid;
class TtvCheckBox;
class TtvComboBox;
class TtvSluComboBox;

class TfROZLOznaczPozycje : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

    /// Marks automatically as the ticked options say.
    void ActZaznaczExecute();
    /// Stores the changed marks and reads the positions again.
    void Accept();
    /// Forgets the changes.
    void Cancel();
    /// Toggles the current position by hand.
    void ToggleCurrent();

protected:
    void Build() override;
    void datamgrMainOpenData() override;

private:
    bool IsOpenReport() const { return GetKeyValue(4) == "N"; }
    void ReadHeader();
    void LoadPositions();
    /// Lists the positions read in the chosen order.
    void ShowInOrder();
    report_marking::Mark* Current();
    /// Realised with the changes not yet stored.
    report_marking::Realised Realised() const;
    ui::Element SumsTable();
    report_marking::Categories Ticked() const;
    bool Changed() const;
    /// What the changes not yet stored move in the realised sums.
    report_marking::Sum Pending() const;
    bool StaffChosen() const;

    QString product_, name_, distinguisher_, schema_, schemaName_, period_, periodText_;
    report_marking::Realised limit_{}, stored_{};
    std::optional<report_marking::StaffFigures> staffFigures_;
    std::vector<report_marking::Mark> marks_;
    QHash<int, size_t> index_;
    bool reorderOnly_ = false;
    DataGrid* grid_ = nullptr;
    TtvSluComboBox* staff_ = nullptr;
    TtvComboBox* order_ = nullptr;
    CategoryBoxes boxes_;
    TtvCheckBox *all_ = nullptr, *upToLimit_ = nullptr, *earlierMonths_ = nullptr, *positiveCorrections_ = nullptr,
                *onlyStaff_ = nullptr, *staffLimit_ = nullptr;
};
