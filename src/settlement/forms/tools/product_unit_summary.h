// The settled services of one monthly report added up per unit product: multiplicity and points for each contracted
// product, distinguisher, unit, weight and price. Keys: 0 the contract, 1 the year, 2 the month, 3 the correction
// number (-1 the collective report of the month, 0 the basic one).
#pragma once

#include "forms/base/browse_form.h"
#include "settlement/logic/reports/report_functions.h"

class TfROZLZbiorczeZestawienieProdJedn : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    /// PS_ROZL_ZBIOR_ZEST_PROD_JEDN, which the printout reads.
    TStructuredData GetSelectionData() override;

protected:
    void Build() override;
    void qbldrMainApply() override;
    /// Back to the report that the form opened with.
    void ActFilterClearExecute() override;

private:
    int Correction();
    void CorrectionChosen();
    /// The description, closing date and status of the chosen report, and the boxes that follow its status.
    void ShowReportState();
    QString Statement();

    TRozlRapFun functions_;
    QString description_, closedAt_;
    /// Of the single report chosen; empty for the collective one.
    QString status_;
    int entries_ = 0;
    QString opening_;
};
