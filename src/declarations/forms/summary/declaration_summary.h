// The summary of declarations: what to group by, in the order of picking, above the counts of the filtered ones.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

class DataGrid;

/// The attributes to group by. "Zlicz" hands their order to the counts below.
class TfZestawienie : public TfABFDSetsDlg {
public:
    TStructuredData GetSelectionData() override;
    bool HasOwnAcceptButtons() const override { return true; }
    QString GetFormTitle() override { return "Zestawienie deklaracji"; }

private:
    void Build() override;
    void Toggle(const QString& column);

    QStringList order_;
};

/// The counts, one row for each group.
class TfZestawienie_aux : public TfABFDSetsBrw {
public:
    void ApplyParams(const TStructuredData& params) override;
    QString GetFormTitle() override { return "Zestawienie deklaracji"; }

private:
    void Build() override;
    void qbldrMainApply() override;
    void ShowColumns();

    QStringList order_;
    DataGrid* grid_ = nullptr;
};
