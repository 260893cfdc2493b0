// The report of performed services: the parameters above, the positions they pick below, and the printout 741 of
// those positions in detail or as totals alone. Both forms take the settlement year as key 0.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

class DataGrid;
class DictBinding;
class TtvSluEdit;

class TfROZLRapWykSwiadcz : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override { return "Raport z wykonanych świadczeń"; }
    /// RAP_WYK_SWIADCZ_PARAM.
    TStructuredData GetSelectionData() override;
    bool HasOwnAcceptButtons() const override { return true; }

private:
    void Build() override;
    void FillYearDictionaries();

    std::vector<DictBinding*> yearDictionaries_;
    TtvSluEdit* unitProduct_ = nullptr;
};

class TfROZLRapWykSwiadcz_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Raport z wykonanych świadczeń"; }
    void ApplyParams(const TStructuredData& params) override;
    /// PS_ROZLICZENIA of the current row, and the parameters with the list's statement for the printout.
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;
    void qbldrMainApply() override;
    /// The typed texts and the user's scope, each a bound value.
    void BindConditions();

    TStructuredData params_;
    DataGrid* grid_ = nullptr;
};
