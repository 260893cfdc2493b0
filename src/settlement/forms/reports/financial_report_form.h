// The financial report of a contract month: every plan position set against what was settled, with the month's figures
// of the current position split by service month below. Keys: 0 the contract, 1 the year, 2 the month, 3 the
// correction number (-1 the collective report).
#pragma once

#include "forms/base/browse_form.h"
#include "settlement/logic/reports/financial_report.h"

#include <map>

class DataGrid;
class TtvComboBox;

class TfROZLSprawozdanieFinansowe : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    /// PS_ROZL_RAP_FINAN_PARAM for the printout and PS_ROZL_RAP_FINAN_SYNCH for the form below.
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

    financial_report::ReportChoice CurrentChoice();
    const financial_report::Statements& CurrentStatements() const { return statements_; }

protected:
    void Build() override;
    void qbldrMainApply() override;
    void datamgrMainOpenData() override;

private:
    void CorrectionChosen();
    void TypeChosen();
    void LayoutChosen();
    /// The state of the chosen report and the boxes that follow it.
    void ShowReportState();
    void FillTemplates();
    QString Figure(const QString& position, int column) const;
    void ShowContractedColumns();

    TRozlRapFun functions_;
    financial_report::Statements statements_;
    std::map<QString, financial_report::Row> rows_;
    QString printoutCode_;
    QString period_;
    QString description_, closedAt_;
    /// Of the single report chosen; empty for the collective one.
    QString status_;
    int reports_ = 0;
    DataGrid* grid_ = nullptr;
    TtvComboBox* templates_ = nullptr;
};

class TfROZLSprawozdanieFinansowe_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

protected:
    void Build() override;
    void datamgrMainOpenData() override;

private:
    DataGrid* grid_ = nullptr;
};
