// Choosing which of the patient's issued referrals a new result realises. Key 0: the patient. The result value is the
// chosen referral, null for "Bez skierowania", and stays unassigned when the window is left without a choice.
#pragma once

#include "forms/base/dialog_form.h"
#include "platform/ui/grid/grid_column.h"

class TfWyborSkierowaniaBase : public TfABFDSetsDlg {
protected:
    /// The list, with its parameter :idpac, and its columns.
    void BuildList(const QString& sql, std::vector<GridColumn> columns, std::vector<ui::Element> buttons = {});
    void MarkCurrent(const QString& question, const QString& status, bool warning = false);
};

class TfWyborSkierowaniaSanatorium : public TfWyborSkierowaniaBase {
protected:
    void Build() override;
};

class TfWyborSkierowaniaRehab : public TfWyborSkierowaniaBase {
protected:
    void Build() override;
};
