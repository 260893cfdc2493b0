// "Parametry raportów": the report or correction, the kind of data, the patient and the bill template of a statement
// printed for a chosen monthly report. Keys: 0 the printout's code, 1 the contract, 2 the year, 3 the month, 4 the
// correction number.
#pragma once

#include "forms/base/dialog_form.h"
#include "settlement/logic/reports/report_functions.h"

class TtvComboBox;

class TfRozlRapParamWnd : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override;
    /// PS_ROZL_RAP_PARAM.
    TStructuredData GetSelectionData() override;
    bool HasOwnAcceptButtons() const override { return true; }

private:
    void Build() override;
    QString Code() const { return GetKeyValue(0).AsString(); }
    int Correction();
    void ShowReportState();
    void FillTemplateList();
    void CorrectionChosen();

    TRozlRapFun functions_;
    QString description_, closedAt_;
    /// Of the chosen single report; empty for the collective one.
    QString status_;
    int reports_ = 0;
    TtvComboBox* templates_ = nullptr;
};
