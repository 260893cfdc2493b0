// The weekly work templates of the staff: their list below the resources, and the editor of one of them, whose
// windows are drawn on a week planner.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

class TtvComboBox;
class WeekPlanner;

/// Keys: the template, a resource code and that resource's kind.
class TfTerm_SzablonHarm : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return IsInserting() ? "Nowy szablon" : "Dane szablonu"; }

    /// How many visits of the average length fit the window; a window that ends at 00:00 runs to midnight.
    static int EntryCapacity(QTime start, QTime stop, int average);

private:
    void Build() override;
    ui::Element Layout();
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
    void ActCancelExecute() override;

    void StaffChanged();
    void VisitTypeChanged();
    void AddEntryAt(int day, int minute);
    void FindFreeCellAndAdd();
    void RemoveEntry();
    void CopyTemplate();
    void StoreItemTimes(int id, int day, int start, int end);
    void LoadPlannerItems();
    void ApplyDisplayUnit();
    bool CheckEntryOverlap();
    void WriteVisitTypes();

    Dataset entries_;
    WeekPlanner* planner_ = nullptr;
    TtvComboBox* unit_ = nullptr;
};

/// The templates of the resource chosen above: its own, and for a place those that work in it.
class TfTerm_SzablonyHarm_aux : public TfABFDSetsBrw {
public:
    bool IsActivityCallEnabled(int code) override;
    TStructuredData GetSelectionData() override;
    /// After the editor has finished: goes to the template that it saved.
    void LocateAfterTemplateDialog();

private:
    void Build() override;
    void ActDeleteExecute() override;
};
